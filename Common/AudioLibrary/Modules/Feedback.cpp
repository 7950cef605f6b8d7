#include "Modules/Feedback.h"

#include "Misc/ValueCurves.h"
#include "Modules/FourPointInterpolation.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"
#include "Modules/SignalGuards.h"
#include "Modules/VectorMath.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
enum Parameter
{
    feedbackTune = FeedbackConfig::feedbackTune,
    feedbackLevel = FeedbackConfig::feedbackLevel
};

enum Input
{
    pitchInput = 0,
    unusedInput = 1,
    signalInput = 2
};

/** The read position `writeIndex - delaySamples` brought into 0..ringLength by a true modulo (the
    delay is at most one ring), then rounded to float. A position that rounds up to the ring's
    length reads slot 0, which the interpolator wraps to. */
inline float readPosition(int writeIndex, double delaySamples) noexcept
{
    double position = writeIndex - delaySamples;
    if (position < 0.0)
        position += Feedback::ringLength;
    return static_cast<float>(position);
}
} // namespace

Feedback::Feedback()
{
    bindOutputPin(0, output);
}

void Feedback::initalizeInternal()
{
    cleanBuffer(output);
    std::fill(std::begin(ring), std::end(ring), 0.0f);
    writeIndex = 1;
}

void Feedback::switchChanged(int onOff)
{
    cleanBuffer(output);
    // Switching off empties the loop, so a voice switched on again has no echoes of its last note.
    if (onOff == 0)
        std::fill(std::begin(ring), std::end(ring), 0.0f);
}

double Feedback::loopPeriodSamples(float loopFrequencyHz) const noexcept
{
    const double periodSamples = sampleRate * static_cast<double>(1.0f / loopFrequencyHz);
    const double shortest = samplesPerRender + readMarginSamples;
    const double longest = ringLength - readMarginSamples;
    if (!(periodSamples >= shortest)) // NaN takes the longest
        return periodSamples < shortest ? shortest : longest;
    return periodSamples > longest ? longest : periodSamples;
}

void Feedback::processModule()
{
    if (config == nullptr)
        return;

    float inputSum[maximumSamplesPerRender];
    const float pitchSemitones = valueInput(inputConnections[pitchInput]);
    const float* input = blockInput(inputConnections[signalInput], inputSum);
    // The loop runs through the mixer back into this ring: a NaN let in would come round again
    // and again. A block that brings one is taken as silence.
    if (SignalGuards::anyBrokenIn(input, samplesPerRender))
        input = silentBlock();

    const float frequencyHz = static_cast<float>(baseFrequencyHz) * config->mapped(feedbackTune) * semitonesToRatio(pitchSemitones);
    const int n = samplesPerRender;
    const double readDelaySamples = loopPeriodSamples(frequencyHz) - n;
    // The level row: 0..1.1.
    const float level = SignalGuards::heldWithin(config->mapped(feedbackLevel), 0.0f, 1.1f);

    // The block's input goes into the ring first: every read lands at least readMarginSamples behind
    // the sample written at its own step and ahead of every slot this block writes later, so each
    // read sees what it would see read before its step's write.
    const int untilEnd = std::min(n, ringLength - writeIndex);
    for (int i = 0; i < untilEnd; ++i)
        ring[writeIndex + i] = input[i];
    for (int i = untilEnd; i < n; ++i)
        ring[i - untilEnd] = input[i];
    const int w = writeIndex + n < ringLength ? writeIndex + n : writeIndex + n - ringLength;
    alignas(32) double drive[maximumSamplesPerRender];
    bool saturated = false;
#if VECTOR_KERNELS
    if (avx512KernelsAvailable())
    {
        readSaturatedDriveAvx512(drive, writeIndex, readDelaySamples, level, n);
        saturated = true;
    }
#endif
#if AVX_KERNELS
    if (!saturated && avxKernelsAvailable())
    {
        readSaturatedDriveAvx(drive, writeIndex, readDelaySamples, level, n);
        saturated = true;
    }
#endif
    if (!saturated)
    {
        readDrive(drive, writeIndex, readDelaySamples, level, n);
        for (int i = 0; i < n; ++i)
            drive[i] = VectorMath::tanh(drive[i]);
    }
    writeIndex = w;
    for (int i = 0; i < n; ++i)
        output[i] = static_cast<float>(drive[i]);
    prefetchNextBlock(readDelaySamples, n);
}

void Feedback::prefetchNextBlock(double delaySamples, int n) const noexcept
{
    // The next block writes after w and reads about a period behind it. The ring is far larger
    // than the caches and every other voice's block runs in between, so its lines are asked for
    // now, while this voice's next block is still far off. A hint only: nothing is read.
    constexpr int floatsPerLine = 16;
    int read = writeIndex - static_cast<int>(delaySamples) - 2;
    if (read < 0)
        read += ringLength;
    for (int i = 0; i <= n + 4; i += floatsPerLine)
    {
        const int r = read + i < ringLength ? read + i : read + i - ringLength;
        const int w = writeIndex + i < ringLength ? writeIndex + i : writeIndex + i - ringLength;
        __builtin_prefetch(ring + r, 0, 2);
        __builtin_prefetch(ring + w, 1, 2);
    }
}

