/*
 * Paints a clear button from an embedded image obtained through JUCE's shared image cache.
 */
#include "GUI/Widgets/Qorl_DeleteButton.h"

#include "Common/GUI/Images/Vemlo_ImagesData.h"

QorlDeleteButton::QorlDeleteButton(juce::String name)
    : juce::Button(name),
      image(juce::ImageCache::getFromMemory(ImagesData::browserdelete_png, ImagesData::browserdelete_pngSize))
{
}

void QorlDeleteButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setColour(juce::Colours::white.withAlpha(0.12f));
    // The last argument fills the image's alpha channel with the current colour, ignoring its own
    // colours.
    g.drawImageAt(image, 2, 2, true);
}
