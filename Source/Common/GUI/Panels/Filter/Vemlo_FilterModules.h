#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_PanelControls.h"

/** The two panels of the voice filter's slot, which differ only in their controls: the filter's
    response at the top, its knobs with modulation sockets, captions and type boxes below. Every
    control fades with the slot, but switching the slot off greys out only the knobs. The panels
    hold no parameter state: every control follows its own parameter. Built by the filter slot.
    Message thread only. */
class VemloFilterModuleBase : public VemloModuleComponent
{
public:
    ~VemloFilterModuleBase() override = default;

    void setPopupDisplay(bool enabled, juce::Component* host) override;
    /** The knobs' enablement, and nothing else: the display, captions and boxes keep theirs. */
    void setEnablement(bool enabled) override;

    const VemloPanelControls& getControls() const noexcept { return controls; }

protected:
    VemloFilterModuleBase(QorlEditorInterface* editor, juce::String name, juce::String title, int moduleId);

    VemloPanelControls controls;
};

/** The single filter (module 25): frequency, resonance and type, parameters 127 to 129. */
class SimpleFilterModule : public VemloFilterModuleBase
{
public:
    SimpleFilterModule(QorlEditorInterface* editor, juce::String name, int moduleId);
};

/** The dual filter (module 26): two filters' frequency, resonance and type, parameters 130 to 135,
    in series or in parallel (546). */
class DualFilterModule : public VemloFilterModuleBase
{
public:
    DualFilterModule(QorlEditorInterface* editor, juce::String name, int moduleId);
};
