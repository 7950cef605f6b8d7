#pragma once

#include "Connections/PinIdentifier.h"
#include "Connections/SourceCable.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

class RenderEpoch;

/** What a block needs of one cable: where to read, its switch, its amount. */
struct CableTap
{
    CableTap() = default;
    CableTap(const CableTap&) = delete;
    CableTap& operator=(const CableTap&) = delete;

    const float* source = nullptr;
    const std::atomic<int>* sourceOnOff = nullptr;
    /** The cable's amount: while this tap is published its SourceCable keeps it here, beside the
        rest of the tap, so that a block reads one place per cable. */
    std::atomic<float> amount { 0.0f };
    int sourceIsBuffer = 0;
    /** Kind of the source module (-1 when unknown): the amplifier treats envelope sources apart. */
    int sourceModuleKind = -1;
    /** True when the cable reads an output of the module it feeds: a module writes that output
        while it reads its inputs, so it must read a copy. */
    bool readsItsDestination = false;
    /** The source module's slot in its voice (0..63), or -1: then its switch is read itself. */
    int sourceSlot = -1;
};

/** The render's view of a connection's cables: made whole on the message thread, the taps in the
    same allocation as the list, and published by one pointer exchange. Only the amounts change
    once it is published (through their cables). Iterate it as a range of CableTap. */
class CableTapList
{
public:
    /** A list of `count` taps in their default state. Allocates. [message] */
    static std::unique_ptr<CableTapList> make(int count);
    ~CableTapList();
    CableTapList(const CableTapList&) = delete;
    CableTapList& operator=(const CableTapList&) = delete;
    /** The list and its taps are one allocation, on a cache line's boundary. */
    static void operator delete(void* memory) noexcept { ::operator delete(memory, std::align_val_t { lineBytes }); }
    static constexpr std::size_t lineBytes = 64;

    const CableTap* begin() const noexcept { return first(); }
    const CableTap* end() const noexcept { return first() + count; }
    CableTap* begin() noexcept { return first(); }
    CableTap* end() noexcept { return first() + count; }
    int size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    const CableTap& back() const noexcept { return first()[count - 1]; }

    /** The voice's copy of its slots' switches for the cables (bit = slot, set while the switch
        reads exactly 1), or null: each source's switch is then read itself. Kept by the voice. */
    const std::uint64_t* voiceSwitches = nullptr;
    /** When every tap reads its switch from voiceSwitches (a slot and a switch each): the slots of
        the taps' sources, and those of them that exactly one tap comes from. Otherwise both 0 and
        `slotsTell` false. Set before the list is published. */
    std::uint64_t sourceSlots = 0;
    std::uint64_t singleTapSlots = 0;
    bool slotsTell = false;

    /** True while the tap's source is switched on: a cable counts only then. [audio] */
    bool isOn(const CableTap& tap) const noexcept
    {
        if (tap.sourceOnOff == nullptr)
            return false;
        if (voiceSwitches != nullptr && tap.sourceSlot >= 0)
            return ((*voiceSwitches >> tap.sourceSlot) & 1u) != 0;
        return tap.sourceOnOff->load(std::memory_order_relaxed) == 1;
    }

private:
    explicit CableTapList(int tapCount) noexcept : count(tapCount) {}
    static constexpr std::size_t tapsOffset() noexcept
    {
        return (sizeof(CableTapList) + alignof(CableTap) - 1) / alignof(CableTap) * alignof(CableTap);
    }
    const CableTap* first() const noexcept
    {
        return reinterpret_cast<const CableTap*>(reinterpret_cast<const char*>(this) + tapsOffset());
    }
    CableTap* first() noexcept { return reinterpret_cast<CableTap*>(reinterpret_cast<char*>(this) + tapsOffset()); }

    int count;
};

/** One input pin of one module and the cables that feed it.

    The cable list (`sourceCables`) belongs to the message thread. Every change of it rebuilds the
    tap list and publishes it with one atomic exchange; the replaced tap list and any removed cable
    go to the voice's RenderEpoch, which frees them once no block can still read them. A block reads
    the taps through getRenderCables() only, never the cable list itself, so it never walks a list
    while it changes nor follows a freed entry. */
class alignas(64) Connection
{
    // What a block reads of the connection itself, on its first cache line with the start of the
    // destination: the slots of the published taps' sources and the switches to test them
    // against, the publication's number and what the last block found in it (resolved*).
    // Bit s set while a published tap's source sits in slot s; every bit when some tap's source
    // has no slot (or the voice keeps no copy of its switches). 0 without taps.
    std::atomic<std::uint64_t> renderSourceSlots { 0 };
    // The voice's copy of its switches, or a word of every bit where the slots cannot tell.
    std::atomic<const std::uint64_t*> renderSwitches { &everySlot };
    // Counts the publications (the first is the constructor's empty list); stored after the list's
    // exchange and before the old list retires.
    std::atomic<std::uint64_t> publications { 1 };
    // The voice's copy of its switches as the taps read them (or null); fixed before the first cable.
    const std::uint64_t* voiceSwitches = nullptr;
    // Audio thread only: the publication and switches that resolvedSole was found for, and what the
    // switches told of that list (findSoleTap). resolvedCount 0 names no publication.
    mutable std::uint64_t resolvedCount = 0;
    mutable std::uint64_t resolvedSwitches = 0;
    mutable const CableTap* resolvedSole = nullptr;
    static const std::uint64_t everySlot;
    static const CableTap needsScan;

public:
    PinIdentifier destination;

private:
    // Read where the block needs the list itself.
    std::atomic<const CableTapList*> renderCables { nullptr };

public:
    Connection();
    ~Connection();

