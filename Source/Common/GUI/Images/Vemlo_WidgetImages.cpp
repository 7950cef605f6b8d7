// The images of the parameter widgets and the modulation target socket. The oscillator-switch skin
// is a black box lit from above: the widget draws the masks here column by column, so each mask is a
// vertical profile repeated across its width. The amount ring is one strip of 128 frames side by
// side (a socket picks its 14 x 14 piece by amount), painted as one frame of the table.

#include "Common/GUI/Images/Vemlo_ImagePainters.h"
#include "Common/GUI/Images/Vemlo_WidgetImagesData.h"

#include <cmath>

namespace
{
constexpr int ringFrames = 128;
constexpr int ringCell = 18;
constexpr int ringSize = 14;

/** A white pixel at `alpha`. */
void dot(juce::Graphics& g, int x, int y, float alpha)
{
    g.setColour(juce::Colours::white.withAlpha(juce::jlimit(0.0f, 1.0f, alpha)));
    g.fillRect(x, y, 1, 1);
}

void paintSwitchBackground(juce::Graphics& g, int width, int height, float)
{
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(0.0f, 0.0f, (float)width, (float)height, 2.5f);
}

void paintSwitchShape(juce::Graphics& g, int width, int height, float)
{
    // Column 0 is the box's side edge, dimmer; the face fades at its first and last rows.
    for (int y = 0; y < height; ++y)
    {
        const bool endRow = y == 0 || y == height - 1;
        dot(g, 0, y, endRow ? 0.25f : 0.5f);
        for (int x = 1; x < width; ++x)
            dot(g, x, y, endRow ? 0.5f : 1.0f);
    }
}

void paintSwitchGradient(juce::Graphics& g, int width, int height, float)
{
    // Light from above: full at the top row, gone two thirds down.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dot(g, x, y, 1.0f - (float)y / ((float)height * 0.66f));
}

void paintSwitchGradientReverse(juce::Graphics& g, int width, int height, float)
{
    // Pressed: the light sinks to the bottom; column 0 is the side edge, dimmer.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float rise = (float)y / (float)(height - 1);
            dot(g, x, y, (x == 0 ? 0.5f : 1.0f) * rise * rise);
        }
}

void paintSwitchLight(juce::Graphics& g, int width, int height, float)
{
    // A highlight line under the top edge, its ends rounded off.
    for (int x = 0; x < width; ++x)
    {
        const bool end = x < 2 || x == width - 1;
        dot(g, x, 0, end ? 0.45f : 1.0f);
        dot(g, x, 1, end ? 0.1f : 0.25f);
    }
}

void paintMenuArrow(juce::Graphics& g, int width, int height, float)
{
    for (int y = 0; y < height; ++y)
        for (int x = y; x < width - y; ++x)
            dot(g, x, y, 1.0f);
}

void paintInnerShadow(juce::Graphics& g, int width, int height, float)
{
    // Darkest along the top (6 px deep) and the left (3 px), as if the well were lit from below.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float top = 1.0f - (float)y / 6.0f;
            const float left = 1.0f - (float)x / 3.0f;
            const float alpha = juce::jmax(top, left);
            if (alpha > 0.0f)
                dot(g, x, y, alpha * alpha);
        }
}

void paintAmountRings(juce::Graphics& g, int, int, float)
{
    // Each ring: a faint track, and an arc from the top clockwise for positive amounts and
    // counter-clockwise for negative ones, up to most of the circle at 1 and -1.
    const float radius = 6.0f, thickness = 1.3f;
    for (int frame = 0; frame < ringFrames; ++frame)
    {
        const float amount = (float)frame / (float)(ringFrames - 1) * 2.0f - 1.0f;
        const float cx = (float)(frame * ringCell + 2) + ringSize * 0.5f, cy = 2.0f + ringSize * 0.5f;
        juce::Path track;
        track.addCentredArc(cx, cy, radius, radius, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
        g.setColour(juce::Colours::white.withAlpha(0.25f));
        g.strokePath(track, juce::PathStrokeType(thickness));

        const float span = amount * juce::MathConstants<float>::twoPi * 0.92f;
        g.setColour(juce::Colours::white);
        if (std::abs(span) > 0.05f)
        {
            juce::Path arc;
            arc.addCentredArc(cx, cy, radius, radius, 0.0f, 0.0f, span, true);
            g.strokePath(arc, juce::PathStrokeType(thickness + 0.3f, juce::PathStrokeType::curved,
                                                   juce::PathStrokeType::rounded));
        }
        else
            g.fillRect(juce::Rectangle<float>(cx - 0.5f, cy - radius - 1.0f, 1.0f, 2.5f));
    }
}

void paintModulationHole(juce::Graphics& g, int width, int height, float)
{
    // A grey rim around a black hole; the socket draws it dimmed by its opacity.
    const auto bounds = juce::Rectangle<float>(0.0f, 0.0f, (float)width, (float)height);
    g.setColour(juce::Colour(200, 200, 200));
    g.fillEllipse(bounds.reduced(0.5f));
    g.setColour(juce::Colours::black);
    g.fillEllipse(bounds.reduced(2.0f));
}
} // namespace

void appendWidgetImageRows(std::vector<VemloImageRow>& rows)
{
    const VemloImageRow widgetRows[] = {
        { ImagesData::oscswitch_btn_bg_png, 25, 61, 1, paintSwitchBackground },
        { ImagesData::oscswitch_btn_shape_png, 23, 14, 1, paintSwitchShape },
        { ImagesData::oscswitch_btn_gradient_png, 23, 14, 1, paintSwitchGradient },
        { ImagesData::oscswitch_btn_light_png, 23, 13, 1, paintSwitchLight },
        { ImagesData::oscswitch_btn_gradient_reverse_png, 23, 14, 1, paintSwitchGradientReverse },
        { ImagesData::menuarrowwhite_png, 7, 4, 1, paintMenuArrow },
        { ImagesData::displaysinnershadow_png, 320, 80, 1, paintInnerShadow },
        { ImagesData::modwhitealpha_png, ringFrames * ringCell, ringCell, 1, paintAmountRings },
        { ImagesData::modulationhole_png, 10, 10, 1, paintModulationHole },
    };
    rows.insert(rows.end(), std::begin(widgetRows), std::end(widgetRows));
}
