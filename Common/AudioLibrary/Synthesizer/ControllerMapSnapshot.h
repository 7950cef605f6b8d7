#pragma once

#include "Synthesizer/ParameterToMidiCC.h"

#include <juce_core/juce_core.h>

#include <cstdint>

/** The controller mappings in force (the active lists of the 128 controllers) and, for each of
    the 600 parameters, the controller whose list last received one of its mappings.

    The MIDI processor publishes one snapshot at a time through an atomic pointer (ActiveControllerMap);
    the MIDI dispatch (audio thread) reads it without a lock. A published snapshot is never changed:
    every change, made on the message thread alone, builds a new one and publishes it, and the
    replaced one is freed on the message thread once no dispatch can read it (RenderEpoch). Storage
    is fixed: the lists lie one after another in `entries`.

    `Lists` is the editable form the message thread changes with growable arrays before it packs
    the result into a fresh snapshot. */
struct ControllerMapSnapshot
{
    static constexpr int numControllers = 128;
    static constexpr int numParameters = 600;
    /** Room for all mappings of all controllers together; more are refused when packing. */
    static constexpr int maximumMappings = 4096;

    struct Lists
    {
        Lists();
        juce::Array<ParameterToMidiCC> lists[numControllers];
        int paramToCC[numParameters];
    };

    ControllerMapSnapshot() noexcept;

    /** The number of mappings of controller `controller` (0..127); 0 for any other number. [any] */
    int getListSize(int controller) const noexcept;
    /** The first mapping of controller `controller` (0..127); the list has getListSize entries. */
    const ParameterToMidiCC* getList(int controller) const noexcept { return entries + listStart[controller]; }
    /** The first mapping of `parameterIndex` in the list of `controller`, or null. [any] */
    const ParameterToMidiCC* findMapping(int controller, int parameterIndex) const noexcept;

    /** [message] Replaces this snapshot's contents with `source`; returns how many mappings did not
        fit (0 unless `source` holds more than maximumMappings), those at the ends of the lists of
        the highest controllers. */
    int pack(const Lists& source) noexcept;
    /** [message] Writes this snapshot's lists and controllers into `destination`. Allocates. */
    void unpack(Lists& destination) const;

    int listStart[numControllers + 1];
    int paramToCC[numParameters];
    ParameterToMidiCC entries[maximumMappings];
    /** The sequence number of the last MIDI learn step this snapshot holds (PendingLearnSteps). */
    std::uint64_t learnedThrough = 0;
};
