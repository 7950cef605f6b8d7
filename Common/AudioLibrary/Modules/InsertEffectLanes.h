#pragma once

// What the insert effects' AVX2 batch kernels share: eight effects of one kind per vector, their
// audio gathered and their output scattered sample by sample, and the mix law's output
// (InsertMixLaw::Gains::apply) in every lane with the scalar's precision. Only for AVX2 kernels,
// after avx2KernelsAvailable() said yes (VectorLanes.h). Real-time safe.

#include "Modules/InsertEffectFrame.h"
#include "Modules/VectorKernels.h"
#include "Modules/VectorLanes.h"

#if VECTOR_KERNELS
namespace InsertEffectLanes
{
using namespace VectorLanes;

/** The mix law's gains of eight effects. */
struct MixLanes
{
    Floats8 wet, dry;
    Doubles volumeLow, volumeHigh; // lanes 0..3 and 4..7
};

/** The gains in lane `lane`. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline void setLane(MixLanes& m, int lane, const InsertMixLaw::Gains& gains) noexcept
{
    m.wet[lane] = gains.wet;
    m.dry[lane] = gains.dry;
    if (lane < width)
        m.volumeLow[lane] = gains.volume;
    else
        m.volumeHigh[lane - width] = gains.volume;
}

/** wet x (effect x volume) + dry x input in every lane: the products with the volume and the sum in
    double, dry x input in float, as Gains::apply. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Floats8 apply(const MixLanes& m, Floats8 effect, Floats8 input) noexcept
{
    const Floats8 dryInput = m.dry * input;
    const Floats lowEffect = __builtin_shufflevector(effect, effect, 0, 1, 2, 3);
    const Floats highEffect = __builtin_shufflevector(effect, effect, 4, 5, 6, 7);
    const Floats lowWet = __builtin_shufflevector(m.wet, m.wet, 0, 1, 2, 3);
    const Floats highWet = __builtin_shufflevector(m.wet, m.wet, 4, 5, 6, 7);
    const Floats lowDry = __builtin_shufflevector(dryInput, dryInput, 0, 1, 2, 3);
    const Floats highDry = __builtin_shufflevector(dryInput, dryInput, 4, 5, 6, 7);
    const Floats low = narrow(widen(lowWet) * (widen(lowEffect) * m.volumeLow) + widen(lowDry));
    const Floats high = narrow(widen(highWet) * (widen(highEffect) * m.volumeHigh) + widen(highDry));
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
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

/** Samples 0 .. length - 1 of the eight buffers into `block`: two halves of four lanes. */
AVX2_KERNEL_TARGET inline void toLanes8(LaneBlock& block, const float* const lanes[wideWidth], int length) noexcept
{
    for (int half = 0; half < 2; ++half)
        toLanesStrided(block.samples[0] + 4 * half, wideWidth, lanes + 4 * half, length);
}

/** Samples 0 .. length - 1 of `block` out to the eight buffers. */
AVX2_KERNEL_TARGET inline void fromLanes8(float* const lanes[wideWidth], const LaneBlock& block, int length) noexcept
{
    for (int half = 0; half < 2; ++half)
        fromLanesStrided(lanes + 4 * half, block.samples[0] + 4 * half, wideWidth, length);
}
} // namespace InsertEffectLanes
#endif
