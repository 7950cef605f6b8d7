#include "Common/GUI/Widgets/Vemlo_LogoButton.h"

#include "Common/GUI/Images/Vemlo_PanelImagesData.h"

VemloLogoButton::VemloLogoButton(const juce::String& name)
    : juce::Button(name),
      image(juce::ImageCache::getFromMemory(ImagesData::headerlogo_png, ImagesData::headerlogo_pngSize))
{
}

void VemloLogoButton::resized()
{
    // setSize calls resized again only when the size changes, which it then no longer does.
    setSize(image.getWidth(), image.getHeight());
}

void VemloLogoButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setOpacity(1.0f);
    g.drawImageAt(image, 0, 0);
}
