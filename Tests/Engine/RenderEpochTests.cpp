// The render epoch has one reader: a block opened while a block of the same epoch runs (nested on
// the audio thread, or on a second thread) is caught and counted, and it never ends the running
// block early, so what that block reads stays until it ends.

#include "Misc/RenderEpoch.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

TEST(RenderEpoch, ABlockOpenedOverARunningOneIsCountedAndDoesNotEndIt)
{
    for (const bool onAnotherThread : { false, true })
    {
        SCOPED_TRACE(onAnotherThread ? "a second reader thread" : "a nested scope");
        RenderEpoch epoch;
        auto outer = std::make_unique<RenderEpochScope>(epoch);
        EXPECT_TRUE(outer->ownsBlock());

        bool innerOwned = true;
        auto openAndCloseInner = [&epoch, &innerOwned]
        {
            const RenderEpochScope inner(epoch);
            innerOwned = inner.ownsBlock();
        };
        if (onAnotherThread)
            std::thread(openAndCloseInner).join();
        else
            openAndCloseInner();

        EXPECT_FALSE(innerOwned);
        EXPECT_EQ(epoch.getNumOverlappingBlocks(), 1u);
        EXPECT_TRUE(epoch.isBlockRunning()) << "the inner scope's end did not end the outer block";

        epoch.retire(std::make_unique<int>(7));
        epoch.collect();
        EXPECT_EQ(epoch.getNumRetired(), 1u) << "kept for the outer block";
        outer.reset();
        EXPECT_FALSE(epoch.isBlockRunning());
        epoch.collect();
        EXPECT_EQ(epoch.getNumRetired(), 0u);

        const RenderEpochScope next(epoch);
        EXPECT_TRUE(next.ownsBlock()) << "the next block begins as usual";
    }
}
