#pragma once

#include "Common/GUI/Widgets/Vemlo_Knob.h"

/** A knob that also follows a tempo-sync parameter (an LFO's or a delay's): while sync is on
    (the sync parameter at exactly 1), its value bubble names one of 27 tempo divisions, from
    "64*bpm" at 0 to "bpm/64" at 1, in place of the value; the face does not change. Registered with
    the editor under both indices for its whole life. Message thread only. */
class VemloSyncKnob : public VemloKnob
{
public:
    static constexpr int numDivisions = 27;
    /** The division of `value`: row k for values from k / 27 (in single precision) up to the next
        row's bound; below 0 the first row, from 26 / 27 on the last. */
    static const char* divisionOf(double value);

    VemloSyncKnob(juce::String name, QorlEditorInterface* editor, int parameterIndex, int syncParameterIndex,
                  int sizeStyle, bool bipolar);
    ~VemloSyncKnob() override = default;

    bool isSynced() const noexcept { return synced; }
    int getSyncParameterIndex() const noexcept { return syncParameterIndex; }

    /** The value, and sync from whether the sync parameter is exactly 1. */
    void update() override;
    /** The parameter's value as a knob takes it; the sync parameter's sets sync and nothing else. */
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    using QorlKnob::getTextFromValue;
    /** The division while synced, else the value in real units with the row's unit. */
    juce::String getTextFromValue(double value, double mappedValue) override;

private:
    int syncParameterIndex;
    bool synced = false;

    JUCE_DECLARE_NON_COPYABLE(VemloSyncKnob)
};
