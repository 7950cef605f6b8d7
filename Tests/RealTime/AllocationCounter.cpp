// Process-wide replacements of the allocation functions and of pthread_mutex_lock that count calls
// on a thread while a ScopedAllocationAndLockCounter lives there, then forward to glibc. Only for
// the real-time test binary; sanitizers bring their own replacements, so none is built there.

#include "RealTime/AllocationCounter.h"

#include <cerrno>
#include <cstddef>
#include <pthread.h>

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define VEMLO_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define VEMLO_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef VEMLO_COUNT_ALLOCATIONS
#define VEMLO_COUNT_ALLOCATIONS 1
#endif

namespace
{
// Thread-locals of the executable live in its static TLS block: reading them never allocates.
thread_local bool counting = false;
thread_local int allocationCount = 0;
thread_local int lockCount = 0;

inline void countAllocation() noexcept
{
    if (counting)
        ++allocationCount;
}
} // namespace

namespace realtime
{
bool countingIsAvailable() noexcept { return VEMLO_COUNT_ALLOCATIONS != 0; }

ScopedAllocationAndLockCounter::ScopedAllocationAndLockCounter() noexcept
{
    allocationCount = 0;
    lockCount = 0;
    counting = true;
}

ScopedAllocationAndLockCounter::~ScopedAllocationAndLockCounter() { counting = false; }

int ScopedAllocationAndLockCounter::allocations() const noexcept { return allocationCount; }
int ScopedAllocationAndLockCounter::locks() const noexcept { return lockCount; }
} // namespace realtime

#if VEMLO_COUNT_ALLOCATIONS
extern "C"
{
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
// glibc keeps the real lock under this name too; binding to it avoids a lookup at run time.
int realPthreadMutexLock(pthread_mutex_t*);
__asm__(".symver realPthreadMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");

void* malloc(size_t size)
{
    countAllocation();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    countAllocation();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size)
{
    countAllocation();
    return __libc_realloc(pointer, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    countAllocation();
    return __libc_memalign(alignment, size);
}

void* memalign(size_t alignment, size_t size)
{
    countAllocation();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size)
{
    countAllocation();
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr)
        return ENOMEM;
    *result = pointer;
    return 0;
}

void free(void* pointer) { __libc_free(pointer); }

int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    if (counting)
        ++lockCount;
    return realPthreadMutexLock(mutex);
}
}
#endif
