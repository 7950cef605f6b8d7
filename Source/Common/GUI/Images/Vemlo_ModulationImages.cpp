// Images of the modulation panels: the LFO wave selector's sideways arrow and the LFO panel's slider
// captions, all white masks the panels draw at an alpha of their own.

#include "Common/GUI/Images/Vemlo_ModulationImages.h"

#include "Common/GUI/Images/Vemlo_ModulationImagesData.h"
#include "Common/GUI/Images/Vemlo_PanelImagePainters.h"

namespace
{
/** A double-headed arrow across the whole image: a shape area may be dragged either way. */
void paintMoveArrow(juce::Graphics& g, int width, int height, float)
{
    const int middle = height / 2;
    g.setColour(juce::Colours::white);
    g.fillRect(0, middle, width, 1);
    for (int d = 1; d <= middle; ++d)
    {
        // The heads' barbs step one pixel inwards per row away from the shaft.
        g.fillRect(d, middle - d, 1, 1);
        g.fillRect(d, middle + d, 1, 1);
        g.fillRect(width - 1 - d, middle - d, 1, 1);
        g.fillRect(width - 1 - d, middle + d, 1, 1);
    }
}

void paintWordFadeIn(juce::Graphics& g, int, int, float)
{
    drawPixelWord(g, "fade in", 0, 0);
}

void paintWordDelay(juce::Graphics& g, int, int, float)
{
    drawPixelWord(g, "delay", 0, 0);
}
} // namespace

void appendModulationImageRows(std::vector<VemloImageRow>& rows)
{
    using namespace ImagesData;
    const VemloImageRow images[] = {
        { lfodisplmovearrow_png, 16, 5, 1, paintMoveArrow },
        { fadein_png, 29, 7, 1, paintWordFadeIn },
        { delay_png, 24, 7, 1, paintWordDelay },
    };
    rows.insert(rows.end(), std::begin(images), std::end(images));
}
