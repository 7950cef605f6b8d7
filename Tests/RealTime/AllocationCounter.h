#pragma once

// Counts heap allocations (malloc and everything built on it: operator new, JUCE's HeapBlock) and
// mutex locks (pthread_mutex_lock: std::mutex, juce::CriticalSection) made on the calling thread
// while a counter is alive. The real-time test binary replaces those functions for the whole
// process; other threads and times pass straight through. Try-locks are not counted: the audio
// thread may try a lock when it has a fallback.

namespace realtime
{
/** True when the replacements are built in (not under a sanitizer, which has its own). */
bool countingIsAvailable() noexcept;

class ScopedAllocationAndLockCounter
{
public:
    ScopedAllocationAndLockCounter() noexcept;
    ~ScopedAllocationAndLockCounter();
    ScopedAllocationAndLockCounter(const ScopedAllocationAndLockCounter&) = delete;
    ScopedAllocationAndLockCounter& operator=(const ScopedAllocationAndLockCounter&) = delete;

    int allocations() const noexcept;
    int locks() const noexcept;
};

/** Adds up what each piece of work handed to measure() allocated and locked on this thread, so
    that a test can do unmeasured set-up (parameter changes take the synthesizer's lock) between
    measured parts. */
class AllocationAndLockTotals
{
public:
    template <typename Work>
    void measure(Work&& work)
    {
        const ScopedAllocationAndLockCounter counter;
        work();
        allocations += counter.allocations();
        locks += counter.locks();
    }

    int allocations = 0;
    int locks = 0;
};
} // namespace realtime
