#pragma once

#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_TempoSynced.h"

/** A knob that also follows a tempo-sync parameter (an LFO's or a delay's): while sync is on
    (the sync parameter at exactly 1), its value bubble names one of 27 tempo divisions, from
    "64*bpm" at 0 to "bpm/64" at 1, in place of the value; the face does not change. Registered with
    the editor under both indices for its whole life. Message thread only. */
class VemloSyncKnob : public VemloTempoSynced<VemloSyncKnob, VemloKnob>
{
public:
    static constexpr int numDivisions = 27;
    /** The division of `value`: row k for values from k / 27 (in single precision) up to the next
        row's bound; below 0 the first row, from 26 / 27 on the last. */
    static const char* divisionOf(double value);
    /** Sync is on at exactly 1. */
    static bool syncOn(float value) noexcept { return value == 1.0f; }

    VemloSyncKnob(juce::String name, QorlEditorInterface* editor, int parameterIndex, int syncParameterIndex,
                  int sizeStyle, bool bipolar);
    ~VemloSyncKnob() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE(VemloSyncKnob)
};
