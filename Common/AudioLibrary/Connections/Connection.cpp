#include "Connections/Connection.h"

#include "Misc/RenderEpoch.h"

#include <new>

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

std::unique_ptr<CableTapList> CableTapList::make(int count)
{
    count = count > 0 ? count : 0;
    void* memory = ::operator new(tapsOffset() + sizeof(CableTap) * static_cast<std::size_t>(count),
                                  std::align_val_t { lineBytes });
    std::unique_ptr<CableTapList> list(new (memory) CableTapList(count));
    for (int i = 0; i < count; ++i)
        new (list->first() + i) CableTap();
    return list;
}

CableTapList::~CableTapList()
{
    for (int i = count - 1; i >= 0; --i)
        first()[i].~CableTap();
}

const std::uint64_t Connection::everySlot = ~std::uint64_t { 0 };
const CableTap Connection::needsScan {};

void Connection::resolveSoleTap(std::uint64_t count, std::uint64_t switches) const noexcept
{
    // The count is read before the list: a list published meanwhile is newer than the count says,
    // so the answer is found again at the next call, never kept for a list that has gone.
    const CableTapList& cables = *renderCables.load(std::memory_order_acquire);
    const CableTap* sole = &needsScan;
    if (cables.slotsTell)
    {
        const std::uint64_t on = cables.sourceSlots & *cables.voiceSwitches;
        sole = nullptr;
        if (on != 0 && ((on & (on - 1)) != 0 || (on & cables.singleTapSlots) == 0))
            sole = &needsScan;
        else if (on != 0)
        {
            const int slot = __builtin_ctzll(on);
            for (const CableTap& tap : cables)
                if (tap.sourceSlot == slot)
                {
                    sole = &tap;
                    break;
                }
        }
    }
    resolvedCount = count;
    resolvedSwitches = switches;
    resolvedSole = sole;
}

Connection::Connection()
{
    publishedTaps = CableTapList::make(0).release();
    renderCables.store(publishedTaps, std::memory_order_release);
}

Connection::~Connection()
{
    // Destroyed with its voice, when no block runs any more. The cables' amounts leave the list.
    for (const auto& cable : sourceCables)
        cable->keepAmountHere();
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
    std::unique_ptr<CableTapList> taps = CableTapList::make(static_cast<int>(sourceCables.size()));
    CableTap* next = taps->begin();
    for (const auto& cable : sourceCables)
    {
        CableTap& tap = *next++;
        tap.source = cable->sourceBuffer;
        tap.sourceOnOff = cable->sourceOnOff;
        // From now on the cable keeps its amount in the new tap; a block still reading the old
        // list reads the amount as it was.
        cable->keepAmountIn(tap.amount);
        tap.sourceIsBuffer = cable->sourcePin != nullptr && cable->sourcePin->bufferSize == 1 ? 1 : 0;
        tap.sourceModuleKind = cable->sourcePin != nullptr ? cable->sourcePin->moduleKind : -1;
        tap.readsItsDestination = cable->sourcePin == nullptr || cable->sourcePin->uniqueModuleId == destination.uniqueModuleId;
        const long slot = cable->sourcePin != nullptr ? cable->sourcePin->uniqueModuleId : -1;
        tap.sourceSlot = slot >= 0 && slot < 64 ? static_cast<int>(slot) : -1;
    }
    taps->voiceSwitches = voiceSwitches;
    // A stale pair of the two words (the slots of one list, the switches of the other) still
    // never skips a block that either list would have counted a cable in: every bit of slots
    // comes with the word of every bit.
    std::uint64_t slots = 0;
    bool everyTapHasSlot = voiceSwitches != nullptr;
    for (const CableTap& tap : *taps)
    {
        if (tap.sourceSlot >= 0)
            slots |= std::uint64_t { 1 } << tap.sourceSlot;
        else
            everyTapHasSlot = false;
    }
    if (!everyTapHasSlot && !taps->empty())
        slots = ~std::uint64_t { 0 };
    bool slotsTell = everyTapHasSlot;
    std::uint64_t once = 0, twice = 0;
    for (const CableTap& tap : *taps)
    {
        slotsTell = slotsTell && tap.sourceOnOff != nullptr;
        if (tap.sourceSlot >= 0)
        {
            const std::uint64_t bit = std::uint64_t { 1 } << tap.sourceSlot;
            twice |= once & bit;
            once |= bit;
        }
    }
    taps->slotsTell = slotsTell;
    taps->sourceSlots = slotsTell ? once : 0;
    taps->singleTapSlots = slotsTell ? once & ~twice : 0;
    renderSwitches.store(everyTapHasSlot ? voiceSwitches : &everySlot, std::memory_order_relaxed);
    renderSourceSlots.store(slots, std::memory_order_relaxed);
    if (!taps->empty())
        reportCables(true);
    const bool nowEmpty = taps->empty();
    publishedTaps = taps.get();
    std::unique_ptr<const CableTapList> old(renderCables.exchange(taps.release(), std::memory_order_acq_rel));
    // Before the old list retires: a block that could still find an answer kept for it sees a new
    // count, unless it began before the retirement, which then waits for that block to end.
    publications.fetch_add(1, std::memory_order_acq_rel);
    if (nowEmpty)
        reportCables(false);
    if (voiceGeneration != nullptr)
        voiceGeneration->fetch_add(1, std::memory_order_acq_rel);
    dispose(std::move(old));
}

void Connection::reportCables(bool cabled) noexcept
{
    if (cabledWord == nullptr)
        return;
    if (cabled)
        cabledWord->fetch_or(cabledBit, std::memory_order_release);
    else
        cabledWord->fetch_and(~cabledBit, std::memory_order_release);
}

void Connection::reportCablesTo(std::atomic<std::uint64_t>* word, int pin) noexcept
{
    if (pin < 0 || pin >= 64)
        return;
    cabledWord = word;
    cabledBit = std::uint64_t { 1 } << pin;
    reportCables(hasRenderCables());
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
    // A removed cable keeps its amount itself again: the list that held it is about to go.
    for (auto& cable : removed)
        cable->keepAmountHere();
    publishTaps(); // unpublish first, then retire what the old taps pointed at
    for (auto& cable : removed)
        dispose(std::move(cable));
}
