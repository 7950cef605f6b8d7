#pragma once

#include "Synthesizer/ParameterToMidiCC.h"

#include <juce_core/juce_core.h>

/** What the editor, its widgets, the controller table and the preset manager ask of the MIDI
    processor: controller mappings (ranges, kinds, removal, the preset map), MIDI learn's focused
    parameter, the receive channel, lookups, and notes from the on-screen and computer keyboards.

    Every operation runs on the message thread; none may be called on the audio thread. Lent as a
    non-owning pointer; the MIDI processor outlives every holder. Results are 0 or a negative status
    (Utils/Qorl_Status.h). */
class MidiMessageProcessorInterface
{
public:
    /** Sets the range of parameter `parameterIndex`'s mappings on `controller`; min and max 0..1. */
    virtual int setMidiCCToParamMappingRange(int controller, int parameterIndex, float min, float max) = 0;
    /** Sets the kind (0 global, 1 preset) of parameter `parameterIndex`'s mappings on `controller`. */
    virtual int setMidiMappingType(int controller, int parameterIndex, float min, float max, int kind) = 0;
    /** Installs a preset's controller map (not owned, read during the call only). */
    virtual int loadPresetMapping(juce::Array<ParameterToMidiCC>* presetMap) = 0;
    /** Removes parameter `parameterIndex`'s first mapping on `controller`. */
    virtual int removeParamToMidiCCMapping(int controller, int parameterIndex) = 0;
    /** MIDI learn's assignment step; called by the MIDI dispatch on the audio thread. */
    virtual int attachControllerToPararm(int controller) = 0;
    /** Makes `parameterIndex` (0..599, or -1 for none) the parameter the next learned controller gets. */
    virtual int setCurrentFocusParamId(int parameterIndex) = 0;
    /** Stores the receive channel: 0 for all channels, 1..16 for one. */
    virtual int setMidiReceiveChannel(int channel) = 0;
    /** Writes the controller of `parameterIndex`, -1 for none. */
    virtual int getAttachedCCforParamId(int parameterIndex, int& controller) = 0;
    /** Writes controller, range and kind of `parameterIndex`'s mapping. */
    virtual int getAttachedCCforParamId(int parameterIndex, int& controller, float& min, float& max, int& kind) = 0;
    /** Writes the lowest parameter mapped to `controller`, with its range. */
    virtual int getAttachParamIdforCC(int controller, int& parameterIndex, float& min, float& max) = 0;
    /** The active list of `controller`, owned by the processor and valid until the next change. */
    virtual juce::Array<ParameterToMidiCC>* getStoreForCCNumber(int controller) = 0;
    /** Plays a note from a keyboard; it sounds from the next audio block on. */
    virtual int noteOnInternalLock(int channel, int note, float velocity) = 0;
    /** Releases a note from a keyboard; it takes effect from the next audio block on. */
    virtual int noteOffInternalLock(int channel, int note) = 0;

protected:
    ~MidiMessageProcessorInterface() = default;
};
