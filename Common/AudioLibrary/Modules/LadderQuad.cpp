#include "Modules/LadderQuad.h"

namespace
{
#if LADDER_QUADS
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

bool LadderCore::ladderQuadsAvailable() noexcept
{
    return avxAvailable;
}
