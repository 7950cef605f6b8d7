/*
 * Draws a dimmed menu arrow near the right edge, using an image fetched once at construction from
 * JUCE's shared image cache.
 */
#include "Common/GUI/Panels/Modulation/Vemlo_LFOWavetableNameButton.h"

#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"

LFOWavetableNameButton::LFOWavetableNameButton(juce::String name) : juce::Button(name)
{
    arrow = juce::ImageCache::getFromMemory(ImagesData::menuarrowwhite_png, ImagesData::menuarrowwhite_pngSize);
}

void LFOWavetableNameButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setOpacity(0.7f);
    g.drawImageAt(arrow, getWidth() - 10, 4);
}
