#include "Modules/EqualiserSection.h"

#include "Modules/TuningLimits.h"

#include <cmath>

namespace
{
// K = tan(pi f / rate), with f held so that K is finite and positive.
float prewarped(float frequencyHz, double sampleRateHz) noexcept
{
    constexpr double pi = 3.14159265358979323846;
    return static_cast<float>(std::tan(TuningLimits::limitTangentAngle(pi * frequencyHz / sampleRateHz)));
}

// The linear gain of |gain| dB.
float linearGain(float gainDb) noexcept
{
    return std::pow(10.0f, 0.05f * std::fabs(gainDb));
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

void EqualiserSection::setPeaking(float centreHz, float q, float gainDb, double sampleRateHz) noexcept
{
    const float k = prewarped(centreHz, sampleRateHz);
    const float v = linearGain(gainDb);
    const float quality = q >= lowestQ ? q : lowestQ;
    const float k2 = k * k;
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

void EqualiserSection::setLowShelf(float cornerHz, float gainDb, double sampleRateHz) noexcept
{
    const float k = prewarped(cornerHz, sampleRateHz);
    const float v = linearGain(gainDb);
    const float k2 = k * k;
    const float sqrt2 = std::sqrt(2.0f);
    const float sqrt2v = std::sqrt(2.0f * v);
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

void EqualiserSection::setHighShelf(float cornerHz, float gainDb, double sampleRateHz) noexcept
{
    const float k = prewarped(cornerHz, sampleRateHz);
    const float v = linearGain(gainDb);
    const float k2 = k * k;
    const float sqrt2 = std::sqrt(2.0f);
    const float sqrt2v = std::sqrt(2.0f * v);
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
