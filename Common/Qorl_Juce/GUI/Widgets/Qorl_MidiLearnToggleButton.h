#pragma once

#include "GUI/Widgets/Qorl_MidiLearnRemoveButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QorlEditorInterface;

/** The MIDI-learn overlay a learnable control lays over itself while learn mode is on: a yellow
    tint, the assigned controller ("CC74") and an optional short label, and in its top-left corner,
    while a controller is assigned, a button that removes the assignment.

    A click makes this overlay the one whose parameter the next incoming controller is learned for
    (the editor deselects the one that waited before); while waiting it pulses. The overlay only
    starts the player's actions: the MIDI processor makes and removes assignments, and the result
    comes back through the host control (setCCNumber). The toggle state is the waiting state.

    Owned by its host control as a child; the editor keeps the waiting one through a safe pointer,
    so deleting a waiting overlay needs no notice. Message thread only. */
class MidiLearnToggleButton : public juce::Button, public juce::Button::Listener, public juce::Timer
{
public:
    /** `ccNumber` 0..127, or -1 for none; `label` may be empty. The host sets the bounds and adds it. */
    MidiLearnToggleButton(QorlEditorInterface* editor, int parameterIndex, int ccNumber, juce::String label);
    ~MidiLearnToggleButton() override;

    /** Leaves the waiting state without notification and stops the pulse; the pulse keeps its phase. */
    void deselect();
    /** Stores `cc` (-1 for none), adds or removes the remove button to match, repaints if asked. */
    void setCCNumber(int cc, bool repaint);
    void setFontHeight(float height) { font.setHeight(height); }

    int getCCNumber() const noexcept { return ccNumber; }
    int getParameterIndex() const noexcept { return parameterIndex; }
    float getPulseAlpha() const noexcept { return pulseAlpha; }
    /** The remove button while a controller is assigned, else null. */
    MidiLearnRemoveButton* getRemoveButton() const noexcept { return removeButton.get(); }
    /** The tint drawn now: pulsing while waiting, 0.5 while idle. */
    float getTintAlpha() const noexcept { return getToggleState() ? pulseAlpha : 0.5f; }

    /** A click on the overlay starts waiting; a click on the remove button asks the MIDI processor
        to remove the assignment. */
    void buttonClicked(juce::Button* button) override;
    /** One pulse step (every 100 ms while waiting). */
    void timerCallback() override;

protected:
    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    void createRemoveButton();

    std::unique_ptr<MidiLearnRemoveButton> removeButton;
    QorlEditorInterface* editor;
    int parameterIndex;
    int ccNumber;
    float pulseAlpha = 0.1f;
    bool pulseRising = true;
    juce::Font font;
    juce::String label;

    JUCE_DECLARE_NON_COPYABLE(MidiLearnToggleButton)
};
