/*
 * Builds a strip of radio buttons and converts between the index of the lit one and a normalised
 * parameter value. A click goes out through buttonClicked and the binding. Values coming in
 * through update or SetParameterFromFilter meet in select, which switches buttons silently so that
 * nothing is sent back.
 */
#include "GUI/Widgets/Qorl_ExclusiveButtons.h"

#include "Common/GUI/Vemlo_Colors.h"

#include <cmath>

ExclusiveButtons::ExclusiveButtons(QorlEditorInterface* editor, int parameterIndex, int buttonCount, int buttonWidth,
                                   int buttonHeight, int radioGroupId, bool vertical)
    : binding(*this, editor, parameterIndex)
{
    for (int i = 0; i < buttonCount; ++i)
    {
        auto* button = new QorlTextButton(juce::String(i));
        addAndMakeVisible(button);
        button->setClickingTogglesState(true);
        // A radio group spans the siblings under one parent, so the button joins it after
        // addAndMakeVisible.
        button->setRadioGroupId(radioGroupId, juce::sendNotification);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(16, 16, 16));
        button->setColour(juce::TextButton::buttonOnColourId, VEMLO_GREY);
        const bool first = i == 0, last = i == buttonCount - 1;
        if (vertical)
        {
            button->setBounds(0, i * buttonHeight, buttonWidth, buttonHeight);
            button->setConnectedEdges((first ? 0 : juce::Button::ConnectedOnTop) |
                                      (last ? 0 : juce::Button::ConnectedOnBottom));
        }
        else
        {
            button->setBounds(i * buttonWidth, 0, buttonWidth, buttonHeight);
            button->setConnectedEdges((first ? 0 : juce::Button::ConnectedOnLeft) |
                                      (last ? 0 : juce::Button::ConnectedOnRight));
        }
        button->addListener(this);
        buttons.add(button);
    }
}

ExclusiveButtons::~ExclusiveButtons()
{
    for (auto* button : buttons)
        button->removeListener(this);
}

void ExclusiveButtons::setButtonText(int index, juce::String text)
{
    // OwnedArray returns null for an index out of range.
    if (auto* button = buttons[index])
        button->setButtonText(text);
}

int ExclusiveButtons::getSelectedButton() const
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->getToggleState())
            return i;
    return -1;
}

void ExclusiveButtons::buttonClicked(juce::Button* button)
{
    const int n = buttons.size();
    // A single button would make the divisor n - 1 zero.
    if (n < 2)
        return;
    const int i = buttons.indexOf(static_cast<QorlTextButton*>(button));
    // With three buttons, index 1 gives 1 / 2 = 0.5.
    binding.send(i < 0 ? 0.0f : (float)i / (float)(n - 1));
}

void ExclusiveButtons::select(float value)
{
    const int n = buttons.size();
    // With four buttons 0.5 gives 1.5, which rounds to 2; with three, 0.25 gives 0.5, which rounds
    // to 0.
    const int k = (int)std::nearbyint((float)(n - 1) * value); // ties to even
    if (k >= 0 && k < n)
        buttons[k]->setToggleState(true, juce::dontSendNotification);
}

void ExclusiveButtons::update()
{
    select(binding.read());
}

void ExclusiveButtons::SetParameterFromFilter(int, float value, float)
{
    select(value);
}