void Feedback::readDrive(double* drive, int w, double delaySamples, float level, int n) const noexcept
{
    for (int i = 0; i < n; ++i)
    {
        drive[i] = readFourPoint(ring, ringLength, readPosition(w, delaySamples)) * 10.0 * level;
        w = w + 1 == ringLength ? 0 : w + 1;
    }
}

#if AVX_KERNELS
AVX_KERNEL_TARGET void Feedback::readSaturatedDriveAvx(double* drive, int w, double delaySamples, float level,
                                                       int n) const noexcept
{
    // Four samples per vector: the read positions of readPosition, the four neighbours of
    // readFourPoint by one load per sample and a transpose (the scalar read where one of the four
    // wraps around the ring's end), its polynomial, and the tangent.
    static_assert(maximumSamplesPerRender % 4 == 0, "whole groups of four samples");
    const __m256d delay = _mm256_set1_pd(delaySamples);
    const __m256d length = _mm256_set1_pd(static_cast<double>(ringLength));
    const __m256d gain = _mm256_set1_pd(static_cast<double>(level));
    const __m128i lanes = _mm_set_epi32(3, 2, 1, 0);
    const __m128i lastSlot = _mm_set1_epi32(ringLength - 1);
    const __m128i ringSlots = _mm_set1_epi32(ringLength);
    for (int i = 0; i < n; i += 4)
    {
        // The write positions of the four samples, wrapped into the ring.
        __m128i writes = _mm_add_epi32(_mm_set1_epi32(w + i), lanes);
        writes = _mm_sub_epi32(writes, _mm_and_si128(_mm_cmpgt_epi32(writes, lastSlot), ringSlots));
        __m256d position = _mm256_sub_pd(_mm256_cvtepi32_pd(writes), delay);
        position = _mm256_add_pd(position, _mm256_and_pd(_mm256_cmp_pd(position, _mm256_setzero_pd(), _CMP_LT_OQ), length));
        position = _mm256_cvtps_pd(_mm256_cvtpd_ps(position));
        const __m128i whole = _mm256_cvttpd_epi32(position);
        const __m256d t = _mm256_sub_pd(position, _mm256_cvtepi32_pd(whole));
        const __m128i firstSlots = _mm_sub_epi32(whole, _mm_set1_epi32(1));
        // The first neighbour below 0 or the last past the ring's end: the read wraps.
        const __m128i wraps = _mm_or_si128(_mm_cmplt_epi32(firstSlots, _mm_setzero_si128()),
                                           _mm_cmpgt_epi32(_mm_add_epi32(firstSlots, _mm_set1_epi32(3)), lastSlot));
        const bool inside = _mm_movemask_epi8(wraps) == 0;
        // The slots through memory: a load each is cheaper than taking them out of the vector.
        alignas(16) int first[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(first), firstSlots);
        asm("" : "+m"(first));
        __m256d before, at, next, afterNext;
        if (inside)
        {
            const __m256d r0 = _mm256_cvtps_pd(_mm_loadu_ps(ring + first[0]));
            const __m256d r1 = _mm256_cvtps_pd(_mm_loadu_ps(ring + first[1]));
            const __m256d r2 = _mm256_cvtps_pd(_mm_loadu_ps(ring + first[2]));
            const __m256d r3 = _mm256_cvtps_pd(_mm_loadu_ps(ring + first[3]));
            const __m256d low01 = _mm256_unpacklo_pd(r0, r1), high01 = _mm256_unpackhi_pd(r0, r1);
            const __m256d low23 = _mm256_unpacklo_pd(r2, r3), high23 = _mm256_unpackhi_pd(r2, r3);
            before = _mm256_permute2f128_pd(low01, low23, 0x20);
            at = _mm256_permute2f128_pd(high01, high23, 0x20);
            next = _mm256_permute2f128_pd(low01, low23, 0x31);
            afterNext = _mm256_permute2f128_pd(high01, high23, 0x31);
        }
        else
        {
            // Near the ring's end: the scalar read, which wraps each neighbour.
            alignas(16) int slots[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(slots), writes);
            double values[4];
            for (int k = 0; k < 4; ++k)
                values[k] = readFourPoint(ring, ringLength, readPosition(slots[k], delaySamples));
            const __m256d v = _mm256_mul_pd(_mm256_mul_pd(_mm256_loadu_pd(values), _mm256_set1_pd(10.0)), gain);
            _mm256_store_pd(drive + i, VectorMath::tanh(v));
            continue;
        }
        const __m256d v = fourPointLanes(before, at, next, afterNext, t);
        _mm256_store_pd(drive + i, VectorMath::tanh(_mm256_mul_pd(_mm256_mul_pd(v, _mm256_set1_pd(10.0)), gain)));
    }
}
#endif

