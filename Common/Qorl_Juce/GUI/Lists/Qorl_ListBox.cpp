/*
 * Draws a faint white frame from four corner images and four one-pixel edges, leaving the inside
 * unfilled. The images come from JUCE's ImageCache, so several boxes can share them.
 */
#include "GUI/Lists/Qorl_ListBox.h"

#include "Common/GUI/Images/Vemlo_DisplayImagesData.h"

QorlListBox::QorlListBox(const juce::String& name, juce::ListBoxModel* model)
    : juce::ListBox(name, model), cornerImages {
          juce::ImageCache::getFromMemory(ImagesData::headermenutopleft_png, ImagesData::headermenutopleft_pngSize),
          juce::ImageCache::getFromMemory(ImagesData::headermenutopright_png, ImagesData::headermenutopright_pngSize),
          juce::ImageCache::getFromMemory(ImagesData::headermenubottomleft_png,
                                          ImagesData::headermenubottomleft_pngSize),
          juce::ImageCache::getFromMemory(ImagesData::headermenubottomright_png,
                                          ImagesData::headermenubottomright_pngSize)
      }
{
    setRowHeight(13);
    // Zero alpha keeps the base list box from being opaque, so what lies behind it is drawn;
    // paint() relies on this as it fills no background.
    setColour(juce::ListBox::backgroundColourId, juce::Colours::white.withAlpha(0.0f));
}

void QorlListBox::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(juce::Colours::white.withAlpha(0.12f));
    // The final `true` uses the image's alpha as a mask for the current colour, so corners and
    // edges get the same tint.
    g.drawImageAt(cornerImages[0], 0, 0, true);
    g.drawImageAt(cornerImages[2], 0, h - 3, true);
    g.drawImageAt(cornerImages[1], w - 3, 0, true);
    g.drawImageAt(cornerImages[3], w - 3, h - 3, true);
    // The edges between the corners, on the outermost pixels so that they meet the corners' arcs.
    g.fillRect(0, 3, 1, h - 6);
    // Edges skip 3 pixels at each end: at width 100 this covers x 3 to 96, between the corners.
    g.fillRect(3, 0, w - 6, 1);
    g.fillRect(w - 1, 3, 1, h - 6);
    g.fillRect(3, h - 1, w - 6, 1);
}
