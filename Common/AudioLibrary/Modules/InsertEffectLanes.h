#pragma once

// What the insert effects' AVX2 batch kernels share: eight effects of one kind per vector, their
// audio gathered and their output scattered sample by sample, and the mix law's output
// (InsertMixLaw::Gains::apply) in every lane with the scalar's precision. Only for AVX2 kernels,
// after avx2KernelsAvailable() said yes (VectorLanes.h). Real-time safe.

#include "Modules/InsertEffectFrame.h"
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

/** Sample i of eight buffers. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Floats8 gather8(const float* const lanes[wideWidth], int i) noexcept
{
    return Floats8 { lanes[0][i], lanes[1][i], lanes[2][i], lanes[3][i],
                     lanes[4][i], lanes[5][i], lanes[6][i], lanes[7][i] };
}

/** The lanes of `values` to eight buffers at sample i. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline void scatter8(Floats8 values, float* const lanes[wideWidth], int i) noexcept
{
    for (int l = 0; l < wideWidth; ++l)
        lanes[l][i] = values[l];
}
} // namespace InsertEffectLanes
#endif
