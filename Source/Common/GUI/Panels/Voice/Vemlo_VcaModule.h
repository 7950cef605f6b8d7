#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_PanelControls.h"

/** The voice's output amplifier (module 37, slot 20): its level with three modulation sockets.
    The amplifier is always on, so nothing on it fades. Built by its slot. Message thread only. */
class VemloVcaModule : public VemloModuleComponent
{
public:
    static constexpr int moduleId = 37;

    explicit VemloVcaModule(QorlEditorInterface* editor);
    ~VemloVcaModule() override = default;

    void setPopupDisplay(bool enabled, juce::Component* host) override;

    const VemloPanelControls& getControls() const noexcept { return controls; }

private:
    VemloPanelControls controls;
};
