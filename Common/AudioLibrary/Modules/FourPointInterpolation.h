#pragma once

#include "Modules/VectorKernels.h"

/** Reads a ring of `length` samples at a fractional `position` (in samples, -length .. length;
    negative positions count back from the end) with four-point, third-order Lagrange
    interpolation over the samples at i0 - 1 .. i0 + 2, i0 being the position truncated toward
    zero. The fraction is negative for negative positions, which the polynomial handles as well.
    The caller keeps the position finite and within range. The samples may be floats: they widen
    to double exactly. Pure; any thread. */
template <typename Sample>
[[nodiscard]] inline double readFourPoint(const Sample* ring, int length, double position) noexcept
{
    int i0 = static_cast<int>(position);
    const double t = position - static_cast<double>(i0);
    if (i0 < 0)
        i0 += length;
    // i0 now lies in 0 .. length (rounding can land exactly on length); one wrap per side suffices.
    int im1 = i0 - 1;
    int i1 = i0 + 1;
    int i2 = i0 + 2;
    if (im1 < 0)
        im1 += length;
    if (i0 >= length)
        i0 -= length;
    if (i1 >= length)
        i1 -= length;
    if (i2 >= length)
        i2 -= length;

    const double ym1 = static_cast<double>(ring[im1]);
    const double y0 = static_cast<double>(ring[i0]);
    const double y1 = static_cast<double>(ring[i1]);
    const double y2 = static_cast<double>(ring[i2]);
    const double c = (t * t - 1.0) * 0.16666666667;
    const double half = (t + 1.0) * 0.5;
    return y0 + t * ((half - 1.0 - c) * ym1 + (3.0 * c - t) * y0 + (half - 3.0 * c) * y1 + c * y2);
}

#if AVX_KERNELS
/** Where four lanes read a ring of `lengths` samples at `position` (as readFourPoint takes it):
    i0 wrapped into 0 .. length into `first`, which is where the four samples start in a ring kept
    with one sample before its start and three after its end; the fraction into `t`. */
AVX_KERNEL_TARGET [[gnu::always_inline]] inline void fourPointLanes(__m256d position, __m128i lengths, int (&first)[4], __m256d& t) noexcept
{
    const __m128i whole = _mm256_cvttpd_epi32(position);
    t = _mm256_sub_pd(position, _mm256_cvtepi32_pd(whole));
    const __m128i wrapped = _mm_add_epi32(whole, _mm_and_si128(_mm_cmplt_epi32(whole, _mm_setzero_si128()), lengths));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(first), wrapped);
}

/** Two samples from `low` in the lower half, two from `high` in the upper. */
AVX_KERNEL_TARGET [[gnu::always_inline]] inline __m256d loadPairs(const double* low, const double* high) noexcept
{
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(low)), _mm_loadu_pd(high), 1);
}

/** readFourPoint's polynomial in four lanes, in its order: the samples i0 - 1 .. i0 + 2 of each
    lane in `ym1` .. `y2`, its fraction in `t`. */
AVX_KERNEL_TARGET [[gnu::always_inline]] inline __m256d fourPointLanes(__m256d ym1, __m256d y0, __m256d y1, __m256d y2, __m256d t) noexcept
{
    const __m256d one = _mm256_set1_pd(1.0), three = _mm256_set1_pd(3.0);
    const __m256d c = _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(t, t), one), _mm256_set1_pd(0.16666666667));
    const __m256d half = _mm256_mul_pd(_mm256_add_pd(t, one), _mm256_set1_pd(0.5));
    __m256d sum = _mm256_mul_pd(_mm256_sub_pd(_mm256_sub_pd(half, one), c), ym1);
    sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_sub_pd(_mm256_mul_pd(three, c), t), y0));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(_mm256_sub_pd(half, _mm256_mul_pd(three, c)), y1));
    sum = _mm256_add_pd(sum, _mm256_mul_pd(c, y2));
    return _mm256_add_pd(y0, _mm256_mul_pd(t, sum));
}

/** readFourPoint in four lanes, to the bit: lane l's samples i0 - 1 .. i0 + 2 lie side by side
    from `samples[l]` on, `t` holds each lane's fraction. */
AVX_KERNEL_TARGET [[gnu::always_inline]] inline __m256d readFourPointLanes(const double* const samples[4], __m256d t) noexcept
{
    const __m256d front02 = loadPairs(samples[0], samples[2]), front13 = loadPairs(samples[1], samples[3]);
    const __m256d back02 = loadPairs(samples[0] + 2, samples[2] + 2), back13 = loadPairs(samples[1] + 2, samples[3] + 2);
    const __m256d ym1 = _mm256_unpacklo_pd(front02, front13), y0 = _mm256_unpackhi_pd(front02, front13);
    const __m256d y1 = _mm256_unpacklo_pd(back02, back13), y2 = _mm256_unpackhi_pd(back02, back13);
    return fourPointLanes(ym1, y0, y1, y2, t);
}
#endif
