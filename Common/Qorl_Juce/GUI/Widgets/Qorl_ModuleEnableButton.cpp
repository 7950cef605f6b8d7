#include "GUI/Widgets/Qorl_ModuleEnableButton.h"

#include "Common/GUI/Images/Vemlo_PanelImagesData.h"

ModuleEnableButton::ModuleEnableButton(juce::String name)
    : juce::ToggleButton(name),
      image(juce::ImageCache::getFromMemory(ImagesData::moduleswitch_png, ImagesData::moduleswitch_pngSize))
{
    setName(name);
}

float ModuleEnableButton::getDrawnAlpha() const
{
    const bool over = isMouseOver(false);
    if (getToggleState())
        return over ? 1.0f : 0.8f;
    return over ? 0.4f : 0.2f;
}

void ModuleEnableButton::paintButton(juce::Graphics& g, bool, bool)
{
    // The live hover state, not the flags: the switch brightens as soon as the pointer is on it.
    g.setColour(juce::Colours::white.withAlpha(getDrawnAlpha()));
    const bool silhouette = !getToggleState();
    g.drawImage(image, 0, 0, image.getWidth(), image.getHeight(), 0, 0, image.getWidth(), image.getHeight(),
                silhouette);
}
