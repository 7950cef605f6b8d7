// Retiring while the audio thread begins blocks: the message thread publishes a new list with a
// plain store and retires the old one, as every published list of the engine does, while the audio
// thread keeps beginning blocks and reading what is published. No block may ever find the list it
// has just loaded already freed. Without a full barrier between the unpublishing store and the
// counter read in retire, x86 lets that read pass the store, and the check fails within a few
// thousand rounds. Run under ThreadSanitizer in CI too; bounded by rounds and time, no sleeps.

#include "Misc/RenderEpoch.h"

#include "Support/StressDuration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace
{
/** A published list stands in as a slot of a fixed pool; freeing it marks the slot dead, so that a
    reader can see a premature free without touching freed memory. */
struct Slot
{
    std::atomic<bool> alive { false };
};

struct Freeing
{
    explicit Freeing(Slot& s) : slot(s) {}
    ~Freeing() { slot.alive.store(false, std::memory_order_release); }
    Slot& slot;
};
} // namespace

TEST(RenderEpochStress, ABlockNeverFindsTheListItJustLoadedFreed)
{
    constexpr int poolSize = 64;
    static Slot pool[poolSize];
    RenderEpoch epoch;
    pool[0].alive.store(true);
    std::atomic<Slot*> published { &pool[0] };

    std::atomic<bool> stop { false };
    std::atomic<long> blocks { 0 };
    std::atomic<long> freedUnderABlock { 0 };
    std::thread audio(
        [&]
        {
            while (!stop.load(std::memory_order_relaxed))
            {
                const RenderEpochScope block(epoch);
                const Slot* list = published.load(std::memory_order_acquire);
                if (!list->alive.load(std::memory_order_acquire))
                    freedUnderABlock.fetch_add(1, std::memory_order_relaxed);
                blocks.fetch_add(1, std::memory_order_relaxed);
            }
        });

    const StressDuration duration(400000, std::chrono::milliseconds(500), std::chrono::seconds(20));
    int round = 0;
    int next = 1;
    while (duration.keepGoing(round))
    {
        ++round;
        // The next free slot of the pool (one that collect has freed).
        epoch.collect();
        for (int tries = 0; pool[next].alive.load(std::memory_order_acquire) && tries < poolSize; ++tries)
            next = (next + 1) % poolSize;
        if (pool[next].alive.load(std::memory_order_acquire))
            continue;
        pool[next].alive.store(true, std::memory_order_relaxed);
        Slot* old = published.load(std::memory_order_relaxed);
        published.store(&pool[next], std::memory_order_release);
        epoch.retire(std::make_unique<Freeing>(*old));
        next = (next + 1) % poolSize;
    }
    stop.store(true);
    audio.join();

    EXPECT_GT(blocks.load(), 0);
    EXPECT_EQ(freedUnderABlock.load(), 0) << "a list was freed while a block that had loaded it ran";
    EXPECT_EQ(epoch.getNumOverlappingBlocks(), 0u);
    epoch.collect();
    EXPECT_EQ(epoch.getNumRetired(), 0u);
}
