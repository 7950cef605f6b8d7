#pragma once

#include "Misc/RenderEpoch.h"
#include "Synthesizer/ControllerMapSnapshot.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

/** The controller mappings in force, as the MIDI dispatch reads them without a lock while the
    message thread changes them.

    One ControllerMapSnapshot is published at a time and never changed once published. The message
    thread is the only writer: it changes the map by building a new snapshot and publishing it
    (change, replace); MIDI learn on the audio thread hands its steps over instead
    (PendingLearnSteps), and the message thread applies them like any other change. Each new
    snapshot carries the sequence number of the last learn step applied (markLearnedThrough).

    Every replaced snapshot is freed on the message thread once no reader can still see it: audio
    readers bracket their reading with a ReadScope (RenderEpoch). The message thread calls collect
    regularly.

    Owned by the MIDI processor; made and destroyed on the message thread, destroyed only when no
    reader can run. */
class ActiveControllerMap
{
public:
    ActiveControllerMap();
    ~ActiveControllerMap();
    ActiveControllerMap(const ActiveControllerMap&) = delete;
    ActiveControllerMap& operator=(const ActiveControllerMap&) = delete;

    /** Brackets reading on the audio thread; scopes nest, only the outermost holds the epoch. [audio] */
    class ReadScope
    {
    public:
        explicit ReadScope(ActiveControllerMap& map) noexcept;
        ~ReadScope();
        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        ActiveControllerMap& owner;
        std::optional<RenderEpochScope> block; ///< the outermost scope's only
    };

    /** The published snapshot: [audio] inside a ReadScope, valid until it ends; [message] until
        the next change. */
    const ControllerMapSnapshot& current() const noexcept { return *published.load(std::memory_order_acquire); }

    /** [message] Unpacks the current map, applies `edit` (bool edit(ControllerMapSnapshot::Lists&),
        false for "no change") and publishes the result; returns what `edit` returned. Allocates. */
    template <typename Edit>
    bool change(Edit&& edit)
    {
        ControllerMapSnapshot::Lists lists;
        current().unpack(lists);
        if (!edit(lists))
            return false;
        replace(lists);
        return true;
    }

    /** [message] Publishes `lists` whole, whatever the current map holds. Allocates. */
    void replace(const ControllerMapSnapshot::Lists& lists);

    /** [message] The next snapshot published holds the learn steps up to `sequence`. */
    void markLearnedThrough(std::uint64_t sequence) noexcept { learnedThrough = sequence; }

    /** [message] Frees what no reader can see any more. */
    void collect() { epoch.collect(); }

    /** [message] Mappings left out because a map held more than ControllerMapSnapshot::maximumMappings. */
    std::uint64_t getNumRefusedMappings() const noexcept { return refusedMappings; }
    /** [any] Read scopes opened over a running one on another thread (must stay 0). */
    std::uint64_t getNumOverlappingReads() const noexcept { return epoch.getNumOverlappingBlocks(); }

private:
    std::atomic<ControllerMapSnapshot*> published; ///< owned; written [message], read [audio]
    RenderEpoch epoch; ///< bracketed by every audio-thread reader
    int readDepth = 0; ///< audio thread only
    std::uint64_t learnedThrough = 0; ///< message thread only
    std::uint64_t refusedMappings = 0; ///< message thread only

    static_assert(std::atomic<ControllerMapSnapshot*>::is_always_lock_free, "the dispatch reads the map lock-free");
};
