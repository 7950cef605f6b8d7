/*
 * Picks the four-lane tangent by the kernel level at lookup; a pointer already fetched does not
 * follow later level changes.
 */
#include "Modules/VectorMath.h"

namespace
{
void tanhOfFourScalar(double* values) noexcept
{
    for (int l = 0; l < VectorMath::tanhLanes; ++l)
        values[l] = VectorMath::tanh(values[l]);
}

#if AVX_KERNELS
AVX_KERNEL_TARGET void tanhOfFourAvx(double* values) noexcept
{
    // Unaligned access, because a double pointer promises no 32-byte alignment.
    _mm256_storeu_pd(values, VectorMath::tanh(_mm256_loadu_pd(values)));
}
#endif
} // namespace

VectorMath::TanhOfFour VectorMath::tanhOfFour() noexcept
{
#if AVX_KERNELS
    if (avxKernelsAvailable())
        return &tanhOfFourAvx;
#endif
    return &tanhOfFourScalar;
}