    /** Takes ownership of the cable, copies `destination` into it and appends it. [message] */
    void addSourceCable(SourceCable* cable);
    /** Removes (and retires) every cable with that id; marks the connection dirty. [message] */
    void removeSourceCable(long cableId);
    /** Cable i in the order of adding; no range check. [message] */
    SourceCable* getSourceCable(int i) const { return sourceCables[static_cast<size_t>(i)].get(); }
    int getNumSourceCables() const noexcept { return static_cast<int>(sourceCables.size()); }

    /** The published taps; valid until the end of the current block. Never null. [audio] */
    const CableTapList* getRenderCables() const noexcept { return renderCables.load(std::memory_order_acquire); }
    /** False while the published list is empty: the block can skip a connection without cables
        without reading its list (a cold cache line for every unconnected pin). The count is stored
        just before the list is published; a block that still sees the old count takes the change
        one block later, as if it had been made after the block started. [audio] */
    bool hasRenderCables() const noexcept { return renderSourceSlots.load(std::memory_order_relaxed) != 0; }
    /** Whether the voice's switches tell which published tap alone can count this block, as
        CableTapList's slots say (no tap on, or exactly one: its slot's only tap): true, with that
        tap or null in `sole`; false when only a scan of the taps can tell. The answer is kept
        until the next publication or switch change, so that a block reads the list only after
        either. The tap stays valid until the end of the current block. [audio] */
    bool findSoleTap(const CableTap*& sole) const noexcept
    {
        const std::uint64_t count = publications.load(std::memory_order_acquire);
        const std::uint64_t switches = voiceSwitches != nullptr ? *voiceSwitches : 0;
        if (count != resolvedCount || switches != resolvedSwitches)
            resolveSoleTap(count, switches);
        const bool tells = resolvedSole != &needsScan;
        sole = tells ? resolvedSole : nullptr;
        return tells;
    }

    /** False when no published cable can count in this block: there is none, or every one's source
        is switched off in the voice's copy of its switches (CableTapList::isOn would say so for
        each), which a block learns from the connection's first cache line alone. Like the count,
        the slots are stored just before the list is published: a block that sees them stale takes
        the change one block later. [audio] */
    bool mayCarry() const noexcept
    {
        const std::uint64_t slots = renderSourceSlots.load(std::memory_order_relaxed);
        return slots != 0 && (slots & *renderSwitches.load(std::memory_order_relaxed)) != 0;
    }

    /** From now on bit `pin` of `word` (the destination module's, ModuleBase::cabledInputs) is
        kept set while the connection has published cables and clear while it has none, set
        before a list with cables is published and cleared after an empty one is; pins from 64 on
        have no bit. [message] */
    void reportCablesTo(std::atomic<std::uint64_t>* word, int pin) noexcept;

    /** Retired objects go to `epoch` (the owning voice's) instead of being deleted at once; null
        deletes at once, for connections that no block reads concurrently. [message] */
    void setRenderEpoch(RenderEpoch* epoch) noexcept { renderEpoch = epoch; }
    /** The voice's copy of its slots' switches the taps read (CableTapList::voiceSwitches); set
        before the first cable, while no block runs. [message] */
    void setVoiceSwitches(const std::uint64_t* switches) noexcept { voiceSwitches = switches; }
    const std::uint64_t* getVoiceSwitches() const noexcept { return voiceSwitches; }
    /** A counter of the voice's (its connection manager's) that every publication of this
        connection advances, after the exchange and before the old list retires; set before the
        first cable, while no block runs. Null: none. [message] */
    void setVoiceGeneration(std::atomic<std::uint64_t>* generation) noexcept { voiceGeneration = generation; }
    const std::atomic<std::uint64_t>* getVoiceGeneration() const noexcept { return voiceGeneration; }

    std::vector<std::unique_ptr<SourceCable>> sourceCables;
    bool isDirty = true;
    long connectionIndex = 0;
    /** Set once the connection was handed to its module. The module keeps it for life and reads
        the published taps at every block, so later changes need no second hand-over (which would
        write the module's pointer while a block reads it). [message] */
    bool handedToModule = false;

private:
    void publishTaps();
    void resolveSoleTap(std::uint64_t count, std::uint64_t switches) const noexcept;
    template <typename T>
    void dispose(std::unique_ptr<T> object);

    // The published list, for the message thread's amount cells (the same object).
    CableTapList* publishedTaps = nullptr;
    RenderEpoch* renderEpoch = nullptr;
    std::atomic<std::uint64_t>* voiceGeneration = nullptr;
    std::atomic<std::uint64_t>* cabledWord = nullptr;
    std::uint64_t cabledBit = 0;
    void reportCables(bool cabled) noexcept;

    static_assert(std::atomic<const CableTapList*>::is_always_lock_free && std::atomic<std::uint64_t>::is_always_lock_free,
                  "the render reads taps lock-free");
};

/** Allocates a new connection without cables; the caller owns it. */
Connection* createConnection();
