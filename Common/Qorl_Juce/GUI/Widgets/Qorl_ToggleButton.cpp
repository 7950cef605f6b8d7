/*
 * Ties a toggle button to one parameter, in both directions. The button listens to itself: a click
 * reaches buttonClicked, which sends 1 or 0, while a value coming in sets the state without
 * notification and therefore sends nothing back. Optional state texts replace the caption
 * according to the value.
 */
#include "GUI/Widgets/Qorl_ToggleButton.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

QorlToggleButton::QorlToggleButton(const juce::String& name, QorlEditorInterface* editor, int parameterIndex)
    : juce::ToggleButton(name), binding(*this, editor, parameterIndex),
      learn(*this, editor, parameterIndex, binding.getParameterInfo()),
      font(QorlLookAndFeel::getDefaultFontManager().GetTextButtonFont())
{
    addListener(this);
    setToggleState(binding.read() == 1.0f, juce::dontSendNotification);
}

QorlToggleButton::QorlToggleButton(const juce::String& name, QorlEditorInterface* editor, int parameterIndex,
                                   juce::String offText, juce::String onText)
    : juce::ToggleButton(name), binding(*this, editor, parameterIndex),
      learn(*this, editor, parameterIndex, binding.getParameterInfo()), stateTexts { offText, onText },
      font(QorlLookAndFeel::getDefaultFontManager().GetTextButtonFont())
{
    addListener(this);
    // Going through show sets the starting caption along with the state.
    show(binding.read() > 0.0f);
}

QorlToggleButton::~QorlToggleButton()
{
    removeListener(this);
}

void QorlToggleButton::show(bool on)
{
    // A notification here would run buttonClicked and send the received value out again.
    setToggleState(on, juce::dontSendNotification);
    if (hasStateTexts())
        setButtonText(stateTexts[on ? 1 : 0]);
}

void QorlToggleButton::buttonClicked(juce::Button*)
{
    // The button has flipped already; the caption changes when the value comes back.
    binding.touched();
    binding.send(getToggleState() ? 1.0f : 0.0f);
}

void QorlToggleButton::update()
{
    setToggleState(binding.read() == 1.0f, juce::dontSendNotification);
}

void QorlToggleButton::SetParameterFromFilter(int, float value, float)
{
    show(value > 0.0f);
    repaint();
}

void QorlToggleButton::resized()
{
    juce::ToggleButton::resized();
    learn.controlResized();
}

void QorlToggleButton::paintButton(juce::Graphics& g, bool, bool isButtonDown)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(VEMLO_GREY);
    g.drawRect(0, 0, w, h, 1);
    const bool on = getToggleState();
    // With state texts the caption itself tells the state, so it stays white; otherwise a darker
    // white marks off.
    g.setColour(hasStateTexts() || on ? juce::Colours::white : juce::Colours::white.darker(1.0f));
    g.setFont(font);
    // The caption moves one pixel right and down while the button is pressed.
    const int shift = isButtonDown ? 1 : 0;
    g.drawFittedText(getButtonText(), shift, shift, w, h, juce::Justification::centred, 10, 1.0f);
}
