#include "Modules/EqualiserSection.h"

#include "Modules/InsertEffectLanes.h"
#include "Modules/SignalGuards.h"
#include "Modules/TuningLimits.h"

#include <cmath>
#include <cstring>
#include <utility>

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

bool EqualiserSection::alreadyDesigned(int kind, float first, float second, float third, double rateHz) noexcept
{
    const float arguments[3] = { first, second, third };
    std::uint32_t bits[3];
    std::memcpy(bits, arguments, sizeof bits);
    if (kind == designKind && rateHz == designRateHz && std::memcmp(bits, designArguments, sizeof bits) == 0)
        return true;
    designKind = kind;
    designRateHz = rateHz;
    std::memcpy(designArguments, bits, sizeof bits);
    return false;
}

void EqualiserSection::setPeaking(float centreHz, float q, float levelDb, double sampleRateHz) noexcept
{
    if (alreadyDesigned(0, centreHz, q, levelDb, sampleRateHz))
        return;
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
    if (alreadyDesigned(1, cornerHz, levelDb, 0.0f, sampleRateHz))
        return;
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
    if (alreadyDesigned(2, cornerHz, levelDb, 0.0f, sampleRateHz))
        return;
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

void EqualiserSection::renderPairs(const PairLane* pairs, int count, int n) noexcept
{
#if VECTOR_KERNELS
    if (count > 1 && avx2KernelsAvailable())
    {
        renderPairOctets(pairs, count, n);
        return;
    }
#endif
    for (int l = 0; l < count; ++l)
        renderPair(*pairs[l].first, *pairs[l].second, pairs[l].input, pairs[l].output, n, pairs[l].gains);
}

#if VECTOR_KERNELS
AVX2_KERNEL_TARGET void EqualiserSection::renderPairOctets(const PairLane* pairs, int count, int n) noexcept
{
    // Eight pairs per octet, the octets' samples alternating; each lane does process() twice and
    // the mix law as renderPair does. Lanes past the last pair run idle sections on silence.
    using namespace InsertEffectLanes;
    struct Sections
    {
        Floats8 b0, b1, b2, a1, a2, x1, x2, y1, y2;

        AVX2_KERNEL_TARGET [[gnu::always_inline]] Floats8 process(Floats8 x) noexcept
        {
            const Floats8 y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    struct Octet
    {
        Sections first, second;
        MixLanes mix;
        const float* inputs[wideWidth];
        float* outputs[wideWidth];
    };
    constexpr int octetCount = maximumPairs / wideWidth;
    const int octets = (count + wideWidth - 1) / wideWidth;
    float idleOutput[maximumSamplesPerRender];
    const EqualiserSection idle;
    Octet octet[octetCount];
    for (int o = 0; o < octets; ++o)
        for (int k = 0; k < wideWidth; ++k)
        {
            const int l = wideWidth * o + k;
            const EqualiserSection& a = l < count ? *pairs[l].first : idle;
            const EqualiserSection& b = l < count ? *pairs[l].second : idle;
            Octet& u = octet[o];
            for (auto [lanes, section] : { std::pair { &u.first, &a }, std::pair { &u.second, &b } })
            {
                lanes->b0[k] = section->b0;
                lanes->b1[k] = section->b1;
                lanes->b2[k] = section->b2;
                lanes->a1[k] = section->a1;
                lanes->a2[k] = section->a2;
                lanes->x1[k] = section->x1;
                lanes->x2[k] = section->x2;
                lanes->y1[k] = section->y1;
                lanes->y2[k] = section->y2;
            }
            setLane(u.mix, k, l < count ? pairs[l].gains : InsertMixLaw::Gains {});
            u.inputs[k] = l < count ? pairs[l].input : ModuleBase::silentBlock();
            u.outputs[k] = l < count ? pairs[l].output : idleOutput;
        }

    LaneBlock inputs[octetCount], outputs[octetCount];
    for (int o = 0; o < octets; ++o)
        toLanes8(inputs[o], octet[o].inputs, n);
    for (int i = 0; i < n; ++i)
        for (int o = 0; o < octets; ++o)
        {
            Octet& u = octet[o];
            const Floats8 x = inputs[o].at(i);
            outputs[o].set(i, apply(u.mix, u.second.process(u.first.process(x)), x));
        }
    for (int o = 0; o < octets; ++o)
        fromLanes8(octet[o].outputs, outputs[o], n);

    for (int l = 0; l < count; ++l)
    {
        const Octet& u = octet[l / wideWidth];
        const int k = l % wideWidth;
        for (auto [section, lanes] : { std::pair { pairs[l].first, &u.first }, std::pair { pairs[l].second, &u.second } })
        {
            section->x1 = lanes->x1[k];
            section->x2 = lanes->x2[k];
            section->y1 = lanes->y1[k];
            section->y2 = lanes->y2[k];
        }
        restartIfBroken(*pairs[l].first, *pairs[l].second, pairs[l].output, n);
    }
}
#endif
