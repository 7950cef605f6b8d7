/*
 * Draws a caption from state that juce::Label already holds: the constructor and setters write the
 * font and text colour there, and paint() reads them back. The alpha is worked out from the
 * opacity at each paint and not stored, so a fade never alters the colour that was set.
 */
#include "Common/GUI/Widgets/Vemlo_Label.h"

#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

namespace
{
juce::Font labelFont(float height)
{
    juce::Font font = QorlLookAndFeel::getDefaultFontManager().GetLabelFont();
    font.setHeight(height);
    return font;
}
} // namespace

VemloLabel::VemloLabel(const juce::String& componentName, const juce::String& text, juce::Justification justification,
                       float fontHeight)
    : juce::Label(componentName, text)
{
    setColour(juce::Label::textColourId, juce::Colours::white.darker(0.5f));
    setFont(labelFont(fontHeight));
    setJustificationType(justification);
    setEditable(false);
}

void VemloLabel::setTextColour(juce::Colour colour, bool fixed)
{
    fixedColour = fixed;
    setColour(juce::Label::textColourId, colour);
}

void VemloLabel::setFontHeight(float height)
{
    // This starts again from the role font, so boldness given by setBold() does not carry over;
    // set the height first, then the weight.
    setFont(labelFont(height));
}

void VemloLabel::setBold(bool bold)
{
    juce::Font font = getFont();
    font.setBold(bold);
    setFont(font);
}

juce::Colour VemloLabel::getDrawnColour() const
{
    const juce::Colour colour = findColour(juce::Label::textColourId);
    if (fixedColour)
        return colour;
    // Opacity 0 gives alpha 0.1 and opacity 1 gives 0.5. withAlpha replaces the alpha of the set
    // colour instead of scaling it.
    return colour.withAlpha(static_cast<float>(0.1 + 0.4 * static_cast<double>(opacity)));
}

void VemloLabel::paint(juce::Graphics& g)
{
    const juce::Font font = getFont();
    g.setColour(getDrawnColour());
    g.setFont(font);
    // One line for each whole font height that fits, but at least one: height 30 with a font of 12
    // allows two.
    const int lines = juce::jmax(1, static_cast<int>(static_cast<float>(getHeight()) / font.getHeight()));
    g.drawFittedText(getText(), 3, 1, getWidth() - 6, getHeight() - 2, getJustificationType(), lines, 0.7f);
}
