/*
 * Paints a tag toggle from its state, back to front: a grey fill only when on, then the outline,
 * then the component name as its text. Toggling and click delivery stay with juce::ToggleButton.
 * Hovering brightens outline and text, and pressing moves the text one pixel right and down.
 */
#include "Common/GUI/Pages/Vemlo_FilterSelectorButton.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

FilterSelectorButton::FilterSelectorButton(VemloFilterColumn* owner, const juce::String& tag)
    : juce::ToggleButton(tag), column(owner)
{
    setName(tag);
    setToggleState(false, juce::dontSendNotification);
}

juce::Font FilterSelectorButton::getFont()
{
    // This is a copy, so the new height leaves the shared font manager's font alone. fontHeight is
    // read at every paint and needs a repaint to show.
    juce::Font font = QorlLookAndFeel::getDefaultFontManager().GetTextButtonFont();
    font.setHeight(fontHeight);
    return font;
}

void FilterSelectorButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isDown)
{
    const int w = getWidth(), h = getHeight();
    const bool on = getToggleState();
    if (on)
    {
        g.setColour(juce::Colour(56, 56, 56));
        g.fillRoundedRectangle(0.0f, 0.0f, (float)w, (float)h, 4.0f);
    }

    juce::Path outline;
    outline.addRoundedRectangle(0.0f, 0.0f, (float)w, (float)h, 3.0f);
    outline.applyTransform(outline.getTransformToScaleToFit(0.0f, 0.0f, (float)w, (float)h, true));
    g.setColour(juce::Colours::white.withAlpha(isMouseOver ? 0.32f : 0.12f));
    g.strokePath(outline, juce::PathStrokeType(1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    g.setFont(getFont());
    const juce::Colour text = on ? VEMLO_YELLOW : juce::Colours::white;
    g.setColour(isMouseOver ? text : text.withAlpha(0.9f));
    const int shift = isDown ? 1 : 0;
    g.drawText(getName(), 5 + shift, shift, w - 6, h, juce::Justification::centredLeft, false);
}
