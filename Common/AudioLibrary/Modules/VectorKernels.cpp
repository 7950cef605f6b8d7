#include "Modules/VectorKernels.h"

#include <algorithm>
#include <atomic>

namespace
{
KernelLevel findWidestLevel() noexcept
{
#if VECTOR_KERNELS
    // The CPU test also checks that the operating system saves the AVX and AVX-512 registers.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return KernelLevel::avx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return KernelLevel::avx2;
    if (__builtin_cpu_supports("avx"))
        return KernelLevel::avx;
#endif
    return KernelLevel::sse2;
}

// Found during static initialisation, so that the audio thread only reads a value.
const KernelLevel widestLevel = findWidestLevel();
std::atomic<int> levelInForce { static_cast<int>(widestLevel) };
static_assert(std::atomic<int>::is_always_lock_free, "the audio thread reads the level lock-free");
} // namespace

KernelLevel kernelLevel() noexcept
{
    return static_cast<KernelLevel>(levelInForce.load(std::memory_order_relaxed));
}

KernelLevel widestKernelLevel() noexcept
{
    return widestLevel;
}

KernelLevel limitKernelLevel(KernelLevel level) noexcept
{
    const int limited = std::min(static_cast<int>(level), static_cast<int>(widestLevel));
    levelInForce.store(limited, std::memory_order_relaxed);
    return static_cast<KernelLevel>(limited);
}
