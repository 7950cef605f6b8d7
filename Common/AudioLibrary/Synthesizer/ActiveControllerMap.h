#pragma once

#include "Messaging/Qorl_SpscRing.h"
#include "Misc/RenderEpoch.h"
#include "Synthesizer/ControllerMapSnapshot.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

/** The controller mappings in force, as the MIDI dispatch reads them without a lock while the
    message thread and MIDI learn change them.

    One ControllerMapSnapshot is published at a time and never changed once published. The message
    thread changes the map by building a new snapshot and exchanging it in (change, replace); a
    learn step on the audio thread builds its snapshot in a spare one that the message thread keeps
    supplied, so it allocates nothing. Both publish by compare-and-exchange: a message-thread change
    that finds a learn step got in first edits the new map again; a learn step that finds a change
    got in first copies again (three tries, then it is deferred).

    Every replaced snapshot is freed on the message thread once no reader can still see it: audio
    readers bracket their reading with a ReadScope (RenderEpoch); snapshots replaced by learn reach
    the message thread through a ring. The message thread must call collect regularly; it frees
    what can be freed and supplies the spare.

    Owned by the MIDI processor; made and destroyed on the message thread, destroyed only when no
    reader can run. */
class ActiveControllerMap
{
public:
    ActiveControllerMap();
    ~ActiveControllerMap();

    /** Brackets reading on the audio thread; scopes nest, only the outermost counts. [audio] */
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
        the next collect. */
    const ControllerMapSnapshot& current() const noexcept { return *published.load(std::memory_order_acquire); }

    /** [message] Unpacks the current map, applies `edit` (bool edit(ControllerMapSnapshot::Lists&),
        false for "no change") and publishes the result; `edit` runs again when a learn step
        published meanwhile, so it must start from the lists it is given. Returns what the last
        `edit` returned. Allocates. */
    template <typename Edit>
    bool change(Edit&& edit);

    /** [message] Publishes `lists` whole, whatever the current map holds. Allocates. */
    void replace(const ControllerMapSnapshot::Lists& lists);

    /** [audio, inside a ReadScope] Publishes the current map with parameter `parameterIndex` moved
        to `controller` (ControllerMapSnapshot::copyWithLearnedMapping) and returns the snapshot it
        replaced, readable until the scope ends. Returns null, changing nothing, when no spare is
        there yet, the map is full or three tries lost against message-thread changes; counted in
        getNumDeferredLearnSteps. Arguments must be in range. No allocation, no lock. */
    const ControllerMapSnapshot* publishLearnedMapping(int parameterIndex, int controller) noexcept;

    /** [message] Frees what no reader can see any more and supplies a spare. */
    void collect();

    /** [any] Learn steps that could not be made when asked. */
    std::uint64_t getNumDeferredLearnSteps() const noexcept { return deferredLearnSteps.load(std::memory_order_relaxed); }
    /** [any] Snapshots never freed because the ring to the message thread was full. */
    std::uint64_t getNumLeakedSnapshots() const noexcept { return leakedSnapshots.load(std::memory_order_relaxed); }
    /** [message] Mappings left out because a map held more than ControllerMapSnapshot::maximumMappings. */
    std::uint64_t getNumRefusedMappings() const noexcept { return refusedMappings; }

private:
    /** [message] Frees `snapshot` once no reader can see it. */
    void retire(ControllerMapSnapshot* snapshot);
    /** [audio] Hands a snapshot to the message thread for freeing. */
    void handToMessageThread(ControllerMapSnapshot* snapshot) noexcept;

    std::atomic<ControllerMapSnapshot*> published; ///< owned; exchanged by both threads, freed [message]
    std::atomic<ControllerMapSnapshot*> spare; ///< owned; supplied [message], taken [audio]
    RenderEpoch epoch; ///< bracketed by every audio-thread reader
    int readDepth = 0; ///< audio thread only
    QorlSpscRing<ControllerMapSnapshot*> replacedByLearn; ///< producer [audio], consumer [message]
    std::atomic<std::uint64_t> deferredLearnSteps { 0 };
    std::atomic<std::uint64_t> leakedSnapshots { 0 };
    std::uint64_t refusedMappings = 0; ///< message thread only

    static_assert(std::atomic<ControllerMapSnapshot*>::is_always_lock_free, "the dispatch reads the map lock-free");
};

template <typename Edit>
bool ActiveControllerMap::change(Edit&& edit)
{
    ControllerMapSnapshot::Lists lists;
    for (;;)
    {
        ControllerMapSnapshot* expected = published.load(std::memory_order_acquire);
        expected->unpack(lists);
        if (!edit(lists))
            return false;
        auto next = std::make_unique<ControllerMapSnapshot>();
        const int refused = next->pack(lists);
        // Only a learn step on the audio thread can have replaced `expected`; then edit again.
        if (published.compare_exchange_strong(expected, next.get(), std::memory_order_acq_rel))
        {
            next.release();
            retire(expected);
            refusedMappings += static_cast<std::uint64_t>(refused);
            return true;
        }
    }
}
