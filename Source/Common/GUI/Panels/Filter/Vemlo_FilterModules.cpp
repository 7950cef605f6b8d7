/*
 * Lays out the voice filter's two panels as constant rows and builds them through a shared base.
 * The base sets up an empty set of controls, and each derived constructor then builds its own rows
 * into it. The offset is 0 because the rows already hold the final parameter indices.
 */
#include "Common/GUI/Panels/Filter/Vemlo_FilterModules.h"

#include "Common/GUI/Vemlo_Colors.h"

namespace
{
using namespace panelControl;
using Row = VemloPanelControl;

// Shared by all three type boxes, so an entry added or moved here changes each of them.
constexpr const char* filterTypes = "LP 2P|BP 2P|HP 2P|LP 4P|BP 4P|HP 4P";

constexpr VemloPanelControl singleFilterControls[] = {
    filterResponse(0, 7, 26, 316, 80),
    label("Frequency", 114, 114, 98, 10),
    modKnob("Freq", 127, 1, 3, 3, 134, 129),
    label("Resonance", 210, 127, 85, 10),
    modKnob("Resonance", 128, 2, 0, 1, 230, 142, Row::fine),
    comboBox("Filter type", 129, 25, 149, 60, filterTypes),
};

// Parameters run filter by filter, 130 to 132 and then 133 to 135, but the inputs run by kind: 1
// and 2 for the frequencies, 3 and 4 for the resonances.
constexpr VemloPanelControl dualFilterControls[] = {
    filterResponse(1, 7, 26, 316, 80),
    label("Frequency 1", 0, 114, 78, 10),
    modKnob("Frequency 1", 130, 1, 3, 3, 10, 129),
    label("Reso 1", 70, 127, 65, 10),
    modKnob("Reso 1", 131, 3, 0, 1, 80, 142, Row::fine),
    comboBox("Filter1 type", 132, 135, 132, 60, filterTypes),
    serialParallel("serial parallel", 546, 135, 150, 60, 16),
    comboBox("Filter2 type", 135, 135, 168, 60, filterTypes),
    label("Reso 2", 195, 127, 65, 10),
    modKnob("Reso 2", 134, 4, 0, 1, 205, 142), // on the knob's own grid, unlike "Reso 1"
    label("Frequency 2", 252, 114, 78, 10),
    modKnob("Frequency 2", 133, 2, 3, 3, 262, 129),
};
} // namespace

VemloFilterModuleBase::VemloFilterModuleBase(QorlEditorInterface* editor, juce::String name, juce::String title,
                                             int moduleId)
    : VemloModuleComponent(editor, std::move(name), std::move(title), moduleId, false),
      controls(*this, editor, VEMLO_YELLOW)
{
}

void VemloFilterModuleBase::setPopupDisplay(bool enabled, juce::Component* host)
{
    controls.setPopupDisplay(enabled, host);
}

void VemloFilterModuleBase::setEnablement(bool enabled)
{
    // Picks rows by their kind. Each knob in the two tables is a modKnob, so a knob row of another
    // kind would not follow the slot's switch.
    controls.setEnablementOf(VemloPanelControl::modKnob, enabled);
}

SimpleFilterModule::SimpleFilterModule(QorlEditorInterface* editor, juce::String name, int moduleId)
    : VemloFilterModuleBase(editor, std::move(name), "Filter", moduleId)
{
    controls.build(singleFilterControls, 0);
}

DualFilterModule::DualFilterModule(QorlEditorInterface* editor, juce::String name, int moduleId)
    : VemloFilterModuleBase(editor, std::move(name), "Dual Filter", moduleId)
{
    controls.build(dualFilterControls, 0);
}
