#pragma once

// The hyperbolic tangent of the kernels' saturators, in double: within 4 ulp of the true value
// (the C library's own is within 1 to 2), inline, and written once for one value and for vectors
// of any width with the same IEEE operations in the same order (no FMA: the engine builds with
// -ffp-contract=off), so a value's tangent is the same to the bit alone, in any lane, and at
// every kernel level (VectorKernels.h). A call of the C library or of a vector maths library costs
// a call, spilled registers and, for the vector one, a store and reload of its lanes; inline, the
// compiler interleaves the voices' tangents with their filters' arithmetic. Pure; real-time safe.
//
// tanh |x| = e / (e + 2) with e = expm1(2 |x|): 2 |x| = n ln 2 + r with |r| <= ln 2 / 2, expm1(r)
// from a polynomial of degree 11 (near-minimax, 2e-17 relative), and e = 2^n expm1(r) + (2^n - 1),
// exact in its last step for n = 0, so small arguments keep their relative accuracy. |x| is held
// at 20, where the tangent rounds to 1; NaN stays NaN; the sign comes back last (tanh is odd).

#include "Modules/VectorKernels.h"

namespace VectorMath
{
/** Lanes of one tanhOfFour call. */
constexpr int tanhLanes = 4;

/** Replaces each of the four `values` by its tangent. */
using TanhOfFour = void (*)(double* values) noexcept;

/** The four-lane tangent of the level in force; look it up once per block, not per sample. [any] */
[[nodiscard]] TanhOfFour tanhOfFour() noexcept;

namespace TanhDetail
{
/** expm1(r) / r = 1 + r (c[0] + r (c[1] + ...)) on |r| <= ln 2 / 2. */
constexpr double coefficients[10] = { 0.5000000000000006,     0.1666666666666667,     0.04166666666657314,
                                      0.008333333333326141,   0.0013888888932488599,  0.00019841269874800493,
                                      2.4801504346997686e-05, 2.7557255425746435e-06, 2.7626357241447223e-07,
                                      2.510520637395701e-08 };
constexpr double log2e = 1.4426950408889634;
// ln 2 in two parts; the first holds few enough bits that n x ln2High is exact for |n| < 2^11.
constexpr double ln2High = 6.93147180369123816490e-01;
constexpr double ln2Low = 1.90821492927058770002e-10;
/** 1.5 x 2^52: adding it rounds to an integer, which its low bits then hold. */
constexpr double shifter = 6755399441055744.0;
constexpr unsigned long long shifterBits = 0x4338000000000000ULL;
constexpr double largestArgument = 20.0;
constexpr unsigned long long magnitudeBits = 0x7fffffffffffffffULL;
constexpr unsigned long long signBit = 0x8000000000000000ULL;
} // namespace TanhDetail

/** Replaces `x` by its tangent in `Real` (double, or a vector of doubles of any width in the
    compiler's vector types) with the unsigned integers of the same width in `Bits`: the one body
    of the scalar and the vector forms, inlined into the caller and compiled for its instruction
    set. (By reference: a vector passed by value to a function compiled without its instruction
    set would change the calling convention.) */
template <typename Real, typename Bits>
[[gnu::always_inline]] inline void tanhInPlace(Real& x) noexcept
{
    using namespace TanhDetail;
    const Bits xBits = __builtin_bit_cast(Bits, x);
    const Real magnitude = __builtin_bit_cast(Real, xBits & magnitudeBits);
    // A vector condition selects lane by lane.
    const Real a = magnitude > largestArgument ? Real {} + largestArgument : magnitude;
    const Real y = a + a;
    const Real shifted = y * log2e + shifter;
    const Real n = shifted - shifter;
    const Real r = (y - n * ln2High) - n * ln2Low;
    Real q = r * coefficients[9] + coefficients[8];
    q = q * r + coefficients[7];
    q = q * r + coefficients[6];
    q = q * r + coefficients[5];
    q = q * r + coefficients[4];
    q = q * r + coefficients[3];
    q = q * r + coefficients[2];
    q = q * r + coefficients[1];
    q = q * r + coefficients[0];
    const Real expm1OfR = r * (q * r + 1.0);
    // 2^n from n's bits in the shifted sum (0 <= n <= 58; unsigned, so that a NaN's bits shift
    // without overflow: its lanes stay NaN through the division).
    const Real scale = __builtin_bit_cast(Real, ((__builtin_bit_cast(Bits, shifted) - shifterBits) + 1023) << 52);
    const Real e = scale * expm1OfR + (scale - 1.0);
    const Real t = e / (e + 2.0);
    x = __builtin_bit_cast(Real, __builtin_bit_cast(Bits, t) | (xBits & signBit));
}

/** The tangent of one value. [any] */
[[nodiscard, gnu::always_inline]] inline double tanh(double x) noexcept
{
    tanhInPlace<double, unsigned long long>(x);
    return x;
}

#if AVX_KERNELS
/** The tangents of four lanes, each what tanh(double) gives; for AVX_KERNEL_TARGET and
    AVX2_KERNEL_TARGET functions only. [any] */
AVX_KERNEL_TARGET [[nodiscard, gnu::always_inline]] inline __m256d tanh(__m256d x) noexcept
{
    using Bits = unsigned long long __attribute__((vector_size(32)));
    tanhInPlace<__m256d, Bits>(x);
    return x;
}
#endif
} // namespace VectorMath
