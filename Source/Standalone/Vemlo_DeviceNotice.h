#pragma once

#include "GUI/Widgets/Qorl_TextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The strip the main window lays over the bottom of its content while no audio device is open: it
    says that the instrument is silent and offers the audio settings. Without it a player whose
    device failed to open would only find out from a log. Owned by the main window, which shows and
    hides it as the device manager reports changes. Message thread only. */
class VemloDeviceNotice : public juce::Component
{
public:
    static constexpr int noticeHeight = 30;
    static const char* const message;

    /** `openSettings` runs when the player clicks the settings button. */
    explicit VemloDeviceNotice(std::function<void()> openSettings);
    ~VemloDeviceNotice() override = default;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    QorlTextButton settingsButton;
};
