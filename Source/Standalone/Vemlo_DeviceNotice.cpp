/*
 * Paints a one-line message with a settings button at its right end. resized places the button,
 * and paint takes the dark patch from the button's bounds. Both use the same width and margin, so
 * the text ends before the button.
 */
#include "Standalone/Vemlo_DeviceNotice.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

const char* const VemloDeviceNotice::message =
    "No audio device is open, so Vemlo makes no sound. Choose one in Options > Audio & Midi Settings.";

namespace
{
constexpr int buttonWidth = 150;
constexpr int margin = 10;
} // namespace

VemloDeviceNotice::VemloDeviceNotice(std::function<void()> openSettings) : settingsButton("Audio & Midi Settings")
{
    settingsButton.onClick = std::move(openSettings);
    settingsButton.setToggleState(true, juce::dontSendNotification); // an on caption reads white
    // Keeps a click from flipping the state set above.
    settingsButton.setClickingTogglesState(false);
    addAndMakeVisible(settingsButton);
    setOpaque(true);
}

void VemloDeviceNotice::paint(juce::Graphics& g)
{
    g.fillAll(VEMLO_YELLOW);
    g.setColour(VEMLO_DARKER_GREY);
    g.fillRect(settingsButton.getBounds().expanded(1, 0).reduced(0, 4));
    g.setFont(QorlLookAndFeel::getDefaultFontManager().GetLabelFont().withHeight(13.0f).boldened());
    g.drawText(message, getLocalBounds().reduced(margin, 0).withTrimmedRight(buttonWidth + margin),
               juce::Justification::centredLeft, true);
}

void VemloDeviceNotice::resized()
{
    // In a strip 700 wide the button spans 540 to 690, and the text in paint stops at 530.
    settingsButton.setBounds(getLocalBounds().removeFromRight(buttonWidth + margin).withTrimmedRight(margin).reduced(0, 4));
}
