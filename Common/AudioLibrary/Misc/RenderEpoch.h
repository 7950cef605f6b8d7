#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/** How the engine changes its graph while it plays.

    The render path reads cable lists, amounts, module switches and config values without a lock.
    Single values (amounts, switches, config values, tempo, tune) are std::atomic and are read whole
    with relaxed order: a change takes effect at the next read, and no value is ever seen torn.
    Lists that the render walks (the cables of a connection) are never changed in place: the message
    thread builds a new list, publishes it with one atomic pointer exchange, and retires the old list
    (and any cable it removed) here. A retired object is freed on the message thread only once no
    render that could have seen it is still running.

    Each voice owns one RenderEpoch; its render brackets every block with beginRender/endRender.
    The counter is odd while a block runs. An object retired while the counter is even cannot be
    seen by any block (a block that starts later reads the new pointer); one retired while it is
    odd is freed after the counter has moved on. The audio thread never waits for anything. */
class RenderEpoch
{
public:
    RenderEpoch() = default;
    ~RenderEpoch() { freeAll(); }

    /** [audio] Marks the start of a block that reads published lists. Lock-free, no allocation. */
    void beginRender() noexcept { counter.fetch_add(1, std::memory_order_seq_cst); }
    /** [audio] Marks the end of that block. */
    void endRender() noexcept { counter.fetch_add(1, std::memory_order_seq_cst); }

    /** [message] Hands over an object that a running block may still read; it is freed by a later
        collect() (or the destructor). Call after the pointer to it was unpublished. Allocates. */
    template <typename T>
    void retire(std::unique_ptr<T> object)
    {
        if (object == nullptr)
            return;
        collect();
        const std::uint64_t ticket = counter.load(std::memory_order_seq_cst);
        if ((ticket & 1u) == 0)
            return; // no block is running: none can hold the object, free it now
        retired.push_back({ ticket, std::make_unique<Holder<T>>(std::move(object)) });
    }

    /** [message] Frees every retired object that no block can still see. */
    void collect()
    {
        const std::uint64_t now = counter.load(std::memory_order_seq_cst);
        size_t kept = 0;
        for (auto& entry : retired)
        {
            const bool stillVisible = (entry.ticket & 1u) != 0 && entry.ticket == now;
            if (stillVisible)
                retired[kept++] = std::move(entry);
            else
                entry.object.reset();
        }
        retired.resize(kept);
    }

    /** [message] Number of retired objects not yet freed (for tests). */
    size_t getNumRetired() const noexcept { return retired.size(); }

    /** Frees everything; only when no block can run any more (destruction, set-up). */
    void freeAll() { retired.clear(); }

private:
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
    std::vector<Entry> retired;

    static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the render path needs a lock-free counter");
};

/** Brackets one block of a voice's render with its epoch. [audio] */
class RenderEpochScope
{
public:
    explicit RenderEpochScope(RenderEpoch& e) noexcept : epoch(e) { epoch.beginRender(); }
    ~RenderEpochScope() { epoch.endRender(); }
    RenderEpochScope(const RenderEpochScope&) = delete;
    RenderEpochScope& operator=(const RenderEpochScope&) = delete;

private:
    RenderEpoch& epoch;
};
