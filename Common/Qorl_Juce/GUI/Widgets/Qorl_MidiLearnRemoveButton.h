#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The 7 x 7 cross in a MIDI-learn overlay's top-left corner that removes the parameter's
    controller assignment. Drawn as a black mask; its one listener is the overlay that owns it.
    Message thread only. */
class MidiLearnRemoveButton : public juce::Button
{
public:
    MidiLearnRemoveButton();
    ~MidiLearnRemoveButton() override = default;

protected:
    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Image image;
};
