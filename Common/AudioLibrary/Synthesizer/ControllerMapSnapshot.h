#pragma once

#include "Synthesizer/ParameterToMidiCC.h"

#include <juce_core/juce_core.h>

/** The controller mappings in force (the active lists of the 128 controllers) and, for each of
    the 600 parameters, the controller whose list last received one of its mappings.

    The MIDI processor publishes one snapshot at a time through an atomic pointer; the MIDI dispatch
    (audio thread) reads it without a lock. A published snapshot is never changed: every change
    builds a new one and exchanges the pointer, and the replaced one is freed on the message thread
    once no dispatch can read it (RenderEpoch). Storage is fixed (the lists lie one after another in
    `entries`), so the audio thread can build the next snapshot for a MIDI-learn step in a spare one
    without allocating.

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

    /** [audio] Makes this snapshot a copy of `source` in which parameter `parameterIndex` has lost
        every mapping in the list of its controller (source.paramToCC) and gained the mapping
        {0, 1, parameterIndex, preset kind, controller} at the end of the list of `controller`,
        and names `controller` as its controller. Returns false, leaving this snapshot undefined,
        when the result would not fit. Arguments must be in range. No allocation, no lock. */
    bool copyWithLearnedMapping(const ControllerMapSnapshot& source, int parameterIndex, int controller) noexcept;

    int listStart[numControllers + 1];
    int paramToCC[numParameters];
    ParameterToMidiCC entries[maximumMappings];
};
