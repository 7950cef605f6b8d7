#pragma once

// Which vector instructions the kernels use, decided at run time so that one build runs on every
// x86-64 CPU. The baseline is SSE2, which every x86-64 CPU has and which the compiler's own code
// uses. Functions marked AVX_KERNEL_TARGET or AVX2_KERNEL_TARGET are compiled for AVX or AVX2 and
// may only run while kernelLevel() says so (callers decide once per batch, before their loops).
// On other targets VECTOR_KERNELS is 0 and the kernels keep to their portable loops.
//
// Neither target enables FMA, and the engine builds with -ffp-contract=off: no multiply is fused
// into an add, so the vector lanes compute what the scalar code computes, to the bit, at every
// level. (The vector maths library's own AVX2 functions do use FMA inside; their results agree
// with the SSE2 ones within their stated accuracy, not to the bit.)

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VECTOR_KERNELS 1
#define AVX_KERNELS 1
#define AVX_KERNEL_TARGET __attribute__((target("avx")))
#define AVX2_KERNEL_TARGET __attribute__((target("avx2")))
/** AVX-512 as x86-64-v4 has it: the foundation with the double, byte-and-word and vector-length
    extensions. */
#define AVX512_KERNEL_TARGET __attribute__((target("avx512f,avx512dq,avx512bw,avx512vl")))
#include <immintrin.h>
#else
#define VECTOR_KERNELS 0
#define AVX_KERNELS 0
#define AVX_KERNEL_TARGET
#define AVX2_KERNEL_TARGET
#define AVX512_KERNEL_TARGET
#endif

/** The widest vector instructions the kernels may use. */
enum class KernelLevel : int
{
    sse2 = 0, ///< the x86-64 baseline (the portable loops elsewhere)
    avx = 1,
    avx2 = 2, ///< AVX2 with FMA
    avx512 = 3 ///< AVX-512 F, DQ, BW and VL; kernels without an AVX-512 form use their AVX2 one
};

/** The level the kernels use now: the widest the CPU and the operating system run, unless
    limited. A relaxed atomic read. [any] */
[[nodiscard]] KernelLevel kernelLevel() noexcept;

/** The widest level this CPU and operating system run (found once, at start-up). [any] */
[[nodiscard]] KernelLevel widestKernelLevel() noexcept;

/** Limits the kernels to `level`, or to the widest the CPU runs if that is narrower; returns the
    level in force. For the benchmark and the tests, which compare the levels: call it while no
    block renders. [message] */
KernelLevel limitKernelLevel(KernelLevel level) noexcept;

/** True when the kernels may use AVX. [any] */
[[nodiscard]] inline bool avxKernelsAvailable() noexcept
{
    return kernelLevel() >= KernelLevel::avx;
}

/** True when the kernels may use AVX2. [any] */
[[nodiscard]] inline bool avx2KernelsAvailable() noexcept
{
    return kernelLevel() >= KernelLevel::avx2;
}

/** True when the kernels may use AVX-512. [any] */
[[nodiscard]] inline bool avx512KernelsAvailable() noexcept
{
    return kernelLevel() >= KernelLevel::avx512;
}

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

/** Four buffers side by side, in rows of `stride` floats: element x of `rows[l]` goes to
    `lanes[x * stride + l]`, for x below `length`; every row start is 16-byte aligned. */
AVX_KERNEL_TARGET inline void toLanesStrided(float* lanes, int stride, const float* const rows[4], int length) noexcept
{
    int x = 0;
    for (; x + 4 <= length; x += 4)
    {
        __m128 r0 = _mm_loadu_ps(rows[0] + x), r1 = _mm_loadu_ps(rows[1] + x);
        __m128 r2 = _mm_loadu_ps(rows[2] + x), r3 = _mm_loadu_ps(rows[3] + x);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        _mm_store_ps(lanes + x * stride, r0);
        _mm_store_ps(lanes + (x + 1) * stride, r1);
        _mm_store_ps(lanes + (x + 2) * stride, r2);
        _mm_store_ps(lanes + (x + 3) * stride, r3);
    }
    for (; x < length; ++x)
        for (int l = 0; l < 4; ++l)
            lanes[x * stride + l] = rows[l][x];
}

