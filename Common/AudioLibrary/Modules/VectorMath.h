#pragma once

// The hyperbolic tangent of the kernels' saturators: glibc's vector maths library (libmvec, the
// x86-64 vector function ABI; as accurate as the C library's own tanh, within 2.1 ulp in double),
// four values per call, in the variant of the kernel level in force (VectorKernels.h): SSE, AVX or
// AVX2. A value's tangent depends on the level, not on its lane or on the other lanes, so a module
// renders the same alone as among others. Pure; real-time safe (no allocation, no lock).

namespace VectorMath
{
/** Lanes of one tangent call. */
constexpr int tanhLanes = 4;

/** Replaces each of the four `values` by its tangent. */
using TanhOfFour = void (*)(double* values) noexcept;

/** The tangent of one value, as one lane of the TanhOfFour of the same level. */
using TanhOfOne = double (*)(double x) noexcept;

/** The four-lane tangent of the level in force; look it up once per block, not per sample. [any] */
[[nodiscard]] TanhOfFour tanhOfFour() noexcept;

/** The one-value tangent of the level in force; look it up once per block. [any] */
[[nodiscard]] TanhOfOne tanhOfOne() noexcept;

/** The tangent of one value at the level in force (tanhOfOne()(x)). [any] */
[[nodiscard]] double tanh(double x) noexcept;
} // namespace VectorMath
