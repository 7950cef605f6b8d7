#pragma once

#include "Common/GUI/Widgets/Vemlo_Slider.h"

/** A bar slider that also follows a tempo-sync parameter (the echo times, the arpeggiator's rate):
    while sync is on (the sync parameter at any value but 0) its value bubble names one of 15 tempo
    divisions, from "2*bpm" at 0 to "bpm/64" at 1, in place of the value. Registered with the editor
    under both indices for its whole life. Message thread only. */
class VemloSyncSlider : public VemloSlider
{
public:
    static constexpr int numDivisions = 15;
    /** The division of `value`: row k from k / 15 (in single precision) up to the next row's bound;
        below 0 the first row, from 14 / 15 on the last. */
    static const char* divisionOf(double value);

    VemloSyncSlider(juce::String name, QorlEditorInterface* editor, int parameterIndex, int syncParameterIndex,
                    bool bipolar, juce::Slider::SliderStyle style, juce::Colour colour);
    ~VemloSyncSlider() override = default;

    bool isSynced() const noexcept { return synced; }
    int getSyncParameterIndex() const noexcept { return syncParameterIndex; }

    /** The value, and sync from whether the sync parameter is not 0. */
    void update() override;
    /** The parameter's value as a knob takes it; the sync parameter's sets sync and nothing else. */
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    using QorlKnob::getTextFromValue;
    /** The division while synced, else the value in real units with the row's unit. */
    juce::String getTextFromValue(double value, double mappedValue) override;

private:
    int syncParameterIndex;
    bool synced = false;

    JUCE_DECLARE_NON_COPYABLE(VemloSyncSlider)
};
