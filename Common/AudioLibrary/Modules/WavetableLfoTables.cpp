#include "Modules/WavetableLfoTables.h"

#include <cmath>

// Each shape is a function of the entry k = 0..255, evaluated in double and stored as float.
// Where a shape is only known by a few landmark values, its constants are derived below from those
// landmarks, so the code says which values the curve is made to pass through.

namespace
{
constexpr double pi = 3.14159265358979323846;

double lerpSegment(int k, int from, int to, double fromValue, double toValue)
{
    return fromValue + (toValue - fromValue) * static_cast<double>(k - from) / static_cast<double>(to - from);
}

/** A damped step: rises from 0, overshoots to exactly 1 at entry 25 and rings down to 0.833. It is
    the step response of a second-order system whose overshoot is 1/0.833 - 1, normalised by its
    peak. */
double blep(int k)
{
    constexpr double settleLevel = 0.833;
    constexpr double peakEntry = 25.0;
    const double overshoot = 1.0 / settleLevel - 1.0;
    const double logOvershoot = std::log(overshoot);
    const double damping = -logOvershoot / std::sqrt(pi * pi + logOvershoot * logOvershoot);
    const double ringingRate = pi / peakEntry; // the first peak of a step response lies at pi / omega_d
    const double decayRate = damping * ringingRate / std::sqrt(1.0 - damping * damping);
    auto step = [&](double n) {
        return 1.0 - std::exp(-decayRate * n) * (std::cos(ringingRate * n) + decayRate / ringingRate * std::sin(ringingRate * n));
    };
    return step(k) / step(peakEntry);
}

/** One raised-cosine arch from -1 up to 1 and back over entries 0..128, then arches that halve in
    width and height each time, like a ball bouncing to rest on -1: peaks 0 at 160, -0.5 at 208,
    -0.75 at 232, -0.875 at 244 and so on. Slopes are 0 where arches meet. */
double bouncesine(int k)
{
    double start = 0.0;
    double width = 128.0;
    double height = 2.0;
    // At most eight halvings reach entry 255; the bound keeps the loop finite regardless.
    for (int bounce = 0; bounce < 16 && k >= start + width; ++bounce)
    {
        start += width;
        width *= 0.5;
        height *= 0.5;
    }
    const double u = (k - start) / width;
    return -1.0 + height * 0.5 * (1.0 - std::cos(2.0 * pi * u));
}

/** An exponential rise from 0 to 1 at entry 255, s^p e^(q (s - 1)) with s = k / 255; p and q are
    solved so that the curve passes through 0.019 at entry 128 and 0.159 at entry 192. */
double expUp1(int k)
{
    const double s1 = 128.0 / 255.0, v1 = 0.019;
    const double s2 = 192.0 / 255.0, v2 = 0.159;
    // ln v = p ln s + q (s - 1) at both landmarks: a 2x2 linear system.
    const double a11 = std::log(s1), a12 = s1 - 1.0, b1 = std::log(v1);
    const double a21 = std::log(s2), a22 = s2 - 1.0, b2 = std::log(v2);
    const double determinant = a11 * a22 - a12 * a21;
    const double p = (b1 * a22 - a12 * b2) / determinant;
    const double q = (a11 * b2 - a21 * b1) / determinant;
    const double s = k / 255.0;
    return std::pow(s, p) * std::exp(q * (s - 1.0));
}

double down_saw_2x(int k) { return k <= 63 ? lerpSegment(k, 0, 63, 1.0, -1.0) : -1.0; }
double up_saw_2x(int k) { return k < 192 ? -1.0 : lerpSegment(k, 192, 255, -1.0, 1.0); }

double triangle(int k)
{
    if (k <= 64)
        return k / 64.0;
    if (k <= 192)
        return 2.0 - k / 64.0;
    return k / 64.0 - 4.0;
}

double sawdown(int k) { return 1.0 - 2.0 * k / 255.0; }
double sawup(int k) { return -1.0 + 2.0 * k / 255.0; }

/** A charging curve from -1 to 1 over entries 0..126 that covers an eighth of its span in the
    first entry, so it rises fast and then slowly; the fall over 127..253 is its mirror image (1 at
    127, about 0.75 at 128, -1 at 253); -1 after that. */
double sharkfin(int k)
{
    const double sharpness = -126.0 * std::log(1.0 - 1.0 / 8.0);
    auto rise = [&](int n) {
        return -1.0 + 2.0 * (1.0 - std::exp(-sharpness * n / 126.0)) / (1.0 - std::exp(-sharpness));
    };
    if (k <= 126)
        return rise(k);
    if (k <= 253)
        return -rise(k - 127);
    return -1.0;
}

double sine(int k) { return std::sin(2.0 * pi * k / 256.0); }

/** An exponential spike: 1 at entries 128 and 129, falling by the factor 25 every 32 entries on
    either side (about 0.04 at 96 and 161), near 0 far from the centre. */
double spike(int k)
{
    const double decayPerEntry = std::log(25.0) / 32.0;
    const int distance = k <= 128 ? 128 - k : k - 129;
    return std::exp(-decayPerEntry * (distance < 0 ? 0 : distance));
}

double squarewave(int k)
{
    if (k <= 126)
        return 1.0;
    return k == 127 ? 0.0 : -1.0;
}

double stairs8(int k) { return (k / 32) / 7.0; }
double stairs16(int k) { return (k / 16) / 15.0; }

// Curvature of the two exponential ramps: makes the slow-starting ramp reach 0.969 at entry 126.
constexpr double rampCurvature = 1.5676;

/** Rises from -1 slowly at first, exponentially, to about 0.969 at entry 126; then -1. */
double down_exp(int k)
{
    if (k > 126)
        return -1.0;
    return -1.0 + 2.0 * (std::exp(rampCurvature * k / 127.0) - 1.0) / (std::exp(rampCurvature) - 1.0);
}

/** Rises from -1 fast at first (the mirror curve of down_exp) to 1 at entry 127; then -1. */
double up_exp(int k)
{
    if (k > 127)
        return -1.0;
    return -1.0 + 2.0 * (1.0 - std::exp(-rampCurvature * k / 127.0)) / (1.0 - std::exp(-rampCurvature));
}

using ShapeFunction = double (*)(int);
constexpr ShapeFunction shapeFunctions[wavetableLfoShapeCount] = {
    blep,      bouncesine, expUp1, down_saw_2x, up_saw_2x,  triangle, sawdown,  sawup,
    sharkfin,  sine,       spike,  squarewave,  stairs8,    stairs16, down_exp, up_exp
};

struct ShapeTables
{
    ShapeTables()
    {
        for (int shape = 0; shape < wavetableLfoShapeCount; ++shape)
        {
            for (int k = 0; k < wavetableLfoCycleLength; ++k)
                values[shape][k] = static_cast<float>(shapeFunctions[shape](k));
            values[shape][wavetableLfoCycleLength] = values[shape][0];
            pointers[shape] = values[shape];
        }
    }

    float values[wavetableLfoShapeCount][wavetableLfoTableLength] {};
    const float* pointers[wavetableLfoShapeCount] {};
};
} // namespace

const float* const* wavetableLfoTables() noexcept
{
    static const ShapeTables tables;
    return tables.pointers;
}
