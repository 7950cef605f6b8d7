#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_PanelControls.h"

/** The voice's feedback path (module 38, slot 6): its tuning in whole semitones from -24 to 24 and
    its level, each with modulation sockets. No output socket. Built by its slot. Message thread
    only. */
class VemloFeedbackModule : public VemloModuleComponent
{
public:
    static constexpr int moduleId = 38;

    explicit VemloFeedbackModule(QorlEditorInterface* editor);
    ~VemloFeedbackModule() override = default;

    void setPopupDisplay(bool enabled, juce::Component* host) override;

    const VemloPanelControls& getControls() const noexcept { return controls; }

private:
    VemloPanelControls controls;
};
