// Images of the curve displays, the browser's lists and its search field. Masks are white on
// transparent; the search field's background is drawn in the palette's greys as it is shown.

#include "Common/GUI/Images/Vemlo_DisplayImages.h"

#include "Common/GUI/Images/Vemlo_DisplayImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"

namespace
{
/** Each pattern row is one pixel row; '#' an opaque pixel, '+' a half-transparent one. */
template <int size> void paintPattern(juce::Graphics& g, const char* const (&rows)[size])
{
    for (int y = 0; y < size; ++y)
        for (int x = 0; rows[y][x] != '\0'; ++x)
            if (rows[y][x] == '#' || rows[y][x] == '+')
            {
                g.setColour(juce::Colours::white.withAlpha(rows[y][x] == '#' ? 1.0f : 0.5f));
                g.fillRect(x, y, 1, 1);
            }
}

void paintPixel(juce::Graphics& g, int width, int height, float)
{
    g.setColour(juce::Colours::white);
    g.fillRect(0, 0, width, height);
}

void paintCornerTopLeft(juce::Graphics& g, int, int, float)
{
    static const char* const rows[] = { ".+#", "+..", "#.." };
    paintPattern(g, rows);
}

void paintCornerTopRight(juce::Graphics& g, int, int, float)
{
    static const char* const rows[] = { "#+.", "..+", "..#" };
    paintPattern(g, rows);
}

void paintCornerBottomLeft(juce::Graphics& g, int, int, float)
{
    static const char* const rows[] = { "#..", "+..", ".+#" };
    paintPattern(g, rows);
}

void paintCornerBottomRight(juce::Graphics& g, int, int, float)
{
    static const char* const rows[] = { "..#", "..+", "#+." };
    paintPattern(g, rows);
}

void paintFolder(juce::Graphics& g, int, int, float)
{
    // The back with its tab, a one-pixel gap, and the front flap.
    static const char* const rows[] = {
        "...............", ".#####.........", "#######+.......", "##############.", "+.............+",
        "##############.", "##############.", "##############.", "##############.", "##############.",
        "##############.", "+#############.", "...............",
    };
    paintPattern(g, rows);
}

void paintFilterField(juce::Graphics& g, int width, int height, float)
{
    const auto field = juce::Rectangle<float>(0.0f, 0.0f, (float)width, (float)height).reduced(0.5f);
    g.setColour(VEMLO_DARKER_GREY);
    g.fillRoundedRectangle(field, 3.0f);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.fillRect(3.0f, 1.0f, (float)width - 6.0f, 1.0f); // the recess's top edge
    g.setColour(juce::Colour(52, 52, 52));
    g.drawRoundedRectangle(field, 3.0f, 1.0f);

    // The magnifier: a ring and its handle, in the disabled text grey.
    g.setColour(juce::Colour(120, 120, 120));
    g.drawEllipse(7.0f, 4.5f, 8.0f, 8.0f, 1.5f);
    g.drawLine(13.5f, 11.5f, 17.0f, 15.0f, 2.0f);
}
} // namespace

void appendDisplayImageRows(std::vector<VemloImageRow>& rows)
{
    const VemloImageRow displayRows[] = {
        { ImagesData::superpixel_png, 1, 1, 1, paintPixel },
        { ImagesData::headermenutopleft_png, 3, 3, 1, paintCornerTopLeft },
        { ImagesData::headermenutopright_png, 3, 3, 1, paintCornerTopRight },
        { ImagesData::headermenubottomleft_png, 3, 3, 1, paintCornerBottomLeft },
        { ImagesData::headermenubottomright_png, 3, 3, 1, paintCornerBottomRight },
        { ImagesData::browserfolder_png, 15, 13, 1, paintFolder },
        { ImagesData::browserfilterfield_png, 185, 20, 1, paintFilterField },
    };
    rows.insert(rows.end(), std::begin(displayRows), std::end(displayRows));
}
