/*
 * Draws a text and an optional arrow with one shared alpha, placing both by the alignment the
 * owner has set. The font is prepared once in the constructor and also serves to measure the text
 * when the arrow has to follow it.
 */
#include "Common/GUI/Widgets/Vemlo_TextArrowButton.h"

#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

TextArrowButton::TextArrowButton(juce::String name)
    : juce::Button(name), font(QorlLookAndFeel::getDefaultFontManager().GetLabelFont()),
      arrow(juce::ImageCache::getFromMemory(ImagesData::menuarrowwhite_png, ImagesData::menuarrowwhite_pngSize))
{
    font.setHeight(11.0f);
    font.setHorizontalScale(1.15f);
}

void TextArrowButton::paintButton(juce::Graphics& g, bool, bool)
{
    // Hover comes from the live mouse state, so a menu that opened from a click does not leave it lit.
    const float alpha = 0.6f * opacity + (isMouseOver() ? 0.4f : 0.2f);
    // At opacity 1 this is 0.8, or 1.0 under the mouse. The arrow fades too, because images are
    // drawn with the opacity of the current colour.
    g.setColour(juce::Colours::white.withAlpha(alpha));
    g.setFont(font);
    const int w = getWidth(), h = getHeight();
    switch (alignment)
    {
    case centred:
        g.drawText(text, 0, 2, w, h, juce::Justification::centred, false);
        break;
    case right:
        // The 13 pixels on the right stay free even without an arrow, so the text does not move
        // when showArrow changes.
        g.drawText(text, 0, 2, w - 13, h, juce::Justification::centredRight, false);
        if (showArrow)
            g.drawImageAt(arrow, w - 7, 8);
        break;
    case left:
        g.drawText(text, 0, 0, w - 13, h, juce::Justification::centredLeft, false);
        // The arrow follows the end of the text: a text 40 pixels wide puts it at x = 45.
        if (showArrow)
            g.drawImageAt(arrow, font.getStringWidth(text) + 5, 8);
        break;
    default:
        break;
    }
}
