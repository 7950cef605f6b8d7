#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The header's word-mark as a plain button (the tool bar opens the credits window on a click): the
    image `headerlogo` at its natural size at (0, 0), the same in every state. It keeps the image's
    size (101 x 24) whatever bounds its owner gives it. Message thread only. */
class VemloLogoButton : public juce::Button
{
public:
    explicit VemloLogoButton(const juce::String& name);
    ~VemloLogoButton() override = default;

    void resized() override;
    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE(VemloLogoButton)
};