#if VECTOR_KERNELS
namespace
{
// Eight samples in the compiler's vector types: one register with AVX-512. Only vector operations,
// so that the body compiles for the function it is inlined into.
using Doubles8 = double __attribute__((vector_size(64)));
using Bits8 = unsigned long long __attribute__((vector_size(64)));
using Floats8 = float __attribute__((vector_size(32)));
using Ints8 = int __attribute__((vector_size(32)));
using Floats4 = float __attribute__((vector_size(16)));
using Floats16 = float __attribute__((vector_size(64)));
} // namespace

[[gnu::always_inline]] inline void Feedback::readSaturatedDriveOctets(double* drive, int w, double delaySamples,
                                                                       float level, int n) const noexcept
{
    // readSaturatedDriveAvx with eight samples per vector, each lane readDrive's arithmetic.
    static_assert(maximumSamplesPerRender % 8 == 0, "whole groups of eight samples");
    const Ints8 lanes = { 0, 1, 2, 3, 4, 5, 6, 7 };
    const double gain = static_cast<double>(level);
    for (int i = 0; i < n; i += 8)
    {
        // readPosition of the eight samples' write positions, wrapped into the ring.
        Ints8 writes = (w + i) + lanes;
        writes = writes > ringLength - 1 ? writes - ringLength : writes;
        Doubles8 position = __builtin_convertvector(writes, Doubles8) - delaySamples;
        position = position < 0.0 ? position + static_cast<double>(ringLength) : position;
        position = __builtin_convertvector(__builtin_convertvector(position, Floats8), Doubles8);
        const Ints8 whole = __builtin_convertvector(position, Ints8);
        const Doubles8 t = position - __builtin_convertvector(whole, Doubles8);
        // The slots through memory: a load each is cheaper than taking them out of the vector.
        alignas(32) int first[8];
        const Ints8 firstSlots = whole - 1;
        __builtin_memcpy(first, &firstSlots, sizeof first);
        asm("" : "+m"(first));
        bool inside = true;
        for (int k = 0; k < 8; ++k)
            inside = inside && first[k] >= 0 && first[k] + 3 < ringLength;
        Doubles8 v;
        if (inside)
        {
            Floats4 rows[8];
            for (int k = 0; k < 8; ++k)
                __builtin_memcpy(&rows[k], ring + first[k], sizeof rows[k]);
            const Floats8 r01 = __builtin_shufflevector(rows[0], rows[1], 0, 1, 2, 3, 4, 5, 6, 7);
            const Floats8 r23 = __builtin_shufflevector(rows[2], rows[3], 0, 1, 2, 3, 4, 5, 6, 7);
            const Floats8 r45 = __builtin_shufflevector(rows[4], rows[5], 0, 1, 2, 3, 4, 5, 6, 7);
            const Floats8 r67 = __builtin_shufflevector(rows[6], rows[7], 0, 1, 2, 3, 4, 5, 6, 7);
            const Floats16 low = __builtin_shufflevector(r01, r23, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            const Floats16 high = __builtin_shufflevector(r45, r67, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            const Doubles8 before =
                __builtin_convertvector(__builtin_shufflevector(low, high, 0, 4, 8, 12, 16, 20, 24, 28), Doubles8);
            const Doubles8 at =
                __builtin_convertvector(__builtin_shufflevector(low, high, 1, 5, 9, 13, 17, 21, 25, 29), Doubles8);
            const Doubles8 next =
                __builtin_convertvector(__builtin_shufflevector(low, high, 2, 6, 10, 14, 18, 22, 26, 30), Doubles8);
            const Doubles8 afterNext =
                __builtin_convertvector(__builtin_shufflevector(low, high, 3, 7, 11, 15, 19, 23, 27, 31), Doubles8);
            // readFourPoint's polynomial, in its order.
            const Doubles8 c = (t * t - 1.0) * 0.16666666667;
            const Doubles8 half = (t + 1.0) * 0.5;
            v = at + t * ((half - 1.0 - c) * before + (3.0 * c - t) * at + (half - 3.0 * c) * next + c * afterNext);
        }
        else
        {
            // Near the ring's end: the scalar read, which wraps each neighbour.
            alignas(32) int slots[8];
            __builtin_memcpy(slots, &writes, sizeof slots);
            for (int k = 0; k < 8; ++k)
                v[k] = readFourPoint(ring, ringLength, readPosition(slots[k], delaySamples));
        }
        Doubles8 x = v * 10.0 * gain;
        VectorMath::tanhInPlace<Doubles8, Bits8>(x);
        __builtin_memcpy(drive + i, &x, sizeof x);
    }
}

AVX512_KERNEL_TARGET void Feedback::readSaturatedDriveAvx512(double* drive, int w, double delaySamples, float level,
                                                             int n) const noexcept
{
    readSaturatedDriveOctets(drive, w, delaySamples, level, n);
}
#endif

ModuleBase* createModuleFeedback()
{
    auto* module = new Feedback();
    module->initalizeInternal();
    return module;
}
