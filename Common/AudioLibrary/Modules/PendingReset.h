#pragma once

#include <atomic>

/** Hands state resets that a switch change asks for from the control thread to the audio thread.

    setModuleOnOff runs on the message thread while a block may run; clearing a module's buffers
    there would race with the render. The switch records what must be cleared here instead, and the
    module's next block clears it before it computes. Lock-free; several requests before one block
    merge. */
class PendingReset
{
public:
    /** Adds the request bits. [message] */
    void request(unsigned bits) noexcept { pending.fetch_or(bits, std::memory_order_release); }
    /** Returns and clears every bit requested since the last call. [audio] */
    [[nodiscard]] unsigned take() noexcept
    {
        // Cheap relaxed look first: almost every block finds nothing to do.
        if (pending.load(std::memory_order_relaxed) == 0)
            return 0;
        return pending.exchange(0, std::memory_order_acquire);
    }

private:
    std::atomic<unsigned> pending { 0 };
    static_assert(std::atomic<unsigned>::is_always_lock_free, "taken on the audio thread");
};
