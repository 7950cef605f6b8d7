#include "Misc/RenderEpoch.h"

#include <juce_core/juce_core.h>

void RenderEpoch::collect()
{
    const std::uint64_t overlaps = overlappingBlocks.load(std::memory_order_relaxed);
    if (overlaps != reportedOverlaps)
    {
        // The audio thread cannot say it; a block opened over a running one is a fault of the
        // caller (two reader threads, or a nested scope), so it is told where it can be seen.
        juce::Logger::writeToLog("RenderEpoch: " + juce::String(overlaps - reportedOverlaps)
                                 + " blocks began while a block of the same epoch was running");
        reportedOverlaps = overlaps;
    }

    // Acquire pairs with endRender: a block that has moved the counter on has finished its reads.
    const std::uint64_t now = counter.load(std::memory_order_acquire);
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
