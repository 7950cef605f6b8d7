/*
 * Paints the module panels' push buttons in white whose strength follows the panel's fade. The two
 * word buttons share one helper that tints a mask image; the arrow button layers a raised skin,
 * its name and an arrow. Images and font are loaded once at construction and reused by each
 * repaint.
 */
#include "GUI/Widgets/Qorl_PanelButtons.h"

#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

namespace
{
void paintImageButton(juce::Graphics& g, const juce::Image& image, float opacity, bool over)
{
    g.setColour(juce::Colours::white.withAlpha(QorlButtonDrawing::imageButtonAlpha(opacity, over)));
    QorlButtonDrawing::drawMask(g, image, 0, 0);
}
} // namespace

QorlRandomButton::QorlRandomButton(juce::String name)
    : juce::Button(name), image(QorlButtonDrawing::load(ImagesData::randomw_png, ImagesData::randomw_pngSize))
{
}

void QorlRandomButton::paintButton(juce::Graphics& g, bool isMouseOverButton, bool)
{
    paintImageButton(g, image, opacity, isMouseOverButton);
}

QorlResetButton::QorlResetButton(juce::String name)
    : juce::Button(name), image(QorlButtonDrawing::load(ImagesData::reset_png, ImagesData::reset_pngSize))
{
}

void QorlResetButton::paintButton(juce::Graphics& g, bool isMouseOverButton, bool)
{
    paintImageButton(g, image, opacity, isMouseOverButton);
}

Qorl3DArrowButton::Qorl3DArrowButton(juce::String name, juce::Justification)
    : juce::TextButton(name, {}),
      arrow(QorlButtonDrawing::load(ImagesData::menuarrowwhite_png, ImagesData::menuarrowwhite_pngSize)),
      font(QorlLookAndFeel::getDefaultFontManager().GetTextButtonFont())
{
    // The font member is the button's own copy, so the new height leaves the font manager's font
    // as it was.
    font.setHeight(9.0f);
}

void Qorl3DArrowButton::paintButton(juce::Graphics& g, bool, bool)
{
    skin.paint(g, *this, opacity);
    const int w = getWidth(), h = getHeight(), a = arrow.getWidth();
    g.setFont(font);
    g.setColour(juce::Colours::white.withAlpha(0.4f * opacity + 0.3f));
    // The text ends one pixel before the arrow: with w = 60 and a = 7 it covers x 4 to 47 and the
    // arrow starts at 49.
    g.drawText(getButtonText(), 4, 1, w - 9 - a, h - 2, juce::Justification::centredLeft, false);
    QorlButtonDrawing::drawMask(g, arrow, w - 4 - a, 6);
}
