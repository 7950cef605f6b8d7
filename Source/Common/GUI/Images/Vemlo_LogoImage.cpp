// The word-mark: a small accent-coloured tile with a triangle wave drawn across it, and the name
// "Vemlo" beside it in the bold cut of the instrument's typeface, light grey on transparent. The
// letters are the typeface's own outlines, decoded here from the embedded stream: the image set is
// painted before the look's font manager exists, so no font look-up is involved.

#include "Common/GUI/Fonts/Vemlo_FontData.h"
#include "Common/GUI/Images/Vemlo_PanelImagePainters.h"
#include "Common/GUI/Vemlo_Colors.h"

namespace
{
void paintTile(juce::Graphics& g, juce::Rectangle<float> tile)
{
    g.setColour(VEMLO_YELLOW);
    g.fillRoundedRectangle(tile, 3.0f);

    // One period of a triangle wave across the tile, from the middle up, down and back, in black.
    const auto wave = tile.reduced(3.0f, 4.5f);
    const juce::Point<float> corners[] = { { 0.0f, 0.5f }, { 0.25f, 0.0f }, { 0.75f, 1.0f }, { 1.0f, 0.5f } };
    juce::Path path;
    for (int i = 0; i < 4; ++i)
    {
        const juce::Point<float> point(wave.getX() + wave.getWidth() * corners[i].x,
                                       wave.getY() + wave.getHeight() * corners[i].y);
        if (i == 0)
            path.startNewSubPath(point);
        else
            path.lineTo(point);
    }
    g.setColour(juce::Colour(16, 16, 16));
    g.strokePath(path, juce::PathStrokeType(1.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

void paintName(juce::Graphics& g, juce::Rectangle<float> area)
{
    juce::MemoryInputStream stream(FontData::vemlosansbold, static_cast<size_t>(FontData::vemlosansboldSize), false);
    juce::Typeface::Ptr face = new juce::CustomTypeface(stream);
    juce::Font font(face);
    font.setHeight(area.getHeight() * 1.18f);
    font.setExtraKerningFactor(0.02f);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(font, "Vemlo", 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath(outline);

    // Cap height to the area's height, kept within its width, standing on its bottom edge.
    const auto bounds = outline.getBounds();
    const float scale = juce::jmin(area.getHeight() / bounds.getHeight(), area.getWidth() / bounds.getWidth());
    outline.applyTransform(juce::AffineTransform::translation(-bounds.getX(), -bounds.getBottom())
                               .scaled(scale)
                               .translated(area.getX(), area.getBottom()));
    g.setColour(juce::Colour(226, 226, 226));
    g.fillPath(outline);
}

void paintLogo(juce::Graphics& g, int width, int height, float)
{
    const float tile = (float)height - 6.0f;
    paintTile(g, { 1.0f, 3.0f, tile, tile });
    paintName(g, { tile + 7.0f, 4.0f, (float)width - tile - 9.0f, (float)height - 8.0f });
}
} // namespace

void appendLogoImageRows(std::vector<VemloImageRow>& rows)
{
    rows.push_back({ ImagesData::headerlogo_png, 101, 24, 1, paintLogo });
}
