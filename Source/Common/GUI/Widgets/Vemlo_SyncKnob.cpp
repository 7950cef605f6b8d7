#include "Common/GUI/Widgets/Vemlo_SyncKnob.h"

namespace
{
const char* const divisions[VemloSyncKnob::numDivisions] = {
    "64*bpm", "48*bpm", "32*bpm", "24*bpm", "16*bpm", "12*bpm", "8*bpm",  "7*bpm",  "6*bpm",
    "5*bpm",  "4*bpm",  "3*bpm",  "2*bpm",  "bpm",    "bpm/2",  "bpm/3",  "bpm/4",  "bpm/5",
    "bpm/6",  "bpm/7",  "bpm/8",  "bpm/12", "bpm/16", "bpm/24", "bpm/32", "bpm/48", "bpm/64",
};
} // namespace

const char* VemloSyncKnob::divisionOf(double value)
{
    return divisionIn(divisions, value);
}

VemloSyncKnob::VemloSyncKnob(juce::String name, QorlEditorInterface* editor, int parameterIndex, int syncIndex,
                             int sizeStyle, bool bipolar)
    : VemloTempoSynced(syncIndex, name, editor, parameterIndex, sizeStyle, bipolar)
{
}
