#pragma once

#include "Modules/InsertEffectFrame.h"
#include "Modules/SignalGuards.h"
#include "Modules/VectorKernels.h"

#include <cstdint>

/** One second-order section of the equaliser insert effects, run in direct form I in single
    precision: y = b0 x + b1 x1 + b2 x2 - a1 y1 - a2 y2.

    The coefficients are set once per block by one of the designs below (the standard peaking and
    shelving designs under the bilinear transform, K = tan(pi f / rate) and V = 10^(|gain| / 20));
    a gain of exactly 0 dB takes the boost row, which passes the signal unchanged. The memories start
    at 0 and are kept across coefficient changes and switches. The design functions hold the frequency
    between a tiny positive value and 0.45 of the rate, so K stays finite and positive at any rate,
    and the Q to at least 0.00001, so that it never divides by zero. Owned by its effect; audio
    thread only; allocates nothing. */
class EqualiserSection
{
public:
    /** Lowest Q a peaking band uses (the bottom of its range). */
    static constexpr float lowestQ = 0.00001f;

    /** A peaking band centred on `centreHz`, of quality `q`, lifting or cutting by `gainDb`. */
    void setPeaking(float centreHz, float q, float gainDb, double sampleRateHz) noexcept;
    /** A low shelf with its corner at `cornerHz`, lifting or cutting the lows by `gainDb`. */
    void setLowShelf(float cornerHz, float gainDb, double sampleRateHz) noexcept;
    /** A high shelf with its corner at `cornerHz`, lifting or cutting the highs by `gainDb`. */
    void setHighShelf(float cornerHz, float gainDb, double sampleRateHz) noexcept;

    /** The next output sample for input `x`. */
    float process(float x) noexcept
    {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    /** Runs `n` samples of `input` through `first` and then `second` and writes the mix law's
        output for them (wet: the pair's output; dry: the input). */
    static void renderPair(EqualiserSection& first, EqualiserSection& second, const float* input, float* output, int n,
                           const InsertMixLaw::Gains& gains) noexcept
    {
        EqualiserSection a = first;
        EqualiserSection b = second;
        for (int i = 0; i < n; ++i)
        {
            const float x = input[i];
            output[i] = gains.apply(b.process(a.process(x)), x);
        }
        restartIfBroken(a, b, output, n);
        first = a;
        second = b;
    }

    /** One effect's pair for renderPairs. */
    struct PairLane
    {
        EqualiserSection* first;
        EqualiserSection* second;
        const float* input;
        float* output;
        InsertMixLaw::Gains gains;
    };
    /** renderPair for each of `count` effects (1..maximumPairs) with the same block length `n`:
        eight pairs per vector where the CPU runs AVX2 or AVX-512, each lane renderPair's arithmetic. */
    static void renderPairs(const PairLane* pairs, int count, int n) noexcept;
    static constexpr int maximumPairs = 32;

private:
#if VECTOR_KERNELS
    /** renderPairs eight pairs per vector; one body for AVX2 and, with `wide`, for AVX-512. */
    template <bool wide>
    AVX2_KERNEL_TARGET static void renderPairOctets(const PairLane* pairs, int count, int n) noexcept;
    AVX2_KERNEL_TARGET static void renderPairOctetsAvx2(const PairLane* pairs, int count, int n) noexcept;
    AVX512_KERNEL_TARGET static void renderPairOctetsAvx512(const PairLane* pairs, int count, int n) noexcept;
#endif
    /** A NaN that came in would stay in the memories for good: the pair starts again from
        silence, and the block is silent. */
    static void restartIfBroken(EqualiserSection& a, EqualiserSection& b, float* output, int n) noexcept
    {
        if (!SignalGuards::anyBroken(a.y1, a.y2, b.y1, b.y2))
            return;
        a.x1 = a.x2 = a.y1 = a.y2 = 0.0f;
        b.x1 = b.x2 = b.y1 = b.y2 = 0.0f;
        for (int i = 0; i < n; ++i)
            output[i] = 0.0f;
    }

    void setCoefficients(float numerator0, float numerator1, float numerator2, float numeratorNorm, float denominator1,
                         float denominator2, float denominatorNorm) noexcept;

    /** True when the last design was `kind` from the same numbers (to the bit), so that the
        coefficients it left are those a new design would compute; otherwise notes these. Every
        voice redesigns every block, mostly from the same settings. */
    bool alreadyDesigned(int kind, float first, float second, float third, double rateHz) noexcept;

    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    // The last design's kind (-1: none yet), its arguments' bits and its rate.
    int designKind = -1;
    std::uint32_t designArguments[3] {};
    double designRateHz = 0.0;
};
