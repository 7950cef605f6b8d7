#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

/** A bounded lock-free queue between exactly one producer thread and exactly one consumer thread.

    This is how the engine hands data across threads without locks or allocation: the audio thread
    hands bus messages, learn results and retired controller maps to the message thread, and the
    message thread hands keyboard notes to the audio thread. Every owner names its producer and its
    consumer next to the member; a second producer needs a second ring.

    The slots are allocated once by the constructor (on the message thread); push and pop never
    allocate, never lock and never wait. A push into a full ring stores nothing, returns false and
    is counted (getNumDropped), so the owner can report it; nothing is dropped silently.

    T must be trivially copyable, so that copying it into or out of a slot cannot allocate. */
template <typename T>
class QorlSpscRing
{
    static_assert(std::is_trivially_copyable<T>::value, "ring slots are copied on real-time threads");

public:
    /** Makes room for at least `capacity` items (rounded up to a power of two, at least 2). */
    explicit QorlSpscRing(int capacity) : slots(roundUpToPowerOfTwo(capacity)), mask(slots.size() - 1) {}

    QorlSpscRing(const QorlSpscRing&) = delete;
    QorlSpscRing& operator=(const QorlSpscRing&) = delete;

    /** [producer] Appends a copy of `item`; false (and counted) when the ring is full. */
    bool push(const T& item) noexcept
    {
        const std::size_t write = writeIndex.load(std::memory_order_relaxed);
        // Acquire pairs with the consumer's release: the slot it freed is really free.
        const std::size_t read = readIndex.load(std::memory_order_acquire);
        if (write - read >= slots.size())
        {
            dropped.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        slots[write & mask] = item;
        writeIndex.store(write + 1, std::memory_order_release);
        return true;
    }

    /** [consumer] Moves the oldest item into `item`; false when the ring is empty. */
    bool pop(T& item) noexcept
    {
        const std::size_t read = readIndex.load(std::memory_order_relaxed);
        // Acquire pairs with the producer's release: the slot's contents are complete.
        const std::size_t write = writeIndex.load(std::memory_order_acquire);
        if (read == write)
            return false;
        item = slots[read & mask];
        readIndex.store(read + 1, std::memory_order_release);
        return true;
    }

    /** [any] Number of items refused because the ring was full, since construction. */
    std::uint64_t getNumDropped() const noexcept { return dropped.load(std::memory_order_relaxed); }

    /** [any] Number of items the ring can hold at once. */
    int getCapacity() const noexcept { return static_cast<int>(slots.size()); }

private:
    static std::size_t roundUpToPowerOfTwo(int capacity)
    {
        std::size_t size = 2;
        while (size < static_cast<std::size_t>(capacity > 0 ? capacity : 1))
            size <<= 1;
        return size;
    }

    std::vector<T> slots;
    const std::size_t mask;
    // Written by the producer only / by the consumer only; apart so they do not share a cache line.
    alignas(64) std::atomic<std::size_t> writeIndex { 0 };
    alignas(64) std::atomic<std::size_t> readIndex { 0 };
    std::atomic<std::uint64_t> dropped { 0 };

    static_assert(std::atomic<std::size_t>::is_always_lock_free, "ring indices must be lock-free");
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the drop counter must be lock-free");
};
