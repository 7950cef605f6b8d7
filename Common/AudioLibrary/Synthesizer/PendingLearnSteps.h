#pragma once

#include "Messaging/Qorl_SpscRing.h"
#include "Synthesizer/ControllerMapSnapshot.h"

#include <atomic>
#include <cstdint>

/** MIDI learn's hand-over from the audio thread to the message thread, the only writer of the
    controller map in force.

    A learn step made by the MIDI dispatch (parameter P goes to controller c) is handed to the
    message thread through a bounded ring; the message thread applies it to the map it publishes
    next and stamps that map with the step's sequence number (ControllerMapSnapshot::learnedThrough).
    Until the audio thread sees a map that holds the step, it lays its own copy of the step over the
    published map when it walks a controller's list (forEachMapping), so a learned controller moves
    its parameter from the very value that learned it, as the map will once the step is in.

    Producer of the ring and owner of the table: the audio thread. Consumer: the message thread
    (under the MIDI processor's lock). Owned by the MIDI processor. */
class PendingLearnSteps
{
public:
    struct Step
    {
        int parameterIndex;
        int controller;
        std::uint64_t sequence;
    };

    /** Steps that may wait at once; a step that finds no room is refused and counted. */
    static constexpr int capacity = 32;

    PendingLearnSteps() : handedOver(capacity) {}

    /** [audio] Hands the step {parameterIndex, controller} to the message thread and lays it over
        the published map until a map holds it. False, with nothing handed over, when the ring or
        the table is full (counted in getNumRefusedSteps). Arguments must be in range. */
    bool push(int parameterIndex, int controller) noexcept;

    /** [audio] Forgets the steps that a map stamped `learnedThrough` already holds. */
    void forgetStepsUpTo(std::uint64_t learnedThrough) noexcept;

    /** [audio] Calls visit(const ParameterToMidiCC&) for every mapping in force on `controller`
        (0..127) in list order: those of `map` that no waiting step took off it, then the mappings
        the waiting steps put at its end (full range, preset kind), oldest first. */
    template <typename Visit>
    void forEachMapping(const ControllerMapSnapshot& map, int controller, Visit&& visit) const
    {
        const ParameterToMidiCC* list = map.getList(controller);
        for (int i = 0, size = map.getListSize(controller); i < size; ++i)
            if (tableSize == 0 || !isTakenOff(map, list[i].parameterIndex, controller))
                visit(list[i]);
        for (int k = 0; k < tableSize; ++k)
            if (table[k].controller == controller && isLastStepOf(k))
                visit(ParameterToMidiCC { 0.0f, 1.0f, table[k].parameterIndex, ParameterToMidiCC::presetMapping, controller });
    }

    /** [message] Takes the oldest step handed over; false when none is left. */
    bool pop(Step& step) noexcept { return handedOver.pop(step); }

    /** [any] Steps refused because there was no room. */
    std::uint64_t getNumRefusedSteps() const noexcept { return refusedSteps.load(std::memory_order_relaxed); }

private:
    /** True when a waiting step of `parameterIndex` takes it off `controller`: the controller the
        parameter had before that step (the map's, or the one an earlier waiting step gave it). */
    bool isTakenOff(const ControllerMapSnapshot& map, int parameterIndex, int controller) const noexcept;
    /** True when no later waiting step moves the parameter of step `k` again. */
    bool isLastStepOf(int k) const noexcept;

    QorlSpscRing<Step> handedOver;
    Step table[capacity] {}; ///< audio thread only: the steps no map it has seen holds yet
    int tableSize = 0;       ///< audio thread only
    std::uint64_t nextSequence = 1; ///< audio thread only
    std::atomic<std::uint64_t> refusedSteps { 0 };
};