/** The inverse of toLanesStrided: `lanes[x * stride + l]` goes to element x of `rows[l]`. */
AVX_KERNEL_TARGET inline void fromLanesStrided(float* const rows[4], const float* lanes, int stride, int length) noexcept
{
    int x = 0;
    for (; x + 4 <= length; x += 4)
    {
        __m128 r0 = _mm_load_ps(lanes + x * stride), r1 = _mm_load_ps(lanes + (x + 1) * stride);
        __m128 r2 = _mm_load_ps(lanes + (x + 2) * stride), r3 = _mm_load_ps(lanes + (x + 3) * stride);
        _MM_TRANSPOSE4_PS(r0, r1, r2, r3);
        _mm_storeu_ps(rows[0] + x, r0);
        _mm_storeu_ps(rows[1] + x, r1);
        _mm_storeu_ps(rows[2] + x, r2);
        _mm_storeu_ps(rows[3] + x, r3);
    }
    for (; x < length; ++x)
        for (int l = 0; l < 4; ++l)
            rows[l][x] = lanes[x * stride + l];
}

/** Rows r[0..7] of eight floats transposed in place: element j of row k becomes element k of row j. */
AVX_KERNEL_TARGET [[gnu::always_inline]] inline void transpose8(__m256 (&r)[8]) noexcept
{
    __m256 t[8], u[8];
    for (int k = 0; k < 8; k += 2)
    {
        t[k] = _mm256_unpacklo_ps(r[k], r[k + 1]);
        t[k + 1] = _mm256_unpackhi_ps(r[k], r[k + 1]);
    }
    for (int k = 0; k < 8; k += 4)
    {
        u[k] = _mm256_shuffle_ps(t[k], t[k + 2], 0x44);
        u[k + 1] = _mm256_shuffle_ps(t[k], t[k + 2], 0xee);
        u[k + 2] = _mm256_shuffle_ps(t[k + 1], t[k + 3], 0x44);
        u[k + 3] = _mm256_shuffle_ps(t[k + 1], t[k + 3], 0xee);
    }
    for (int k = 0; k < 4; ++k)
    {
        r[k] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x20);
        r[k + 4] = _mm256_permute2f128_ps(u[k], u[k + 4], 0x31);
    }
}

/** Eight buffers side by side, eight floats per row: element x of `rows[l]` goes to
    `lanes[8 x + l]`, for x below `length`; `lanes` is 32-byte aligned. Eight samples per 8 x 8
    transpose, half the work of two four-lane transposes. */
AVX_KERNEL_TARGET inline void toLanes8(float* lanes, const float* const rows[8], int length) noexcept
{
    int x = 0;
    for (; x + 8 <= length; x += 8)
    {
        __m256 r[8];
        for (int k = 0; k < 8; ++k)
            r[k] = _mm256_loadu_ps(rows[k] + x);
        transpose8(r);
        for (int k = 0; k < 8; ++k)
            _mm256_store_ps(lanes + 8 * (x + k), r[k]);
    }
    // The rest (fewer than eight samples) as two four-lane halves.
    if (x < length)
    {
        const float* rest[8];
        for (int l = 0; l < 8; ++l)
            rest[l] = rows[l] + x;
        for (int h = 0; h < 2; ++h)
            toLanesStrided(lanes + 8 * x + 4 * h, 8, rest + 4 * h, length - x);
    }
}

/** The inverse of toLanes8: `lanes[8 x + l]` goes to element x of `rows[l]`. */
AVX_KERNEL_TARGET inline void fromLanes8(float* const rows[8], const float* lanes, int length) noexcept
{
    int x = 0;
    for (; x + 8 <= length; x += 8)
    {
        __m256 r[8];
        for (int k = 0; k < 8; ++k)
            r[k] = _mm256_load_ps(lanes + 8 * (x + k));
        transpose8(r);
        for (int k = 0; k < 8; ++k)
            _mm256_storeu_ps(rows[k] + x, r[k]);
    }
    if (x < length)
    {
        float* rest[8];
        for (int l = 0; l < 8; ++l)
            rest[l] = rows[l] + x;
        for (int h = 0; h < 2; ++h)
            fromLanesStrided(rest + 4 * h, lanes + 8 * x + 4 * h, 8, length - x);
    }
}

/** Four buffers side by side: element x of `rows[l]` goes to `lanes[x][l]`, for x below `length`;
    `lanes` is 16-byte aligned. */
AVX_KERNEL_TARGET inline void toLanes(float (*lanes)[4], const float* const rows[4], int length) noexcept
{
    toLanesStrided(lanes[0], 4, rows, length);
}

/** The inverse of toLanes: `lanes[x][l]` goes to element x of `rows[l]`. `lanes` is 16-byte aligned. */
AVX_KERNEL_TARGET inline void fromLanes(float* const rows[4], const float (*lanes)[4], int length) noexcept
{
    fromLanesStrided(rows, lanes[0], 4, length);
}
#endif
