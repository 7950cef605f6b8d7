/*
 * Builds the amplifier's caption and level knob from a constant table and forwards the pop-up
 * setting to them.
 */
#include "Common/GUI/Panels/Voice/Vemlo_VcaModule.h"

#include "Common/GUI/Vemlo_Colors.h"

namespace
{
using namespace panelControl;
using Row = VemloPanelControl;
// Both rows need noFade, because each control fades on its own; flags combine with a bitwise or.
constexpr VemloPanelControl vcaControls[] = {
    label("VCA Level", 116, 16, 98, 12, Row::noFade, 12),
    modKnob("Level", 177, 1, 3, 3, 136, 33, Row::popupAbove | Row::noFade),
};
} // namespace

VemloVcaModule::VemloVcaModule(QorlEditorInterface* editor)
    : VemloModuleComponent(editor, "Vca", "Vca", moduleId, false), controls(*this, editor, VEMLO_YELLOW)
{
    controls.build(vcaControls, 0);
}

void VemloVcaModule::setPopupDisplay(bool enabled, juce::Component* host)
{
    controls.setPopupDisplay(enabled, host);
}
