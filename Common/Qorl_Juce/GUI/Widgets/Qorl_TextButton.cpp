#include "GUI/Widgets/Qorl_TextButton.h"

#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

QorlTextButton::QorlTextButton(juce::String name)
    : juce::TextButton(name), font(QorlLookAndFeel::getDefaultFontManager().GetTextButtonFont().boldened())
{
    font.setHeight(9.0f);
    // The framework's caption colours are black, which the instrument's dark faces would swallow.
    setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    setColour(juce::TextButton::textColourOffId, juce::Colours::white.darker(1.0f));
}
