/*
 * Draws outlined buttons that differ only in their layout data. The base class does all loading
 * and painting, while each derived constructor just supplies an image, two positions, a font
 * height and a caption. The layout keeps the image and caption as plain pointers, so what they
 * point to must outlive the button; the embedded arrays and string literals used here do.
 */
#include "GUI/Widgets/Qorl_BrowserButtons.h"

#include "Common/GUI/Images/Vemlo_ImagesData.h"
#include "Common/GUI/Images/Vemlo_PanelImagesData.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "GUI/Widgets/Qorl_ButtonDrawing.h"

QorlBrowserButton::QorlBrowserButton(juce::String name, const Layout& buttonLayout)
    : juce::TextButton(name, {}), fontHeight(buttonLayout.fontHeight), layout(buttonLayout),
      font(QorlLookAndFeel::getDefaultFontManager().GetTextButtonFont()),
      icon(QorlButtonDrawing::load(buttonLayout.iconName, buttonLayout.iconSize))
{
    font.setHeight(fontHeight);
}

void QorlBrowserButton::paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown)
{
    // A press moves icon and caption by one pixel, while the outline stays in place.
    const int w = getWidth(), h = getHeight(), shift = isButtonDown ? 1 : 0;
    g.setColour(juce::Colours::white.withAlpha(isMouseOverButton ? 0.32f : 0.12f));
    QorlButtonDrawing::strokeOutline(g, w, h);

    // Being disabled overrides the hover colour here, but not in the outline above. The colour set
    // here serves both the icon, drawn as a mask, and the caption.
    if (!isEnabled())
        g.setColour(juce::Colours::white.withAlpha(0.3f));
    else
        g.setColour(isMouseOverButton ? juce::Colours::white : juce::Colours::white.withAlpha(0.9f));
    QorlButtonDrawing::drawMask(g, icon, layout.icon.x + shift, layout.icon.y + shift);
    g.setFont(font);
    // The box keeps the full button size but starts at the text origin, so an origin y of 1 sets
    // the caption one pixel below the middle.
    g.drawText(layout.caption, layout.textOrigin.x + shift, layout.textOrigin.y + shift, w, h,
               juce::Justification::centredLeft, false);
}

QorlBrowserAddButton::QorlBrowserAddButton(juce::String name)
    : QorlBrowserButton(
          name, { ImagesData::browseradd_png, ImagesData::browseradd_pngSize, { 6, 6 }, { 18, 1 }, 10.0f, "Add Bank" })
{
}

QorlBrowserDelButton::QorlBrowserDelButton(juce::String name)
    : QorlBrowserButton(name, { ImagesData::browserdelete_png,
                                ImagesData::browserdelete_pngSize,
                                { 6, 7 },
                                { 18, 1 },
                                11.0f,
                                "Delete Bank" })
{
}

QorlBrowserDelPresetButton::QorlBrowserDelPresetButton(juce::String name)
    : QorlBrowserButton(name, { ImagesData::browserdelete_png,
                                ImagesData::browserdelete_pngSize,
                                { 6, 7 },
                                { 17, 1 },
                                11.0f,
                                "Delete Preset" })
{
}
