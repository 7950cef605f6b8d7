#include "Synthesizer/ActiveControllerMap.h"

namespace
{
// A learn step replaces at most one snapshot per spare and collect supplies one spare per call,
// so a handful of slots is never filled between two collects.
constexpr int replacedSnapshotCapacity = 16;
constexpr int learnAttempts = 3;
} // namespace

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

ActiveControllerMap::ActiveControllerMap()
    : published(new ControllerMapSnapshot()), spare(new ControllerMapSnapshot()), replacedByLearn(replacedSnapshotCapacity)
{
}

ActiveControllerMap::~ActiveControllerMap()
{
    ControllerMapSnapshot* snapshot = nullptr;
    while (replacedByLearn.pop(snapshot))
        delete snapshot;
    delete spare.exchange(nullptr);
    delete published.exchange(nullptr);
    epoch.freeAll();
}

void ActiveControllerMap::retire(ControllerMapSnapshot* snapshot)
{
    epoch.retire(std::unique_ptr<ControllerMapSnapshot>(snapshot));
}

void ActiveControllerMap::replace(const ControllerMapSnapshot::Lists& lists)
{
    auto next = std::make_unique<ControllerMapSnapshot>();
    refusedMappings += static_cast<std::uint64_t>(next->pack(lists));
    retire(published.exchange(next.release(), std::memory_order_acq_rel));
}

void ActiveControllerMap::collect()
{
    ControllerMapSnapshot* snapshot = nullptr;
    while (replacedByLearn.pop(snapshot))
        retire(snapshot);
    epoch.collect();
    if (spare.load(std::memory_order_acquire) == nullptr)
        spare.store(new ControllerMapSnapshot(), std::memory_order_release);
}

void ActiveControllerMap::handToMessageThread(ControllerMapSnapshot* snapshot) noexcept
{
    if (!replacedByLearn.push(snapshot))
        leakedSnapshots.fetch_add(1, std::memory_order_relaxed); // never freed on the audio thread
}

const ControllerMapSnapshot* ActiveControllerMap::publishLearnedMapping(int parameterIndex, int controller) noexcept
{
    ControllerMapSnapshot* next = spare.exchange(nullptr, std::memory_order_acq_rel);
    if (next == nullptr)
    {
        deferredLearnSteps.fetch_add(1, std::memory_order_relaxed);
        return nullptr;
    }

    ControllerMapSnapshot* replaced = published.load(std::memory_order_acquire);
    for (int attempt = 0; attempt < learnAttempts; ++attempt)
    {
        if (!next->copyWithLearnedMapping(*replaced, parameterIndex, controller))
            break; // the map is full
        // On failure `replaced` becomes the snapshot that got in first; copy from it again.
        if (published.compare_exchange_strong(replaced, next, std::memory_order_acq_rel, std::memory_order_acquire))
        {
            // Freed on the message thread; the caller's ReadScope keeps it until the scope ends.
            handToMessageThread(replaced);
            return replaced;
        }
    }

    ControllerMapSnapshot* noSpare = nullptr;
    if (!spare.compare_exchange_strong(noSpare, next, std::memory_order_acq_rel))
        handToMessageThread(next); // collect supplied another one meanwhile
    deferredLearnSteps.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
}
