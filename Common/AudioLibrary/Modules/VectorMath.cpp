#include "Modules/VectorMath.h"

#include "Modules/VectorKernels.h"

#if VECTOR_KERNELS
#include "Modules/VectorMathVariants.h"

#include <immintrin.h>

// glibc's libmvec, by its name in the x86-64 vector function ABI.
extern "C" __m128d _ZGVbN2v_tanh(__m128d x) noexcept;
#else
#include <cmath>
#endif

namespace
{
#if VECTOR_KERNELS
void tanhSse2(double* values) noexcept
{
    _mm_storeu_pd(values, _ZGVbN2v_tanh(_mm_loadu_pd(values)));
    _mm_storeu_pd(values + 2, _ZGVbN2v_tanh(_mm_loadu_pd(values + 2)));
}

double oneTanhSse2(double x) noexcept
{
    return _mm_cvtsd_f64(_ZGVbN2v_tanh(_mm_set1_pd(x)));
}
#else
void tanhPortable(double* values) noexcept
{
    for (int l = 0; l < VectorMath::tanhLanes; ++l)
        values[l] = std::tanh(values[l]);
}

double oneTanhPortable(double x) noexcept
{
    return std::tanh(x);
}
#endif
} // namespace

VectorMath::TanhOfFour VectorMath::tanhOfFour() noexcept
{
#if VECTOR_KERNELS
    switch (kernelLevel())
    {
    case KernelLevel::avx2:
        return &VectorMathVariants::tanhOfFourAvx2;
    case KernelLevel::avx:
        return &VectorMathVariants::tanhOfFourAvx;
    case KernelLevel::sse2:
        break;
    }
    return &tanhSse2;
#else
    return &tanhPortable;
#endif
}

VectorMath::TanhOfOne VectorMath::tanhOfOne() noexcept
{
#if VECTOR_KERNELS
    switch (kernelLevel())
    {
    case KernelLevel::avx2:
        return &VectorMathVariants::tanhOfOneAvx2;
    case KernelLevel::avx:
        return &VectorMathVariants::tanhOfOneAvx;
    case KernelLevel::sse2:
        break;
    }
    return &oneTanhSse2;
#else
    return &oneTanhPortable;
#endif
}

double VectorMath::tanh(double x) noexcept
{
    return tanhOfOne()(x);
}
