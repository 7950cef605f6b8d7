#include "GUI/Widgets/Qorl_MidiKeyboardUpDownButton.h"

#include "GUI/Widgets/Qorl_KeyboardComponent.h"

QorlMidiKeyboardUpDownButton::QorlMidiKeyboardUpDownButton(KeyboardComponent* keyboard, int buttonDirection)
    : juce::Button({}), owner(keyboard), direction(buttonDirection)
{
    setOpaque(true);
}

void QorlMidiKeyboardUpDownButton::clicked()
{
    // Whole octaves: down to the C at or below the key before the first one shown, up to the next C.
    const int first = owner->getLowestVisibleKey();
    owner->setLowestVisibleKey(direction < 0 ? 12 * ((first - 1) / 12) : 12 * (first / 12 + 1));
}

void QorlMidiKeyboardUpDownButton::paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    owner->drawUpDownButton(g, getWidth(), getHeight(), isMouseOverButton, isButtonDown, direction > 0);
}
