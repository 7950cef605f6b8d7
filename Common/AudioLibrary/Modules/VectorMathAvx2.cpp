// VectorMath's tangent for AVX2 with FMA (with -mavx2 -mfma): this file only (see VectorMathVariants.h).

#include "Modules/VectorMathVariants.h"

#if defined(__x86_64__)
#include <sleef.h>

void VectorMathVariants::tanhOfFourAvx2(double* values) noexcept
{
    _mm256_storeu_pd(values, Sleef_tanhd4_u10avx2(_mm256_loadu_pd(values)));
}

double VectorMathVariants::tanhOfOneAvx2(double x) noexcept
{
    return _mm256_cvtsd_f64(Sleef_tanhd4_u10avx2(_mm256_set1_pd(x)));
}
#endif
