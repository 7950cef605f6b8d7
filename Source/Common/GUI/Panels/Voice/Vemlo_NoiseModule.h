#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_PanelControls.h"

#include <memory>

/** The noise source's panel (module 52, slot 5): its filter frequency with three modulation
    sockets, its filter type (low or high pass) and its output socket. Built by its slot. Message
    thread only. */
class VemloNoiseModule : public VemloModuleComponent
{
public:
    static constexpr int moduleId = 52;

    explicit VemloNoiseModule(QorlEditorInterface* editor);
    ~VemloNoiseModule() override;

    void setPopupDisplay(bool enabled, juce::Component* host) override;

    const VemloPanelControls& getControls() const noexcept { return controls; }

private:
    VemloPanelControls controls;
    std::unique_ptr<ConnectionSource> output;
};
