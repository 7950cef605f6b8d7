/*
 * Paints a cached image unscaled, its alpha channel serving as a stencil for black, and looks the
 * same hovered or pressed.
 */
#include "GUI/Widgets/Qorl_MidiLearnRemoveButton.h"

#include "Common/GUI/Images/Vemlo_ImagesData.h"

MidiLearnRemoveButton::MidiLearnRemoveButton()
    : juce::Button("Remove Button"),
      image(juce::ImageCache::getFromMemory(ImagesData::browserdelete_png, ImagesData::browserdelete_pngSize))
{
}

void MidiLearnRemoveButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setColour(juce::Colours::black);
    g.drawImageAt(image, 0, 0, true);
}
