#pragma once

#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_ParameterBinding.h"
#include "GUI/Widgets/Qorl_TextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** A row or column of joined text buttons of which exactly one is on, bound to one parameter with a
    discrete value: button i of n stands for i / (n - 1). A click selects a button and sends its
    value (JUCE's radio group first reports the old button turning off, so the old value goes first
    and the clicked one last); a change from elsewhere selects the nearest button, and a value past
    the last button changes nothing. A group of one button sends nothing. It shows nothing in MIDI
    learn mode; reading a controller map back is left to a deriving class (updateAssignedCC).
    Message thread only. */
class ExclusiveButtons : public juce::Component, public QorlGUIParameterListener, public juce::Button::Listener
{
public:
    /** Buttons captioned "0", "1", ..., of one size, in radio group `radioGroupId`, placed side by
        side or (with `vertical`) one under another, their touching edges joined. */
    ExclusiveButtons(QorlEditorInterface* editor, int parameterIndex, int buttonCount, int buttonWidth,
                     int buttonHeight, int radioGroupId, bool vertical);
    ~ExclusiveButtons() override;

    /** The caption of button `index` (0..count - 1; other indices are ignored). */
    void setButtonText(int index, juce::String text);

    int getNumButtons() const noexcept { return buttons.size(); }
    QorlTextButton* getButton(int index) const noexcept { return buttons[index]; }
    /** The button that is on, or -1. */
    int getSelectedButton() const;

    void buttonClicked(juce::Button* button) override;

    // QorlGUIParameterListener: the learn operations show nothing.
    void update() override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool) override {}
    void SetAssignedCC(int, int, bool) override {}
    void removeAssignedCC(int, int, bool) override {}

private:
    /** Turns on, silently, the button nearest to `value`; nothing when it maps past the buttons. */
    void select(float value);

    juce::OwnedArray<QorlTextButton> buttons;
    QorlParameterBinding binding;

    JUCE_DECLARE_NON_COPYABLE(ExclusiveButtons)
};
