#pragma once

#include <array>
#include <atomic>
#include <cstdint>

/** A bounded queue of plain values from control operations to the audio thread.

    Producer: any thread, one at a time; the owner's lock serialises the producers, so the queue
    only ever sees one. Consumer: the audio thread. Neither side allocates, locks or waits. A push
    into a full queue is refused and counted (getNumRefused), never dropped silently. */
template <typename T, int capacity>
class RequestQueue
{
public:
    static_assert((capacity & (capacity - 1)) == 0, "capacity must be a power of two");

    /** Appends a copy; false when full. [control, under the owner's lock] */
    bool push(const T& value) noexcept
    {
        const std::uint32_t tail = writeIndex.load(std::memory_order_relaxed);
        if (tail - readIndex.load(std::memory_order_acquire) == static_cast<std::uint32_t>(capacity))
        {
            refused.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        slots[tail & mask] = value;
        writeIndex.store(tail + 1, std::memory_order_release);
        return true;
    }

    /** Takes the oldest value; false when empty. [audio] */
    bool pop(T& value) noexcept
    {
        const std::uint32_t head = readIndex.load(std::memory_order_relaxed);
        if (head == writeIndex.load(std::memory_order_acquire))
            return false;
        value = slots[head & mask];
        readIndex.store(head + 1, std::memory_order_release);
        return true;
    }

    /** Number of pushes refused because the queue was full. [any] */
    int getNumRefused() const noexcept { return refused.load(std::memory_order_relaxed); }

private:
    static constexpr std::uint32_t mask = static_cast<std::uint32_t>(capacity - 1);

    std::array<T, capacity> slots {};
    std::atomic<std::uint32_t> writeIndex { 0 };
    std::atomic<std::uint32_t> readIndex { 0 };
    std::atomic<int> refused { 0 };

    static_assert(std::atomic<std::uint32_t>::is_always_lock_free, "the audio thread pops lock-free");
};
