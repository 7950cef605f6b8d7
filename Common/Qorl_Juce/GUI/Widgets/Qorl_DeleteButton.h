#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small cross a field shows to clear its text: the 7 x 7 embedded mask image drawn at (2, 2)
    in faint white, the same in every state. Owned by its field; message thread only. */
class QorlDeleteButton : public juce::Button
{
public:
    explicit QorlDeleteButton(juce::String name);
    ~QorlDeleteButton() override = default;

protected:
    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Image image;
};
