/*
 * Builds six mixer channels, each a caption and a modulation knob, and keeps each knob's
 * enablement in step with the source slot that feeds the channel. The constructor registers the
 * module as a slot listener and reads the present slot states; after that SlotStateChanged()
 * follows the changes until the destructor unregisters. Opacity is set per channel from outside,
 * since no row joins this panel's fading list.
 */
#include "Common/GUI/Panels/Voice/Vemlo_MixerModule.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "Common/GUI/Widgets/Vemlo_ModKnob.h"
#include "Editor/Qorl_EditorInterface.h"
#include "Presets/Qorl_PresetManagerInterface.h"

#include <iterator>

namespace
{
using namespace panelControl;
using Row = VemloPanelControl;
// Channel c's caption is row c, its knob row numChannels + c. The channels fade with their source
// slots, not with the mixer's.
constexpr int knobFlags = Row::popupLevel | Row::noFade;
constexpr VemloPanelControl mixerControls[] = {
    label("Osc 1", 4, 23, 53, 10, Row::noFade),
    label("Osc 2", 58, 23, 53, 10, Row::noFade),
    label("Osc 3", 112, 23, 53, 10, Row::noFade),
    label("Osc 4", 166, 23, 53, 10, Row::noFade),
    label("Noise", 220, 23, 53, 10, Row::noFade),
    label("Feedback", 264, 23, 73, 10, Row::noFade),
    modKnob("osc1", 80, 6, 2, 2, 4, 38, knobFlags),
    modKnob("osc2", 81, 7, 2, 2, 58, 38, knobFlags),
    modKnob("osc3", 82, 8, 2, 2, 112, 38, knobFlags),
    modKnob("osc4", 83, 9, 2, 2, 166, 38, knobFlags),
    modKnob("noise", 84, 10, 2, 2, 220, 38, knobFlags),
    modKnob("Feedback", 85, 11, 2, 2, 274, 38, knobFlags),
};
// Channel lookup depends on this layout: with six channels, rows 0 to 5 are captions and 6 to 11
// knobs.
static_assert(std::size(mixerControls) == 2 * VemloMixerModule::numChannels);

// Null when there is no editor; the constructor and destructor then both skip the listener.
QorlPresetManagerInterface* presetsOf(QorlEditorInterface* editor)
{
    return editor != nullptr ? editor->GetPresetManagerInterface() : nullptr;
}
} // namespace

VemloMixerModule::VemloMixerModule(QorlEditorInterface* editor)
    : VemloModuleComponent(editor, "Mixer", "Mixer", moduleId, false), controls(*this, editor, VEMLO_YELLOW)
{
    controls.build(mixerControls, 0);
    if (auto* presets = presetsOf(editor))
    {
        presets->addSlotListener(this);
        // Notifications report changes, so the state each slot already has must be fetched once
        // here.
        for (int channel = 0; channel < numChannels; ++channel)
            getChannelKnob(channel).setEnablement(presets->getSlotEnablement(firstSourceSlot + channel));
    }
}

VemloMixerModule::~VemloMixerModule()
{
    // Runs while controls still exists, so no notification can reach knobs that have been
    // destroyed.
    if (auto* presets = presetsOf(editor))
        presets->removeSlotListener(this);
}

VemloModKnob& VemloMixerModule::getChannelKnob(int channel) const
{
    // Clamped, so the reference is valid for any channel: 9 becomes 5 and gives row 11, -1 becomes
    // 0 and gives row 6.
    return *controls.get<VemloModKnob>(numChannels + juce::jlimit(0, numChannels - 1, channel));
}

VemloLabel& VemloMixerModule::getChannelLabel(int channel) const
{
    return *controls.get<VemloLabel>(juce::jlimit(0, numChannels - 1, channel));
}

void VemloMixerModule::setPopupDisplay(bool enabled, juce::Component* host)
{
    controls.setPopupDisplay(enabled, host);
}

void VemloMixerModule::setOpacity(int channel, float opacity)
{
    // Checked here because the getters clamp: without it, channel 7 would change the opacity of
    // channel 5.
    if (!juce::isPositiveAndBelow(channel, numChannels))
        return;
    getChannelKnob(channel).setOpacity(opacity);
    getChannelLabel(channel).setOpacity(opacity);
}

void VemloMixerModule::repaintComponent(int channel, float opacity)
{
    if (!juce::isPositiveAndBelow(channel, numChannels))
        return;
    setOpacity(channel, opacity);
    getChannelKnob(channel).knob->repaint();
    getChannelLabel(channel).repaint();
}

void VemloMixerModule::SlotStateChanged(int slot, int, bool enabled)
{
    // Slots outside the six sources land below 0 or above 5 and are ignored.
    const int channel = slot - firstSourceSlot;
    if (!juce::isPositiveAndBelow(channel, numChannels))
        return;
    auto& knob = getChannelKnob(channel);
    // Only the knob follows the slot; the caption keeps its look.
    knob.setEnablement(enabled);
    knob.knob->repaint();
}
