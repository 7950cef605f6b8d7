#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/** How the engine changes its graph while it plays.

    The render path reads cable lists, amounts, module switches and config values without a lock.
    Single values (amounts, switches, config values, tempo, tune) are std::atomic and are read whole
    with relaxed order: a change takes effect at the next read, and no value is ever seen torn.
    Lists that the render walks (the cables of a connection, the synthesizer's voice and sound
    lists, the controller maps) are never changed in place: the message thread builds a new list,
    publishes it with one atomic pointer store, and retires the old list (and anything it removed)
    here. A retired object is freed on the message thread only once no block that could have seen
    it is still running.

    One reader, one writer. The audio thread is the only reader: it brackets each block that reads
    published lists with a RenderEpochScope, and a block of one epoch never runs inside another
    block of the same epoch. The counter is odd while a block runs. An object retired while the
    counter is even cannot be seen by any block (a block that starts later reads the new pointer);
    one retired while it is odd is freed after the counter has moved on. A scope opened while a
    block of the epoch already runs (nested on the audio thread, or on a second reader thread) is
    detected: it leaves the counter alone, is counted (getNumOverlappingBlocks) and reported by the
    next collect(). A nested scope is harmless (the outer one protects the reads); a second reader
    is not, so the count must stay 0. The audio thread never waits for anything.

    Owned by the object whose lists it guards (a voice's connection manager, the synthesizer, the
    controller map), which the writer changes under its own serialisation (the message thread). */
class RenderEpoch
{
public:
    RenderEpoch() = default;
    ~RenderEpoch() { freeAll(); }
    RenderEpoch(const RenderEpoch&) = delete;
    RenderEpoch& operator=(const RenderEpoch&) = delete;

    /** [message] Hands over an object that a running block may still read; it is freed by a later
        collect() (or the destructor). Call after the pointer to it was unpublished. Allocates. */
    template <typename T>
    void retire(std::unique_ptr<T> object)
    {
        if (object == nullptr)
            return;
        collect();
        const std::uint64_t ticket = readCounterAfterUnpublishing();
        if ((ticket & 1u) == 0)
            return; // no block is running: none can hold the object, free it now
        retired.push_back({ ticket, std::make_unique<Holder<T>>(std::move(object)) });
    }

    /** [message] Frees every retired object that no block can still see, and reports scopes
        opened over a running block since the last call to the log. */
    void collect();

    /** [message] Number of retired objects not yet freed (for tests). */
    size_t getNumRetired() const noexcept { return retired.size(); }
    /** [any] Scopes opened while a block of this epoch was already running, since construction. */
    std::uint64_t getNumOverlappingBlocks() const noexcept { return overlappingBlocks.load(std::memory_order_relaxed); }
    /** [any] True while a block of this epoch runs (for tests and checks). */
    bool isBlockRunning() const noexcept { return (counter.load(std::memory_order_acquire) & 1u) != 0; }

    /** Frees everything; only when no block can run any more (destruction, set-up). */
    void freeAll() { retired.clear(); }

private:
    friend class RenderEpochScope;

    /** [audio] Marks the start of a block that reads published lists; false, with nothing marked
        and the overlap counted, when a block of this epoch already runs. Lock-free, no allocation. */
    bool beginRender() noexcept
    {
        std::uint64_t even = counter.load(std::memory_order_relaxed);
        // A read-modify-write from even to odd: of two readers racing here only one wins, so a
        // second reader thread is caught like a nested scope.
        if ((even & 1u) != 0 || !counter.compare_exchange_strong(even, even + 1, std::memory_order_seq_cst))
        {
            overlappingBlocks.fetch_add(1, std::memory_order_relaxed);
            return false;
        }
        return true;
    }
    /** [audio] Marks the end of a block that beginRender started. */
    void endRender() noexcept { counter.fetch_add(1, std::memory_order_seq_cst); }

    /** The counter as it stands after the caller's unpublishing store. A read-modify-write and not
        a load: a load may be ordered before that store (x86 lets a load pass an earlier store),
        find no block running and free a list that a block beginning at that very moment has just
        loaded. The read-modify-write is ordered after the store, and a block that begins after it
        reads what it wrote (both are read-modify-writes of the counter), so that block sees the
        new pointer. This is the one place where a retirement reads the counter. */
    std::uint64_t readCounterAfterUnpublishing() noexcept { return counter.fetch_add(0, std::memory_order_seq_cst); }

    struct Retired
    {
        virtual ~Retired() = default;
    };
    template <typename T>
    struct Holder : Retired
    {
        explicit Holder(std::unique_ptr<T> o) : object(std::move(o)) {}
        std::unique_ptr<T> object;
    };
    struct Entry
    {
        std::uint64_t ticket;
        std::unique_ptr<Retired> object;
    };

    std::atomic<std::uint64_t> counter { 0 };
    std::atomic<std::uint64_t> overlappingBlocks { 0 };
    std::uint64_t reportedOverlaps = 0; ///< message thread only
    std::vector<Entry> retired;         ///< message thread only

    static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the render path needs a lock-free counter");
};

/** Brackets one block with an epoch: the only way a reader enters one. [audio]

    A scope opened while a block of the same epoch already runs owns nothing (see RenderEpoch). */
class RenderEpochScope
{
public:
    explicit RenderEpochScope(RenderEpoch& e) noexcept : epoch(e), owns(e.beginRender()) {}
    ~RenderEpochScope()
    {
        if (owns)
            epoch.endRender();
    }
    RenderEpochScope(const RenderEpochScope&) = delete;
    RenderEpochScope& operator=(const RenderEpochScope&) = delete;

    /** False when the scope was opened over a running block of its epoch. */
    bool ownsBlock() const noexcept { return owns; }

private:
    RenderEpoch& epoch;
    const bool owns;
};
