#pragma once

// Four lanes of doubles, floats and masks for the AVX2 kernels, in the compiler's vector types:
// the arithmetic operators act lane by lane with the rounding of the scalar operation, so a kernel
// written with them does, in each lane, exactly what its scalar twin does. Everything here is
// compiled for AVX2 (VectorKernels.h) and may only be called from AVX2_KERNEL_TARGET functions,
// after avx2KernelsAvailable() said yes. Pure; real-time safe.

#include "Modules/VectorKernels.h"

#if VECTOR_KERNELS
namespace VectorLanes
{
constexpr int width = 4;
using Doubles = double __attribute__((vector_size(32)));
using Floats = float __attribute__((vector_size(16)));
/** A lane mask of a double comparison: all bits set where it holds. */
using DoubleMask = long long __attribute__((vector_size(32)));
/** A lane mask of a float comparison. */
using FloatMask = int __attribute__((vector_size(16)));

/** Eight lanes of floats and of ints, for the single-precision kernels; a float comparison gives
    an Ints8 mask. */
constexpr int wideWidth = 8;
using Floats8 = float __attribute__((vector_size(32)));
using Ints8 = int __attribute__((vector_size(32)));

/** Each lane widened exactly to double: one instruction, where the compiler's own conversion
    splits the vector and widens it in halves. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Doubles widen(Floats f) noexcept
{
    return reinterpret_cast<Doubles>(_mm256_cvtps_pd(reinterpret_cast<__m128>(f)));
}

/** Each lane rounded to float, as static_cast<float> rounds. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Floats narrow(Doubles d) noexcept
{
    return __builtin_convertvector(d, Floats);
}

/** `value` where `mask` is set, +0 elsewhere. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Doubles where(DoubleMask mask, Doubles value) noexcept
{
    return reinterpret_cast<Doubles>(mask & reinterpret_cast<DoubleMask>(value));
}
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Floats where(FloatMask mask, Floats value) noexcept
{
    return reinterpret_cast<Floats>(mask & reinterpret_cast<FloatMask>(value));
}

/** `ifSet` where `mask` is set, `otherwise` elsewhere. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Doubles select(DoubleMask mask, Doubles ifSet, Doubles otherwise) noexcept
{
    return reinterpret_cast<Doubles>((mask & reinterpret_cast<DoubleMask>(ifSet)) |
                                     (~mask & reinterpret_cast<DoubleMask>(otherwise)));
}
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Floats select(FloatMask mask, Floats ifSet, Floats otherwise) noexcept
{
    return reinterpret_cast<Floats>((mask & reinterpret_cast<FloatMask>(ifSet)) |
                                    (~mask & reinterpret_cast<FloatMask>(otherwise)));
}

AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Floats8 select(Ints8 mask, Floats8 ifSet, Floats8 otherwise) noexcept
{
    return reinterpret_cast<Floats8>((mask & reinterpret_cast<Ints8>(ifSet)) | (~mask & reinterpret_cast<Ints8>(otherwise)));
}

/** True when the mask is set in any lane. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline bool any(DoubleMask mask) noexcept
{
    return _mm256_movemask_pd(reinterpret_cast<__m256d>(mask)) != 0;
}
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline bool any(FloatMask mask) noexcept
{
    return _mm_movemask_ps(reinterpret_cast<__m128>(mask)) != 0;
}

AVX2_KERNEL_TARGET [[gnu::always_inline]] inline bool any(Ints8 mask) noexcept
{
    return _mm256_movemask_ps(reinterpret_cast<__m256>(mask)) != 0;
}

/** The floats at base[index[l]] for each lane l (index in floats, any sign). */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Floats8 gather(const float* base, Ints8 index) noexcept
{
    return reinterpret_cast<Floats8>(_mm256_i32gather_ps(base, reinterpret_cast<__m256i>(index), 4));
}

/** Lane l of four buffers at sample i: { lanes[0][i], ..., lanes[3][i] }. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Floats gather(const float* const lanes[width], int i) noexcept
{
    return Floats { lanes[0][i], lanes[1][i], lanes[2][i], lanes[3][i] };
}

/** The lanes of `values` to four buffers at sample i. */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline void scatter(Floats values, float* const lanes[width], int i) noexcept
{
    for (int l = 0; l < width; ++l)
        lanes[l][i] = values[l];
}

/** Four doubles from memory and back (any alignment). */
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline Doubles load(const double* values) noexcept
{
    Doubles d;
    __builtin_memcpy(&d, values, sizeof d);
    return d;
}
AVX2_KERNEL_TARGET [[gnu::always_inline]] inline void store(double* values, Doubles d) noexcept
{
    __builtin_memcpy(values, &d, sizeof d);
}
} // namespace VectorLanes
#endif
