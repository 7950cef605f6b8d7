// VectorMath's tangent for AVX2 (with -mavx2 -mfma): this file only (see VectorMathVariants.h).

#include "Modules/VectorMathVariants.h"

#if defined(__x86_64__)
#include <immintrin.h>

// glibc's libmvec, by its name in the x86-64 vector function ABI (math-vector.h declares it only
// for the compiler's own vectorisation).
extern "C" __m256d _ZGVdN4v_tanh(__m256d x) noexcept;

void VectorMathVariants::tanhOfFourAvx2(double* values) noexcept
{
    _mm256_storeu_pd(values, _ZGVdN4v_tanh(_mm256_loadu_pd(values)));
}

double VectorMathVariants::tanhOfOneAvx2(double x) noexcept
{
    return _mm256_cvtsd_f64(_ZGVdN4v_tanh(_mm256_set1_pd(x)));
}
#endif
