// Images of the curve displays, the browser's lists and its search field. Masks are white on
// transparent; the search field's background is drawn in the palette's greys as it is shown.

#include "Common/GUI/Images/Vemlo_DisplayImages.h"

#include "Common/GUI/Images/Vemlo_DisplayImagesData.h"
#include "Common/GUI/Vemlo_Colors.h"

#include <cmath>
#include <initializer_list>

namespace
{
/** Each pattern row is one pixel row; '#' an opaque pixel, '+' a half-transparent one. */
template <int size> void paintPattern(juce::Graphics& g, const char* const (&rows)[size])
{
    // The row count comes from the array and each row's width from its terminating zero. The image
    // size is not consulted, so a pattern must fit the size given for it in the table below. Any
    // other character, such as '.', leaves its pixel untouched.
    for (int y = 0; y < size; ++y)
        for (int x = 0; rows[y][x] != '\0'; ++x)
            if (rows[y][x] == '#' || rows[y][x] == '+')
            {
                g.setColour(juce::Colours::white.withAlpha(rows[y][x] == '#' ? 1.0f : 0.5f));
                g.fillRect(x, y, 1, 1);
            }
}

/** A pressed button's highlight: a line along the bottom edge, its ends rounded off. */
void paintSwitchLightReverse(juce::Graphics& g, int width, int height, float)
{
    for (int x = 0; x < width; ++x)
    {
        // At the table's width of 23, columns 0, 1 and 22 are dimmed and 2 to 21 are at full
        // strength.
        const bool end = x < 2 || x == width - 1;
        g.setColour(juce::Colours::white.withAlpha(end ? 0.45f : 1.0f));
        g.fillRect(x, height - 1, 1, 1);
        // The row above the line gets a faint glow, 0.25 along the middle and 0.1 at the ends.
        g.setColour(juce::Colours::white.withAlpha(end ? 0.1f : 0.25f));
        g.fillRect(x, height - 2, 1, 1);
    }
}

/** One period of a waveform across the icon through `corners` (phase 0..1, level -1 bottom to 1
    top), stroked 1.2 pixels wide. */
void paintWaveIcon(juce::Graphics& g, int width, int height, std::initializer_list<juce::Point<float>> corners)
{
    // The inset of 0.6 is half the stroke width, which keeps level edges inside the image. A 15 x
    // 6 icon is drawn between x 0.6 and 14.4 and between y 0.6 and 5.4.
    const float left = 0.6f, right = (float)width - 0.6f, top = 0.6f, bottom = (float)height - 0.6f;
    juce::Path path;
    bool started = false;
    for (const auto& corner : corners)
    {
        // The level is flipped because y grows downwards. In a 15 x 6 icon, phase 0.5 at level 1
        // gives (7.5, 0.6), and level -1 gives y 5.4.
        const juce::Point<float> at(left + corner.x * (right - left),
                                    bottom - (corner.y + 1.0f) * 0.5f * (bottom - top));
        if (started)
            path.lineTo(at);
        else
            path.startNewSubPath(at);
        started = true;
    }
    g.setColour(juce::Colours::white);
    // Mitred joints keep the corners of the saw, rectangle and triangle sharp.
    g.strokePath(path, juce::PathStrokeType(1.2f, juce::PathStrokeType::mitered));
}

void paintSineIcon(juce::Graphics& g, int width, int height, float)
{
    juce::Path path;
    const float left = 0.6f, right = (float)width - 0.6f, middle = (float)height * 0.5f;
    const float amplitude = middle - 0.6f;
    for (int i = 0; i <= 60; ++i)
    {
        const float phase = (float)i / 60.0f;
        const juce::Point<float> at(left + phase * (right - left),
                                    middle - amplitude * std::sin(juce::MathConstants<float>::twoPi * phase));
        if (i == 0)
            path.startNewSubPath(at);
        else
            path.lineTo(at);
    }
    g.setColour(juce::Colours::white);
    g.strokePath(path, juce::PathStrokeType(1.2f));
}

void paintSawIcon(juce::Graphics& g, int width, int height, float)
{
    // The two corners at phase 0.5 make the vertical drop, so the icon shows two rising ramps,
    // each half the width.
    paintWaveIcon(g, width, height, { { 0.0f, -1.0f }, { 0.5f, 1.0f }, { 0.5f, -1.0f }, { 1.0f, 1.0f } });
}

void paintRectIcon(juce::Graphics& g, int width, int height, float)
{
    // Pairs of corners at the same phase make the vertical edges, at the left side, the middle and
    // the right side. The level is high in the first half and low in the second.
    paintWaveIcon(
        g, width, height,
        { { 0.0f, -1.0f }, { 0.0f, 1.0f }, { 0.5f, 1.0f }, { 0.5f, -1.0f }, { 1.0f, -1.0f }, { 1.0f, 1.0f } });
}

void paintTriangleIcon(juce::Graphics& g, int width, int height, float)
{
    // One peak in the middle: at 15 x 6 the line runs from (0.6, 5.4) up to (7.5, 0.6) and down to
    // (14.4, 5.4).
    paintWaveIcon(g, width, height, { { 0.0f, -1.0f }, { 0.5f, 1.0f }, { 1.0f, -1.0f } });
}

void paintPixel(juce::Graphics& g, int width, int height, float)
{
    g.setColour(juce::Colours::white);
    // Fills whatever size it is given. The table asks for 1 x 1, which makes the single opaque
    // pixel.
    g.fillRect(0, 0, width, height);
}

void paintCornerTopLeft(juce::Graphics& g, int, int, float)
{
    // The opaque pixels sit at the two ends of the arc, where a frame's straight edges meet it,
    // and the half-transparent ones soften the diagonal between them. The other three corners are
    // mirror images of this pattern, so a change here belongs in all four.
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
    // The 13 strings of 15 characters match the 15 x 13 in the table. Changing the drawing's size
    // means changing both.
    paintPattern(g, rows);
}

void paintFilterField(juce::Graphics& g, int width, int height, float)
{
    // Pulling the rectangle in by half a pixel puts the one-pixel outline exactly on the border
    // pixels: at 185 x 20 it runs from 0.5 to 184.5 and from 0.5 to 19.5.
    const auto field = juce::Rectangle<float>(0.0f, 0.0f, (float)width, (float)height).reduced(0.5f);
    g.setColour(VEMLO_DARKER_GREY);
    g.fillRoundedRectangle(field, 3.0f);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    // It starts and ends 3 pixels in, the corner radius, to stay clear of the rounded corners.
    g.fillRect(3.0f, 1.0f, (float)width - 6.0f, 1.0f); // the recess's top edge
    g.setColour(juce::Colour(52, 52, 52));
    // Drawn after the fill so that the outline lies on top of its edge.
    g.drawRoundedRectangle(field, 3.0f, 1.0f);

    // The magnifier: a ring and its handle, in the disabled text grey.
    g.setColour(juce::Colour(120, 120, 120));
    // The ring has its centre at (11, 8.5) and a radius of 4. The handle starts about 3.9 from
    // that centre, within the ring's stroke, so the two join without a gap. These positions are
    // fixed and do not follow the field's size.
    g.drawEllipse(7.0f, 4.5f, 8.0f, 8.0f, 1.5f);
    g.drawLine(13.5f, 11.5f, 17.0f, 15.0f, 2.0f);
}
} // namespace

