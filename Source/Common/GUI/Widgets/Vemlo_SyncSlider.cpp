/*
 * Shows either a tempo division or a value with its unit, depending on a flag read from the second
 * parameter. The flag is pulled from the editor in update() and pushed in through
 * SetParameterFromFilter(), and getTextFromValue() only reads it.
 */
#include "Common/GUI/Widgets/Vemlo_SyncSlider.h"

#include "Editor/Qorl_EditorInterface.h"
#include "Parameters/ParameterInfo.h"

namespace
{
const char* const divisions[VemloSyncSlider::numDivisions] = {
    "2*bpm", "bpm",    "bpm/2",  "bpm/3",  "bpm/4",  "bpm/5",  "bpm/6",  "bpm/7",
    "bpm/8", "bpm/12", "bpm/16", "bpm/24", "bpm/32", "bpm/48", "bpm/64",
};
} // namespace

const char* VemloSyncSlider::divisionOf(double value)
{
    // The bounds are computed as floats, so a value that was itself stored as the float k / 15
    // equals its bound and gets row k. For example, 0.5 lies between 7 / 15 and 8 / 15 and gives
    // "bpm/7".
    for (int k = numDivisions - 1; k > 0; --k)
        if (value >= (double)((float)k / (float)numDivisions))
            return divisions[k];
    return divisions[0];
}

VemloSyncSlider::VemloSyncSlider(juce::String name, QorlEditorInterface* editor, int parameterIndex, int syncIndex,
                                 bool bipolar, juce::Slider::SliderStyle style, juce::Colour colour)
    : VemloSlider(name, editor, parameterIndex, bipolar, style, colour), syncParameterIndex(syncIndex)
{
    // The binding removes this registration with its others when the slider goes.
    getBinding().follow(syncParameterIndex);
}

void VemloSyncSlider::update()
{
    VemloSlider::update();
    if (auto* editor = getEditor())
        synced = editor->GetParameterFromFilter(syncParameterIndex) != 0.0f;
}

void VemloSyncSlider::SetParameterFromFilter(int index, float value, float mappedValue)
{
    // The slider's own index is tested first, and an index that matches neither parameter is
    // ignored.
    if (index == getParameterIndex())
        VemloSlider::SetParameterFromFilter(index, value, mappedValue);
    else if (index == syncParameterIndex)
        synced = value != 0.0f;
}

juce::String VemloSyncSlider::getTextFromValue(double value, double mappedValue)
{
    if (synced)
        return divisionOf(value);
    const auto* row = getParameterInfo();
    return juce::String(mappedValue, 3) + " " + (row != nullptr ? juce::String(row->unitText) : juce::String());
}
