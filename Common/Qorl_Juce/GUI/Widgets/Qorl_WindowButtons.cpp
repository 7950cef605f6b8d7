#include "GUI/Widgets/Qorl_WindowButtons.h"

#include "Common/GUI/Images/Vemlo_ImagesData.h"

// All three answer to "Close": the name a document window gives its title-bar buttons is not
// what it tells them apart by (it keeps one pointer per kind).
QorlCloseWindowButton::QorlCloseWindowButton()
    : juce::Button("Close"),
      image(juce::ImageCache::getFromMemory(ImagesData::vemloclose_png, ImagesData::vemloclose_pngSize))
{
}

QorlMaximiseWindowButton::QorlMaximiseWindowButton()
    : juce::Button("Close"),
      image(juce::ImageCache::getFromMemory(ImagesData::vemlomaximise_png, ImagesData::vemlomaximise_pngSize))
{
}

QorlMinimiseWindowButton::QorlMinimiseWindowButton()
    : juce::Button("Close"),
      image(juce::ImageCache::getFromMemory(ImagesData::vemlominimise_png, ImagesData::vemlominimise_pngSize))
{
}

void paintWindowButtonImage(juce::Graphics& g, const juce::Button& button, const juce::Image& image,
                            bool isMouseOverButton)
{
    g.setColour(juce::Colours::white.darker(isMouseOverButton ? 0.5f : 1.0f));
    // Integer halves: a button smaller than its image shows the image's middle, clipped.
    g.drawImageAt(image, (button.getWidth() - image.getWidth()) / 2, (button.getHeight() - image.getHeight()) / 2,
                  true);
}
