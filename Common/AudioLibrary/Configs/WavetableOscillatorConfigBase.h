#pragma once

#include "Configs/ConfigBase.h"
#include "Synthesizer/Wavetable.h"

#include <array>
#include <atomic>

/** The wavetable oscillator's config: its parameter values plus the list of loaded wavetables that
    its table-index parameters select from, in the wavetable manager's order.

    The list holds plain pointers (the wavetable manager owns the wavetables and outlives every
    config it filled). It lives in a fixed array, so appending never moves an entry: the message
    thread writes an entry and then publishes the new count with release order, and a block reads
    the count with acquire order and only entries below it. Filling never allocates or locks, and a
    block never sees a half-written entry. */
template <int parameterCount>
class WavetableOscillatorConfigBase : public ModuleConfigValues<parameterCount>
{
public:
    static constexpr int capacity = Wavetable::maximumNumberOfWavetables;
    /** Status of addWavetable when the list is full or the pointer is null. */
    static constexpr int listFull = -10242;
    static constexpr int nullWavetable = -10203;

    using ModuleConfigValues<parameterCount>::ModuleConfigValues;

    /** Appends one wavetable (not owned). Returns 0, nullWavetable, or listFull (nothing added).
        [message] */
    int addWavetable(const Wavetable* wavetable) noexcept
    {
        if (wavetable == nullptr)
            return nullWavetable;
        const int count = wavetableCount.load(std::memory_order_relaxed);
        if (count >= capacity)
            return listFull;
        wavetables[static_cast<size_t>(count)] = wavetable;
        wavetableCount.store(count + 1, std::memory_order_release);
        return 0;
    }

    /** The wavetable at `index`, or null when index is negative or not below the count. [any] */
    const Wavetable* getWavetable(int index) const noexcept
    {
        return index >= 0 && index < getNumberOfWavetables() ? wavetables[static_cast<size_t>(index)] : nullptr;
    }

    /** Number of entries; a block reads it once and uses only entries below it. [any] */
    int getNumberOfWavetables() const noexcept { return wavetableCount.load(std::memory_order_acquire); }

private:
    std::array<const Wavetable*, capacity> wavetables {};
    std::atomic<int> wavetableCount { 0 };

    static_assert(std::atomic<int>::is_always_lock_free, "blocks read the count");
};
