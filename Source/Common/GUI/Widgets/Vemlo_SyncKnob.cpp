/*
 * Chooses the text of the value bubble by a sync flag that is refreshed in two ways: update() asks
 * the editor for the parameter, and SetParameterFromFilter() receives its changes. Both apply the
 * same test, so they must be changed together.
 */
#include "Common/GUI/Widgets/Vemlo_SyncKnob.h"

#include "Editor/Qorl_EditorInterface.h"
#include "Parameters/ParameterInfo.h"

namespace
{
// A row's position decides which values select it, so adding or moving a row shifts the meaning of
// existing values.
const char* const divisions[VemloSyncKnob::numDivisions] = {
    "64*bpm", "48*bpm", "32*bpm", "24*bpm", "16*bpm", "12*bpm", "8*bpm",  "7*bpm",  "6*bpm",
    "5*bpm",  "4*bpm",  "3*bpm",  "2*bpm",  "bpm",    "bpm/2",  "bpm/3",  "bpm/4",  "bpm/5",
    "bpm/6",  "bpm/7",  "bpm/8",  "bpm/12", "bpm/16", "bpm/24", "bpm/32", "bpm/48", "bpm/64",
};
} // namespace

const char* VemloSyncKnob::divisionOf(double value)
{
    // The search runs from the top, so the highest bound not above the value wins: 0.5 lies
    // between 13 / 27 and 14 / 27 and gives row 13, "bpm".
    for (int k = numDivisions - 1; k > 0; --k)
        if (value >= (double)((float)k / (float)numDivisions))
            return divisions[k];
    return divisions[0];
}

VemloSyncKnob::VemloSyncKnob(juce::String name, QorlEditorInterface* editor, int parameterIndex, int syncIndex,
                             int sizeStyle, bool bipolar)
    : VemloKnob(name, editor, parameterIndex, sizeStyle, bipolar), syncParameterIndex(syncIndex)
{
    // The binding removes this registration with its others when the knob goes.
    getBinding().follow(syncParameterIndex);
}

void VemloSyncKnob::update()
{
    VemloKnob::update();
    // Without an editor the flag keeps its last state.
    if (auto* editor = getEditor())
        synced = editor->GetParameterFromFilter(syncParameterIndex) == 1.0f;
}

void VemloSyncKnob::SetParameterFromFilter(int index, float value, float mappedValue)
{
    if (index == getParameterIndex())
        VemloKnob::SetParameterFromFilter(index, value, mappedValue);
    else if (index == syncParameterIndex)
        synced = value == 1.0f;
}

juce::String VemloSyncKnob::getTextFromValue(double value, double mappedValue)
{
    if (synced)
        return divisionOf(value);
    const auto* row = getParameterInfo();
    return juce::String(mappedValue, 3) + " " + (row != nullptr ? juce::String(row->unitText) : juce::String());
}
