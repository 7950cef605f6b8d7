#include "Modules/EqualiserSection.h"

#include "Modules/SignalGuards.h"
#include "Modules/TuningLimits.h"

#include <cmath>

namespace
{
// The terms every design starts from: K = tan(pi f / rate), with f held so that K is finite and
// positive, and V, the linear gain of |gain| dB.
struct DesignTerms
{
    float k;
    float kSquared;
    float v;
    float sqrt2;
    float sqrt2v;
};

// Every band lifts or cuts by at most 20 dB, as its level row; a NaN level is flat. Past the row
// V overflows toward infinity and every coefficient turns NaN.
float bandGainDb(float gainDb) noexcept
{
    return SignalGuards::heldWithin(gainDb, -20.0f, 20.0f, 0.0f);
}

// The frequency rows span 6.875 Hz .. 21024 Hz (here rounded up). Far below, the poles round to 1 in
// single precision and the memories ramp up without bound; NaN takes the bottom of the row.
float bandFrequencyHz(float frequencyHz) noexcept
{
    return SignalGuards::heldWithin(frequencyHz, 6.875f, 21030.0f);
}

DesignTerms designTerms(float frequencyHz, float gainDb, double sampleRateHz) noexcept
{
    constexpr double pi = 3.14159265358979323846;
    DesignTerms t {};
    t.k = static_cast<float>(std::tan(TuningLimits::limitTangentAngle(pi * bandFrequencyHz(frequencyHz) / sampleRateHz)));
    t.kSquared = t.k * t.k;
    t.v = std::pow(10.0f, 0.05f * std::fabs(gainDb));
    t.sqrt2 = std::sqrt(2.0f);
    t.sqrt2v = std::sqrt(2.0f * t.v);
    return t;
}
} // namespace

void EqualiserSection::setCoefficients(float numerator0, float numerator1, float numerator2, float numeratorNorm,
                                       float denominator1, float denominator2, float denominatorNorm) noexcept
{
    b0 = numerator0 / numeratorNorm;
    b1 = numerator1 / numeratorNorm;
    b2 = numerator2 / numeratorNorm;
    a1 = denominator1 / denominatorNorm;
    a2 = denominator2 / denominatorNorm;
}

void EqualiserSection::setPeaking(float centreHz, float q, float levelDb, double sampleRateHz) noexcept
{
    const float gainDb = bandGainDb(levelDb);
    const DesignTerms t = designTerms(centreHz, gainDb, sampleRateHz);
    const float k = t.k;
    const float k2 = t.kSquared;
    const float v = t.v;
    const float quality = q >= lowestQ ? q : lowestQ;
    const float kq = k / quality;
    const float vkq = v * k / quality;
    if (gainDb >= 0.0f)
    {
        const float a0 = 1.0f + kq + k2;
        setCoefficients(1.0f + vkq + k2, 2.0f * (k2 - 1.0f), 1.0f - vkq + k2, a0, 2.0f * (k2 - 1.0f), 1.0f - kq + k2,
                        a0);
    }
    else
    {
        const float a0 = 1.0f + vkq + k2;
        setCoefficients(1.0f + kq + k2, 2.0f * (k2 - 1.0f), 1.0f - kq + k2, a0, 2.0f * (k2 - 1.0f), 1.0f - vkq + k2,
                        a0);
    }
}

void EqualiserSection::setLowShelf(float cornerHz, float levelDb, double sampleRateHz) noexcept
{
    const float gainDb = bandGainDb(levelDb);
    const auto [k, k2, v, sqrt2, sqrt2v] = designTerms(cornerHz, gainDb, sampleRateHz);
    if (gainDb >= 0.0f)
    {
        const float a0 = 1.0f + sqrt2 * k + k2;
        setCoefficients(1.0f + sqrt2v * k + v * k2, 2.0f * (v * k2 - 1.0f), 1.0f - sqrt2v * k + v * k2, a0,
                        2.0f * (k2 - 1.0f), 1.0f - sqrt2 * k + k2, a0);
    }
    else
    {
        const float a0 = 1.0f + sqrt2v * k + v * k2;
        setCoefficients(1.0f + sqrt2 * k + k2, 2.0f * (k2 - 1.0f), 1.0f - sqrt2 * k + k2, a0, 2.0f * (v * k2 - 1.0f),
                        1.0f - sqrt2v * k + v * k2, a0);
    }
}

void EqualiserSection::setHighShelf(float cornerHz, float levelDb, double sampleRateHz) noexcept
{
    const float gainDb = bandGainDb(levelDb);
    const auto [k, k2, v, sqrt2, sqrt2v] = designTerms(cornerHz, gainDb, sampleRateHz);
    if (gainDb >= 0.0f)
    {
        const float a0 = 1.0f + sqrt2 * k + k2;
        setCoefficients(v + sqrt2v * k + k2, 2.0f * (k2 - v), v - sqrt2v * k + k2, a0, 2.0f * (k2 - 1.0f),
                        1.0f - sqrt2 * k + k2, a0);
    }
    else
    {
        // The cut normalises numerator and denominator separately; since n = V d, the response is
        // the exact mirror of the boost.
        const float sqrt2OverV = std::sqrt(2.0f / v);
        const float n = v + sqrt2v * k + k2;
        const float d = 1.0f + sqrt2OverV * k + k2 / v;
        setCoefficients(1.0f + sqrt2 * k + k2, 2.0f * (k2 - 1.0f), 1.0f - sqrt2 * k + k2, n, 2.0f * (k2 / v - 1.0f),
                        1.0f - sqrt2OverV * k + k2 / v, d);
    }
}
