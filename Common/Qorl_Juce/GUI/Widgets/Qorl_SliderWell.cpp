/*
 * Paints the well in layers, each over the one before, so the order of the calls decides what
 * stays visible.
 */
#include "GUI/Widgets/Qorl_SliderWell.h"

#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"

QorlSliderWell::QorlSliderWell()
    : shadow(juce::ImageCache::getFromMemory(ImagesData::displaysinnershadow_png,
                                             ImagesData::displaysinnershadow_pngSize))
{
}

void QorlSliderWell::paint(juce::Graphics& g, int w, int h) const
{
    g.setColour(juce::Colour(9, 9, 9));
    g.drawRect(0, 0, w, h, 1);
    g.setColour(juce::Colour(17, 17, 17));
    // The frame has covered the corner pixels already, so they are painted over afterwards.
    for (const auto& corner : { juce::Point<int>(0, 0), { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
        g.fillRect(corner.x, corner.y, 1, 1);
    g.setColour(VEMLO_DISPLAY_BACKGROUND);
    g.fillRect(1, 1, w - 2, h - 2);
    if (shadow.isValid())
    {
        g.setColour(juce::Colours::black.withAlpha(0.2f));
        // The final argument fills the image's alpha shape with the current colour, here black at
        // 0.2, instead of drawing its own colours.
        g.drawImage(shadow, 0, 0, w - 1, h, 0, 0, juce::jmin(w, shadow.getWidth()), juce::jmin(h, shadow.getHeight()),
                    true);
    }
}
