// The chorus with its lines side by side: lines 0..3 and 4, 5 in the lanes of two vectors (the
// last two lanes idle). Each lane does its line's arithmetic of Chorus::render in the same order,
// so the result is render's to the bit.

#include "Modules/Chorus.h"

#include "Misc/ValueCurves.h"
#include "Modules/FourPointInterpolation.h"

#if AVX_KERNELS
namespace
{
constexpr int groups = 2;

/** semitonesToRatio in four lanes, to the bit. */
AVX_KERNEL_TARGET [[gnu::always_inline]] inline __m128 semitonesToRatios(__m128 semitones) noexcept
{
    const __m128 t = _mm_add_ps(semitones, _mm_set1_ps(static_cast<float>(semitoneTableOffset)));
    // Every lane's index stays inside the table, a lane out of range or NaN included (the ends
    // below give those their ratio).
    __m128i i = _mm_cvttps_epi32(t);
    i = _mm_min_epi32(_mm_max_epi32(i, _mm_setzero_si128()), _mm_set1_epi32(semitoneTableSize - 2));
    const __m128 f = _mm_sub_ps(t, _mm_cvtepi32_ps(i));
    alignas(16) int at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), i);
    // Each lane's entries i and i + 1 in one load.
    __m128 pairs[4];
    for (int l = 0; l < 4; ++l)
        pairs[l] = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(semitonePowerTable + at[l])));
    const __m128 low = _mm_unpacklo_ps(pairs[0], pairs[1]), high = _mm_unpacklo_ps(pairs[2], pairs[3]);
    const __m128 below = _mm_movelh_ps(low, high), above = _mm_movehl_ps(high, low);
    __m128 ratio = _mm_add_ps(_mm_mul_ps(_mm_sub_ps(_mm_set1_ps(1.0f), f), below), _mm_mul_ps(f, above));
    ratio = _mm_blendv_ps(ratio, _mm_set1_ps(semitonePowerTable[semitoneTableSize - 1]),
                          _mm_cmpge_ps(semitones, _mm_set1_ps(192.0f)));
    ratio = _mm_blendv_ps(ratio, _mm_set1_ps(semitonePowerTable[0]), _mm_cmple_ps(semitones, _mm_set1_ps(-120.0f)));
    return _mm_blendv_ps(ratio, _mm_set1_ps(1.0f), _mm_cmpunord_ps(semitones, semitones));
}

/** Lanes 0..3 of a group from `values` (the second group's two idle lanes from `idle`). */
template <typename T>
inline void groupLanes(const T* values, int g, T idle, T (&lanes)[4]) noexcept
{
    for (int l = 0; l < 4; ++l)
        lanes[l] = 4 * g + l < Chorus::numberOfLines ? values[4 * g + l] : idle;
}
} // namespace

