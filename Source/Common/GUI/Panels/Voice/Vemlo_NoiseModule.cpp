/*
 * Makes the noise panel's controls from a constant table through the shared control builder, then
 * adds an output socket by hand and hands its address to the base module.
 */
#include "Common/GUI/Panels/Voice/Vemlo_NoiseModule.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/Widgets/Qorl_ConnectionSource.h"

namespace
{
using namespace panelControl;
// In the order they fade: the knob, its caption, the filter type.
constexpr VemloPanelControl noiseControls[] = {
    modKnob("Frequency", 354, 0, 3, 3, 125, 33),
    label("Frequency", 105, 18, 98, 10),
    comboBox("Filter type", 353, 39, 39, 50, "Low|High"),
};
} // namespace

VemloNoiseModule::VemloNoiseModule(QorlEditorInterface* editor)
    : VemloModuleComponent(editor, "Noise", "Noise", moduleId, false), controls(*this, editor, VEMLO_YELLOW)
{
    controls.build(noiseControls, 0);
    output = std::make_unique<ConnectionSource>(editor, moduleIdentifier, 0);
    output->setBounds(273, 45, 24, 24);
    addAndMakeVisible(*output);
    connectionSource = output.get();
}

VemloNoiseModule::~VemloNoiseModule()
{
    // Members are destroyed before the base class, so the base's pointer is cleared first;
    // otherwise it would briefly refer to a deleted socket.
    connectionSource = nullptr;
}

void VemloNoiseModule::setPopupDisplay(bool enabled, juce::Component* host)
{
    controls.setPopupDisplay(enabled, host);
}
