#pragma once

// What the batch kernels need to use AVX whatever the project's target: functions marked
// AVX_KERNEL_TARGET are compiled for AVX and may only run after avxKernelsAvailable() said yes
// (callers decide once per batch, before their loops). On other targets AVX_KERNELS is 0 and the
// kernels keep to their scalar loops. AVX without FMA fuses no multiply into an add, so vector
// lanes compute what the scalar code computes, to the bit.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define AVX_KERNELS 1
#define AVX_KERNEL_TARGET __attribute__((target("avx")))
#include <immintrin.h>
#else
#define AVX_KERNELS 0
#define AVX_KERNEL_TARGET
#endif

/** True when the CPU and the operating system run AVX code (found once, at start-up); false on
    other targets. [any] */
[[nodiscard]] bool avxKernelsAvailable() noexcept;

#if AVX_KERNELS
/** Four floats from lane buffers `inputs[0..3]` at sample i. */
AVX_KERNEL_TARGET inline __m128 gatherLanes(const float* const inputs[4], int i) noexcept
{
    return _mm_set_ps(inputs[3][i], inputs[2][i], inputs[1][i], inputs[0][i]);
}

/** The four floats of `values` to lane buffers `outputs[0..3]` at sample i. */
AVX_KERNEL_TARGET inline void scatterLanes(__m128 values, float* const outputs[4], int i) noexcept
{
    float lanes[4];
    _mm_storeu_ps(lanes, values);
    for (int l = 0; l < 4; ++l)
        outputs[l][i] = lanes[l];
}
#endif
