#pragma once

// What the insert effects' batch kernels share: eight effects of one kind per vector, their audio
// transposed in and out once per block, and the mix law's output (InsertMixLaw::Gains::apply) in
// every lane with the scalar's precision. For AVX2 kernels, after avx2KernelsAvailable() said yes
// (VectorLanes.h), and for the AVX-512 kernels compiled from the same bodies. Real-time safe.

#include "Modules/InsertEffectFrame.h"
#include "Modules/VectorKernels.h"
#include "Modules/VectorLanes.h"

#if VECTOR_KERNELS
namespace InsertEffectLanes
{
using namespace VectorLanes;

/** The mix law's gains of eight effects; wet and volume in double, as the law multiplies them. */
struct alignas(64) MixLanes
{
    double wet[wideWidth];
    double volume[wideWidth];
    Floats8 dry;
};

/** The gains in lane `lane`. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline void setLane(MixLanes& m, int lane, const InsertMixLaw::Gains& gains) noexcept
{
    m.wet[lane] = gains.wet;
    m.volume[lane] = gains.volume;
    m.dry[lane] = gains.dry;
}

/** wet x (effect x volume) + dry x input in every lane: the products with the volume and the sum in
    double, dry x input in float, as Gains::apply. With `wide` (only in code that runs AVX-512) the
    doubles go eight to a vector, else four. */
template <bool wide>
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Floats8 apply(const MixLanes& m, Floats8 effect, Floats8 input) noexcept
{
    const Floats8 dryInput = m.dry * input;
    if constexpr (wide)
    {
        using Doubles8 = double __attribute__((vector_size(64)));
        Doubles8 wet, volume, wideEffect, wideDry;
        __builtin_memcpy(&wet, m.wet, sizeof wet);
        __builtin_memcpy(&volume, m.volume, sizeof volume);
        // One conversion each; the compiler's own splits the vector in four steps.
        asm("vcvtps2pd %1, %0" : "=v"(wideEffect) : "v"(effect));
        asm("vcvtps2pd %1, %0" : "=v"(wideDry) : "v"(dryInput));
        return __builtin_convertvector(wet * (wideEffect * volume) + wideDry, Floats8);
    }
    else
    {
        Doubles lowWet, highWet, lowVolume, highVolume;
        __builtin_memcpy(&lowWet, m.wet, sizeof lowWet);
        __builtin_memcpy(&highWet, m.wet + width, sizeof highWet);
        __builtin_memcpy(&lowVolume, m.volume, sizeof lowVolume);
        __builtin_memcpy(&highVolume, m.volume + width, sizeof highVolume);
        const Floats lowEffect = __builtin_shufflevector(effect, effect, 0, 1, 2, 3);
        const Floats highEffect = __builtin_shufflevector(effect, effect, 4, 5, 6, 7);
        const Floats lowDry = __builtin_shufflevector(dryInput, dryInput, 0, 1, 2, 3);
        const Floats highDry = __builtin_shufflevector(dryInput, dryInput, 4, 5, 6, 7);
        const Floats low = narrow(lowWet * (widen(lowEffect) * lowVolume) + widen(lowDry));
        const Floats high = narrow(highWet * (widen(highEffect) * highVolume) + widen(highDry));
        return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
    }
}

/** max(low, min(high, s)) in every lane: `s` held to [low, high], a NaN left as it is. For limits
    other than zero this is exactly the scalar `s <= low ? low : s >= high ? high : s`. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Floats8 clip(Floats8 s, Floats8 low, Floats8 high) noexcept
{
    // The instructions return their second operand when either is a NaN.
    const __m256 held = _mm256_min_ps(reinterpret_cast<__m256>(high), reinterpret_cast<__m256>(s));
    return reinterpret_cast<Floats8>(_mm256_max_ps(reinterpret_cast<__m256>(low), held));
}

/** A block of eight buffers side by side, one vector per sample: the kernels transpose their
    inputs in and their outputs out once per block instead of gathering and scattering eight floats
    at every sample. */
struct alignas(32) LaneBlock
{
    float samples[maximumSamplesPerRender][wideWidth];

    AVX2_KERNEL_TARGET [[gnu::always_inline]] Floats8 at(int i) const noexcept
    {
        Floats8 v;
        __builtin_memcpy(&v, samples[i], sizeof v);
        return v;
    }
    AVX2_KERNEL_TARGET [[gnu::always_inline]] void set(int i, Floats8 v) noexcept
    {
        __builtin_memcpy(samples[i], &v, sizeof v);
    }
};

/** Samples 0 .. length - 1 of the eight buffers into `block`. */
AVX2_KERNEL_TARGET inline void toLanes8(LaneBlock& block, const float* const lanes[wideWidth], int length) noexcept
{
    ::toLanes8(block.samples[0], lanes, length);
}

/** Samples 0 .. length - 1 of `block` out to the eight buffers. */
AVX2_KERNEL_TARGET inline void fromLanes8(float* const lanes[wideWidth], const LaneBlock& block, int length) noexcept
{
    ::fromLanes8(lanes, block.samples[0], length);
}
} // namespace InsertEffectLanes
#endif
