// VectorMath's tangent for AVX (with -mavx): this file only (see VectorMathVariants.h).

#include "Modules/VectorMathVariants.h"

#if defined(__x86_64__)
#include <sleef.h>

void VectorMathVariants::tanhOfFourAvx(double* values) noexcept
{
    _mm256_storeu_pd(values, Sleef_tanhd4_u10avx(_mm256_loadu_pd(values)));
}

double VectorMathVariants::tanhOfOneAvx(double x) noexcept
{
    return _mm256_cvtsd_f64(Sleef_tanhd4_u10avx(_mm256_set1_pd(x)));
}
#endif
