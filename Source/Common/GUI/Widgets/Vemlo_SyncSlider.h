#pragma once

#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "Common/GUI/Widgets/Vemlo_TempoSynced.h"

/** A bar slider that also follows a tempo-sync parameter (the echo times, the arpeggiator's rate):
    while sync is on (the sync parameter at any value but 0) its value bubble names one of 15 tempo
    divisions, from "2*bpm" at 0 to "bpm/64" at 1, in place of the value. Registered with the editor
    under both indices for its whole life. Message thread only. */
class VemloSyncSlider : public VemloTempoSynced<VemloSyncSlider, VemloSlider>
{
public:
    static constexpr int numDivisions = 15;
    /** The division of `value`: row k from k / 15 (in single precision) up to the next row's bound;
        below 0 the first row, from 14 / 15 on the last. */
    static const char* divisionOf(double value);
    /** Sync is on at any value but 0. */
    static bool syncOn(float value) noexcept { return value != 0.0f; }

    VemloSyncSlider(juce::String name, QorlEditorInterface* editor, int parameterIndex, int syncParameterIndex,
                    bool bipolar, juce::Slider::SliderStyle style, juce::Colour colour);
    ~VemloSyncSlider() override = default;

private:
    JUCE_DECLARE_NON_COPYABLE(VemloSyncSlider)
};
