#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small arrow at the top right of each shape area of the LFO wave selector that opens the
    shape picker: a white menu arrow and no text; hover and press look the same. The selector owns
    it and listens to its clicks. Message thread only. */
class LFOWavetableNameButton : public juce::Button
{
public:
    explicit LFOWavetableNameButton(juce::String name);
    ~LFOWavetableNameButton() override = default;

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Image arrow;

    JUCE_DECLARE_NON_COPYABLE(LFOWavetableNameButton)
};
