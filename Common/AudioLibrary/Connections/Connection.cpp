#include "Connections/Connection.h"

#include "Misc/RenderEpoch.h"

PinIdentifier* createPinIdentifier()
{
    return new PinIdentifier();
}

SourceCable* createSourceCable()
{
    return new SourceCable();
}

Connection* createConnection()
{
    return new Connection();
}

Connection::Connection()
{
    renderCables.store(new CableTapList(), std::memory_order_release);
}

Connection::~Connection()
{
    // Destroyed with its voice, when no block runs any more.
    delete renderCables.load(std::memory_order_acquire);
}

template <typename T>
void Connection::dispose(std::unique_ptr<T> object)
{
    if (renderEpoch != nullptr)
        renderEpoch->retire(std::move(object));
}

void Connection::publishTaps()
{
    auto taps = std::make_unique<CableTapList>();
    taps->taps.reserve(sourceCables.size());
    for (const auto& cable : sourceCables)
    {
        CableTap tap;
        tap.source = cable->sourceBuffer;
        tap.sourceOnOff = cable->sourceOnOff;
        tap.amount = &cable->amount;
        tap.sourceIsBuffer = cable->sourcePin != nullptr && cable->sourcePin->bufferSize == 1 ? 1 : 0;
        tap.sourceModuleKind = cable->sourcePin != nullptr ? cable->sourcePin->moduleKind : -1;
        tap.readsItsDestination = cable->sourcePin == nullptr || cable->sourcePin->uniqueModuleId == destination.uniqueModuleId;
        const long slot = cable->sourcePin != nullptr ? cable->sourcePin->uniqueModuleId : -1;
        tap.sourceSlot = slot >= 0 && slot < 64 ? static_cast<int>(slot) : -1;
        taps->taps.push_back(tap);
    }
    taps->voiceSwitches = voiceSwitches;
    renderTapCount.store(static_cast<int>(taps->taps.size()), std::memory_order_relaxed);
    std::unique_ptr<const CableTapList> old(renderCables.exchange(taps.release(), std::memory_order_acq_rel));
    dispose(std::move(old));
}

void Connection::addSourceCable(SourceCable* cable)
{
    if (cable == nullptr)
        return;
    cable->setDestinationPinIdentifier(destination);
    sourceCables.emplace_back(cable);
    isDirty = true;
    publishTaps();
}

void Connection::removeSourceCable(long cableId)
{
    std::vector<std::unique_ptr<SourceCable>> removed;
    for (auto it = sourceCables.begin(); it != sourceCables.end();)
    {
        if ((*it)->cableId == cableId)
        {
            removed.push_back(std::move(*it));
            it = sourceCables.erase(it);
        }
        else
            ++it;
    }
    isDirty = true;
    if (removed.empty())
        return;
    publishTaps(); // unpublish first, then retire what the old taps pointed at
    for (auto& cable : removed)
        dispose(std::move(cable));
}