// The painters above are local to this source file and are reached only through these rows. A new
// image needs its name in Vemlo_DisplayImagesData.h, a painter, and a row here that pairs the two
// with a size.
void appendDisplayImageRows(std::vector<VemloImageRow>& rows)
{
    const VemloImageRow displayRows[] = {
        { ImagesData::oscswitch_btnlight_reverse_png, 23, 14, 1, paintSwitchLightReverse },
        { ImagesData::oscswitch_btn_icon_sine_png, 15, 5, 1, paintSineIcon },
        { ImagesData::oscswitch_btn_icon_saw_png, 15, 6, 1, paintSawIcon },
        { ImagesData::oscswitch_btn_icon_rect_png, 15, 6, 1, paintRectIcon },
        { ImagesData::oscswitch_btn_icon_tri_png, 15, 6, 1, paintTriangleIcon },
        { ImagesData::superpixel_png, 1, 1, 1, paintPixel },
        { ImagesData::headermenutopleft_png, 3, 3, 1, paintCornerTopLeft },
        { ImagesData::headermenutopright_png, 3, 3, 1, paintCornerTopRight },
        { ImagesData::headermenubottomleft_png, 3, 3, 1, paintCornerBottomLeft },
        { ImagesData::headermenubottomright_png, 3, 3, 1, paintCornerBottomRight },
        { ImagesData::browserfolder_png, 15, 13, 1, paintFolder },
        { ImagesData::browserfilterfield_png, 185, 20, 1, paintFilterField },
    };
    // The rows are copied behind those already in the vector, so the local array may go out of
    // scope. The names and functions they point to last for the whole program.
    rows.insert(rows.end(), std::begin(displayRows), std::end(displayRows));
}
