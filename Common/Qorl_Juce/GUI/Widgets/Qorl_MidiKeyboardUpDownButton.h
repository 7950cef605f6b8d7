#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class KeyboardComponent;

/** One of the on-screen keyboard's two scroll buttons: a click moves the first key shown by a whole
    octave down (direction -1) or up (+1); the keyboard draws it. Owned by its keyboard as a child.
    Message thread only. */
class QorlMidiKeyboardUpDownButton : public juce::Button
{
public:
    QorlMidiKeyboardUpDownButton(KeyboardComponent* owner, int direction);

    int getDirection() const noexcept { return direction; }

    void clicked() override;
    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    KeyboardComponent* owner;
    int direction;

    JUCE_DECLARE_NON_COPYABLE(QorlMidiKeyboardUpDownButton)
};
