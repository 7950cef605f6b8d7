// The editor shell's images: the page panel's header, the output meter, the tool bar's captions and
// the bottom bar's tab separator. Drawn pixel by pixel on whole pixels, in the dark greys and the
// palette's accent; the captions are pixel words in the lower-case pixel alphabet of the panels'
// captions (seven rows high, letters one pixel apart), so they read alike.

#include "Common/GUI/Images/Vemlo_ShellImages.h"

#include "Common/GUI/Images/Vemlo_PanelImagePainters.h"
#include "Common/GUI/Images/Vemlo_ShellImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"

#include <cmath>

namespace
{
/** `word` in white with its top row at `y`, its last column at `right` - 1. */
void drawWordRightAligned(juce::Graphics& g, const char* word, int right, int y)
{
    drawPixelWord(g, word, right - pixelWordWidth(word), y);
}

// ---- Page panel header ---------------------------------------------------------------------------

void paintSeparateShadow(juce::Graphics& g, int width, int height, float)
{
    // Black thickening toward the bottom, where the header's black band begins.
    for (int y = 0; y < height; ++y)
    {
        const float depth = (float)(y + 1) / (float)height;
        g.setColour(juce::Colours::black.withAlpha(depth * std::sqrt(depth)));
        g.fillRect(0, y, width, 1);
    }
}

void paintSeparateStrip(juce::Graphics& g, int width, int height, float)
{
    // A lit edge over two darker rows, in the last three rows, fading out toward both ends.
    const juce::Colour rows[] = { juce::Colour(62, 62, 62), juce::Colour(34, 34, 34), VEMLO_DARK_GREY };
    constexpr int fade = 48;
    for (int x = 0; x < width; ++x)
    {
        const float end = (float)juce::jmin(x + 1, width - x, fade) / (float)fade;
        for (int i = 0; i < 3; ++i)
        {
            g.setColour(rows[i].withAlpha(end));
            g.fillRect(x, height - 3 + i, 1, 1);
        }
    }
}

// ---- Level meter ---------------------------------------------------------------------------------

juce::Colour meterColour(float position)
{
    // Green-yellow rising into the accent, the last sixth hot.
    const juce::Colour low(96, 150, 40), hot(Filter_background_Color);
    if (position >= 0.84f)
        return hot;
    if (position >= 0.62f)
        return VEMLO_YELLOW;
    return low.interpolatedWith(VEMLO_YELLOW, position / 0.62f);
}

void paintLevelMeter(juce::Graphics& g, int width, int height, float)
{
    // Cells two pixels wide with a one-pixel gap, a pixel in from the top and bottom; the top row of
    // each cell a little brighter.
    for (int x = 0; x < width; x += 3)
    {
        const juce::Colour colour = meterColour((float)x / (float)(width - 1));
        const int cellWidth = juce::jmin(2, width - x);
        g.setColour(colour.brighter(0.35f));
        g.fillRect(x, 1, cellWidth, 1);
        g.setColour(colour);
        g.fillRect(x, 2, cellWidth, height - 3);
    }
}

// ---- Captions and separators ---------------------------------------------------------------------

void paintMidiChannelCaption(juce::Graphics& g, int width, int height, float)
{
    drawWordRightAligned(g, "midi", width, 0);
    drawWordRightAligned(g, "channel", width, height - pixelWordHeight);
}

void paintMasterCaption(juce::Graphics& g, int width, int, float)
{
    drawWordRightAligned(g, "master", width, 0);
}

void paintTabSeparator(juce::Graphics& g, int width, int height, float)
{
    // Full in the middle, fading to nothing at both ends.
    for (int y = 0; y < height; ++y)
    {
        const float along = ((float)y + 0.5f) / (float)height;
        g.setColour(juce::Colours::white.withAlpha(std::sin(juce::MathConstants<float>::pi * along)));
        g.fillRect(0, y, width, 1);
    }
}
} // namespace

void appendShellImageRows(std::vector<VemloImageRow>& rows)
{
    using namespace ImagesData;
    const VemloImageRow shell[] = {
        { separateshadow_png, 990, 15, 1, paintSeparateShadow },
        { separateminimizeright_png, 990, 13, 1, paintSeparateStrip },
        { levelmeter_png, 50, 8, 1, paintLevelMeter },
        { midich_png, 33, 17, 1, paintMidiChannelCaption },
        { master_png, 29, 7, 1, paintMasterCaption },
        { lowerbottomlines_png, 1, 27, 1, paintTabSeparator },
    };
    rows.insert(rows.end(), std::begin(shell), std::end(shell));
}
