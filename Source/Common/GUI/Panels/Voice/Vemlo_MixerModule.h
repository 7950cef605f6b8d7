#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_PanelControls.h"
#include "Presets/Qorl_SlotListener.h"

class VemloLabel;
class VemloModKnob;

/** The voice mixer (module 15, slot 7): one level knob, with two modulation sockets, per sound
    source: oscillators 1 to 4, the noise and the feedback, channels 0 to 5 fed by slots 1 to 6.
    A channel's knob is greyed out while its source slot is off (it follows every slot report of
    the preset manager, from the state at construction on) and, through the module grid, fades with
    that slot: the slot drives channel c through setOpacity(c, ...) and repaintComponent(c, ...).

    Registered with the preset manager as a slot listener for its whole life; the editor and its
    preset manager outlive it. Built by its slot. Message thread only. */
class VemloMixerModule : public VemloModuleComponent, public SlotListener
{
public:
    static constexpr int moduleId = 15;
    static constexpr int numChannels = 6;
    /** The slot that feeds channel 0; channel c is fed by slot firstSourceSlot + c. */
    static constexpr int firstSourceSlot = 1;

    explicit VemloMixerModule(QorlEditorInterface* editor);
    ~VemloMixerModule() override;

    void setPopupDisplay(bool enabled, juce::Component* host) override;
    /** Channel `channel`'s knob and caption take `opacity` and repaint. */
    void repaintComponent(int channel, float opacity) override;
    /** Channel `channel`'s knob and caption take `opacity`; other channels are ignored. */
    void setOpacity(int channel, float opacity) override;
    using VemloModuleComponent::setOpacity;
    /** A report for slots 1 to 6 sets the enablement of their channel's knob; others are ignored. */
    void SlotStateChanged(int slot, int selectedModule, bool enabled) override;

    VemloModKnob& getChannelKnob(int channel) const;
    VemloLabel& getChannelLabel(int channel) const;

private:
    VemloPanelControls controls;
};
