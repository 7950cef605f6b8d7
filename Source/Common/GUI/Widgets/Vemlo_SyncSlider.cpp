#include "Common/GUI/Widgets/Vemlo_SyncSlider.h"

namespace
{
const char* const divisions[VemloSyncSlider::numDivisions] = {
    "2*bpm", "bpm",    "bpm/2",  "bpm/3",  "bpm/4",  "bpm/5",  "bpm/6",  "bpm/7",
    "bpm/8", "bpm/12", "bpm/16", "bpm/24", "bpm/32", "bpm/48", "bpm/64",
};
} // namespace

const char* VemloSyncSlider::divisionOf(double value)
{
    return divisionIn(divisions, value);
}

VemloSyncSlider::VemloSyncSlider(juce::String name, QorlEditorInterface* editor, int parameterIndex, int syncIndex,
                                 bool bipolar, juce::Slider::SliderStyle style, juce::Colour colour)
    : VemloTempoSynced(syncIndex, name, editor, parameterIndex, bipolar, style, colour)
{
}