template <Chorus::Sweep sweep>
AVX_KERNEL_TARGET void Chorus::renderSideBySide(int n, double depthSemitones, float feedback) noexcept
{
    static const double silence[4] {};
    const __m256d rate = _mm256_set1_pd(sampleRate), base = _mm256_set1_pd(smoothedBaseSeconds);
    const __m256d depth = _mm256_set1_pd(depthSemitones), smoothing = _mm256_set1_pd(delaySmoothing);
    const __m256d feedbackGain = _mm256_set1_pd(static_cast<double>(feedback));
    const double wet = dryWet.wetGain;
    const double volume = dryWet.smoothedVolume;
    const float dry = dryWet.dryGain;

    // Between two blocks the voices push the lines out of the caches: the block's reads (its
    // delays move by far less than a sample per block) and writes are fetched while the first two
    // passes run.
    for (int j = 0; j < numberOfLines; ++j)
    {
        const int length = lineLengths[j];
        int first = writePositions[j] - static_cast<int>(smoothedDelays[j]) - 2;
        first = first < 0 ? first + length : first;
        first = first < 0 ? 0 : first; // a delay of the whole line
        for (int i = 0; i < n + 16; i += 8)
        {
            __builtin_prefetch(lines[j] + (first + i < length ? first + i : first + i - length));
            const int w = writePositions[j] + i;
            __builtin_prefetch(lines[j] + 1 + (w < length ? w : w - length), 1);
        }
    }

    __m256d smoothed[groups], longest[groups];
    __m128i lengths[groups], positions[groups];
    for (int g = 0; g < groups; ++g)
    {
        double d[4];
        int length[4], w[4];
        groupLanes(smoothedDelays, g, 0.0, d);
        groupLanes(lineLengths, g, longestLine, length);
        groupLanes(writePositions, g, 0, w);
        smoothed[g] = _mm256_loadu_pd(d);
        lengths[g] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(length));
        longest[g] = _mm256_cvtepi32_pd(lengths[g]);
        positions[g] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(w));
    }

    // The oscillators in lanes 0..2.
    __m256d cosines = _mm256_set_pd(0.0, sineCosines[2], sineCosines[1], sineCosines[0]);
    __m256d previous = _mm256_set_pd(0.0, sinePrevious[2], sinePrevious[1], sinePrevious[0]);
    __m256d beforePrevious = _mm256_set_pd(0.0, sineBeforePrevious[2], sineBeforePrevious[1], sineBeforePrevious[0]);
    __m256d phases = _mm256_set_pd(0.0, sinePhases[2], sinePhases[1], sinePhases[0]);
    const __m256d steps = _mm256_set_pd(0.0, sineSteps[2], sineSteps[1], sineSteps[0]);
    __m128 reachedValues = _mm_set_ps(0.0f, reached[2], reached[1], reached[0]);
    const __m128 glides = _mm_set_ps(0.0f, glideSteps[2], glideSteps[1], glideSteps[0]);
    // Oscillator k drives lines 2k (its value) and 2k + 1.
    const __m128 oddLanes = _mm_castsi128_ps(_mm_set_epi32(static_cast<int>(0x80000000u), 0, static_cast<int>(0x80000000u), 0));

    // Three passes over the block, each with a short chain from sample to sample, so that the
    // samples' long chains (from the oscillators to the ring and back) overlap. First each
    // sample's target delays.
    alignas(32) double delays[maximumSamplesPerRender][4 * groups];
    for (int i = 0; i < n; ++i)
    {
        __m128 modulation[groups] = { _mm_setzero_ps(), _mm_setzero_ps() };
        if constexpr (sweep == Sweep::sine)
        {
            const __m256d y = _mm256_sub_pd(_mm256_mul_pd(cosines, previous), beforePrevious);
            beforePrevious = previous;
            previous = y;
            phases = _mm256_add_pd(phases, steps);
            const __m128 s = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_set1_pd(0.5), y));
            const __m128 first = _mm_mul_ps(_mm_add_ps(_mm_set1_ps(1.0f), s), _mm_set1_ps(0.5f));
            const __m128 second = _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(1.0f), s), _mm_set1_ps(0.5f));
            modulation[0] = _mm_unpacklo_ps(first, second);
            modulation[1] = _mm_unpackhi_ps(first, second);
            reachedValues = first;
        }
        else if constexpr (sweep == Sweep::glide)
        {
            reachedValues = _mm_add_ps(reachedValues, glides);
            modulation[0] = _mm_xor_ps(_mm_shuffle_ps(reachedValues, reachedValues, _MM_SHUFFLE(1, 1, 0, 0)), oddLanes);
            modulation[1] = _mm_xor_ps(_mm_shuffle_ps(reachedValues, reachedValues, _MM_SHUFFLE(3, 3, 2, 2)), oddLanes);
        }
        for (int g = 0; g < groups; ++g)
        {
            const __m128 semitones = _mm256_cvtpd_ps(_mm256_mul_pd(_mm256_cvtps_pd(modulation[g]), depth));
            const __m256d target = _mm256_mul_pd(_mm256_mul_pd(base, _mm256_cvtps_pd(semitonesToRatios(semitones))), rate);
            _mm256_store_pd(delays[i] + 4 * g, target);
        }
    }

    // The smoothed delays.
    for (int i = 0; i < n; ++i)
        for (int g = 0; g < groups; ++g)
        {
            const __m256d target = _mm256_load_pd(delays[i] + 4 * g);
            __m256d d = _mm256_add_pd(smoothed[g], _mm256_mul_pd(smoothing, _mm256_sub_pd(target, smoothed[g])));
            // d > length ? length : d (a NaN passes), then a NaN to 0: the read position must stay a
            // number. (In min and and: a blend of a comparison becomes a branch per lane.)
            d = _mm256_min_pd(longest[g], d);
            d = _mm256_and_pd(d, _mm256_cmp_pd(d, d, _CMP_ORD_Q));
            smoothed[g] = d;
            _mm256_store_pd(delays[i] + 4 * g, d);
        }

    // The lines: each sample reads before it writes (a delay under four samples reads what the
    // samples just before wrote).
    for (int i = 0; i < n; ++i)
    {
        const float inLeft = inputLeft[i];
        const float inRight = inputRight[i];
        // Even lines run on the left, odd lines on the right.
        const __m256d inputs = _mm256_set_pd(inRight, inLeft, inRight, inLeft);
        __m128d sides = _mm_setzero_pd();
        for (int g = 0; g < groups; ++g)
        {
            int first[4];
            __m256d t;
            fourPointLanes(_mm256_sub_pd(_mm256_cvtepi32_pd(positions[g]), _mm256_load_pd(delays[i] + 4 * g)), lengths[g], first, t);
            const double* samples[4];
            for (int l = 0; l < 4; ++l)
                samples[l] = 4 * g + l < numberOfLines ? lines[4 * g + l] + first[l] : silence;
            const __m256d y = readFourPointLanes(samples, t);

            alignas(32) double written[4];
            _mm256_store_pd(written, _mm256_sub_pd(inputs, _mm256_mul_pd(feedbackGain, y)));
            alignas(16) int at[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(at), positions[g]);
            for (int l = 0; l < 4 && 4 * g + l < numberOfLines; ++l)
                storeInLine(4 * g + l, at[l], written[l]);
            const __m128i next = _mm_add_epi32(positions[g], _mm_set1_epi32(1));
            positions[g] = _mm_andnot_si128(_mm_cmpeq_epi32(next, lengths[g]), next);

            // Left: lines 0, 2, 4 in order; right: 1, 3, 5.
            sides = _mm_add_pd(sides, _mm256_castpd256_pd128(y));
            if (g == 0)
                sides = _mm_add_pd(sides, _mm256_extractf128_pd(y, 1));
        }
        const double sumLeft = _mm_cvtsd_f64(sides), sumRight = _mm_cvtsd_f64(_mm_unpackhi_pd(sides, sides));
        outputLeft[i] = static_cast<float>(wet * (volume * sumLeft * perSide) + static_cast<double>(dry * inLeft));
        outputRight[i] = static_cast<float>(wet * (volume * sumRight * perSide) + static_cast<double>(dry * inRight));
    }

    for (int g = 0; g < groups; ++g)
    {
        alignas(32) double d[4];
        alignas(16) int w[4];
        _mm256_store_pd(d, smoothed[g]);
        _mm_store_si128(reinterpret_cast<__m128i*>(w), positions[g]);
        for (int l = 0; l < 4 && 4 * g + l < numberOfLines; ++l)
        {
            smoothedDelays[4 * g + l] = d[l];
            writePositions[4 * g + l] = w[l];
        }
    }
    if constexpr (sweep == Sweep::sine)
    {
        alignas(32) double p[4], bp[4], ph[4];
        _mm256_store_pd(p, previous);
        _mm256_store_pd(bp, beforePrevious);
        _mm256_store_pd(ph, phases);
        for (int k = 0; k < numberOfOscillators; ++k)
        {
            sinePrevious[k] = p[k];
            sineBeforePrevious[k] = bp[k];
            sinePhases[k] = ph[k];
        }
    }
    if constexpr (sweep != Sweep::none)
    {
        alignas(16) float r[4];
        _mm_store_ps(r, reachedValues);
        for (int k = 0; k < numberOfOscillators; ++k)
            reached[k] = r[k];
    }
}

template void Chorus::renderSideBySide<Chorus::Sweep::sine>(int, double, float) noexcept;
template void Chorus::renderSideBySide<Chorus::Sweep::glide>(int, double, float) noexcept;
template void Chorus::renderSideBySide<Chorus::Sweep::none>(int, double, float) noexcept;
#endif
