/*
 * Swaps in whole controller maps while the audio thread may be reading. The first ReadScope enters
 * the epoch and the last one leaves it, so replaced maps outlive their readers.
 */
#include "Synthesizer/ActiveControllerMap.h"

ActiveControllerMap::ReadScope::ReadScope(ActiveControllerMap& map) noexcept : owner(map)
{
    if (owner.readDepth++ == 0)
        block.emplace(owner.epoch);
}

ActiveControllerMap::ReadScope::~ReadScope()
{
    if (--owner.readDepth == 0)
        block.reset();
}

ActiveControllerMap::ActiveControllerMap() : published(new ControllerMapSnapshot()) {}

ActiveControllerMap::~ActiveControllerMap()
{
    delete published.exchange(nullptr);
    epoch.freeAll();
}

void ActiveControllerMap::replace(const ControllerMapSnapshot::Lists& lists)
{
    auto next = std::make_unique<ControllerMapSnapshot>();
    refusedMappings += static_cast<std::uint64_t>(next->pack(lists));
    next->learnedThrough = learnedThrough;
    // The one writer: a plain store publishes, and the epoch keeps the old map for any reader.
    std::unique_ptr<ControllerMapSnapshot> old(published.load(std::memory_order_relaxed));
    published.store(next.release(), std::memory_order_release);
    // Retired only after the new map is published, so a reader that starts later cannot pick up
    // the old one.
    epoch.retire(std::move(old));
}
