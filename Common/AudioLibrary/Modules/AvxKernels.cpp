#include "Modules/AvxKernels.h"

namespace
{
#if AVX_KERNELS
// Found during static initialisation, so that the audio thread only reads a constant. The CPU
// test also checks that the operating system saves the AVX registers.
const bool avxAvailable = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") != 0;
}();
#else
constexpr bool avxAvailable = false;
#endif
} // namespace

bool avxKernelsAvailable() noexcept
{
    return avxAvailable;
}
