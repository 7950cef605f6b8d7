// The knob filmstrips. A strip is one row of the table, 128 frames wide and one frame high: frame k
// stands at x = k x frame size and shows the value k / 127. The knob itself is the square 5 pixels in
// from the frame's corner (frame size - 10 wide), so the painters take every size from the strip's
// height. Drawn in their own colours: a dark track over 270 degrees, the value arc (from the lowest
// position for a unipolar knob, from the top for a bipolar one), a lit cap and a pointer.

#include "Common/GUI/Images/Vemlo_PanelImagePainters.h"
#include "Common/GUI/Vemlo_Colors.h"

namespace
{
constexpr int knobFrames = 128;
constexpr int knobInset = 5;
constexpr float sweep = juce::MathConstants<float>::pi * 0.75f; // either side of the top

struct KnobLook
{
    juce::Colour arc, track, capTop, capBottom, rim, pointer;
};

enum class Look
{
    active,
    bypass,
    highlight,
    blackAndWhite
};

KnobLook lookOf(Look look)
{
    switch (look)
    {
    case Look::bypass:
        return { juce::Colour(104, 104, 104), juce::Colour(30, 30, 30), juce::Colour(52, 52, 52),
                 juce::Colour(28, 28, 28),    juce::Colour(8, 8, 8),    juce::Colour(120, 120, 120) };
    case Look::highlight:
        return { VEMLO_YELLOW.brighter(0.35f), juce::Colour(46, 46, 46), juce::Colour(88, 88, 88),
                 juce::Colour(40, 40, 40),     juce::Colour(10, 10, 10), juce::Colours::white };
    case Look::blackAndWhite:
        return { juce::Colour(235, 235, 235), juce::Colour(48, 48, 48), juce::Colour(34, 34, 34),
                 juce::Colour(12, 12, 12),    juce::Colour(70, 70, 70), juce::Colours::white };
    case Look::active:
    default:
        return { VEMLO_YELLOW,          juce::Colour(38, 38, 38),   juce::Colour(72, 72, 72), juce::Colour(32, 32, 32),
                 juce::Colour(8, 8, 8), juce::Colour(232, 232, 232) };
    }
}

/** One knob of `size` pixels with its top-left corner at (x, y), showing `value` (0..1). */
void paintKnob(juce::Graphics& g, float x, float y, float size, float value, bool bipolar, const KnobLook& look)
{
    const float cx = x + size * 0.5f, cy = y + size * 0.5f;
    const float thickness = juce::jmax(2.0f, size * 0.085f);
    const float radius = size * 0.5f - thickness * 0.5f - 0.5f;
    const float angle = -sweep + 2.0f * sweep * value;
    const juce::PathStrokeType stroke(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    juce::Path track;
    track.addCentredArc(cx, cy, radius, radius, 0.0f, -sweep, sweep, true);
    g.setColour(look.track);
    g.strokePath(track, stroke);

    const float from = bipolar ? 0.0f : -sweep;
    if (std::abs(angle - from) > 0.001f)
    {
        juce::Path arc;
        arc.addCentredArc(cx, cy, radius, radius, 0.0f, juce::jmin(from, angle), juce::jmax(from, angle), true);
        g.setColour(look.arc);
        g.strokePath(arc, stroke);
    }

    // The cap: a rim, then a face lit from above.
    const float capRadius = radius - thickness * 0.5f - juce::jmax(1.5f, size * 0.07f);
    g.setColour(look.rim);
    g.fillEllipse(cx - capRadius - 1.0f, cy - capRadius - 1.0f, (capRadius + 1.0f) * 2.0f, (capRadius + 1.0f) * 2.0f);
    g.setGradientFill(juce::ColourGradient(look.capTop, cx, cy - capRadius, look.capBottom, cx, cy + capRadius, false));
    g.fillEllipse(cx - capRadius, cy - capRadius, capRadius * 2.0f, capRadius * 2.0f);

    // The pointer, from near the centre to the cap's edge.
    const float dx = std::sin(angle), dy = -std::cos(angle);
    const float inner = capRadius * 0.3f, outer = capRadius * 0.92f;
    g.setColour(look.pointer);
    g.drawLine(cx + dx * inner, cy + dy * inner, cx + dx * outer, cy + dy * outer, juce::jmax(1.5f, size * 0.06f));
}

template <bool bipolar, Look look> void paintKnobStrip(juce::Graphics& g, int, int height, float)
{
    const int frame = height;
    const KnobLook colours = lookOf(look);
    for (int k = 0; k < knobFrames; ++k)
    {
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(k * frame, 0, frame, frame);
        paintKnob(g, (float)(k * frame + knobInset), (float)knobInset, (float)(frame - 2 * knobInset),
                  (float)k / (float)(knobFrames - 1), bipolar, colours);
    }
}
} // namespace

void appendKnobImageRows(std::vector<VemloImageRow>& rows)
{
    using namespace ImagesData;
    struct Strip
    {
        const char* name;
        int frame;
        VemloImagePainter painter;
    };
    const Strip strips[] = {
        { bipolaractive245_png, 34, paintKnobStrip<true, Look::active> },
        { bipolardeactive245_png, 34, paintKnobStrip<true, Look::bypass> },
        { bipolarhighlight245_png, 34, paintKnobStrip<true, Look::highlight> },
        { omnipolaractive245_png, 34, paintKnobStrip<false, Look::active> },
        { omnipolardeactive245_png, 34, paintKnobStrip<false, Look::bypass> },
        { omnipolarhighlight245_png, 34, paintKnobStrip<false, Look::highlight> },
        { omnipolarmasterbwactive245_png, 34, paintKnobStrip<false, Look::blackAndWhite> },
        { renderbipolaractive_png, 42, paintKnobStrip<true, Look::active> },
        { renderbipolarbypass_png, 42, paintKnobStrip<true, Look::bypass> },
        { renderbipolarhighlight_png, 42, paintKnobStrip<true, Look::highlight> },
        { renderomniactive_png, 42, paintKnobStrip<false, Look::active> },
        { renderomnibypass_png, 42, paintKnobStrip<false, Look::bypass> },
        { renderomnihighlight_png, 42, paintKnobStrip<false, Look::highlight> },
        { renderbipolaractive38_png, 48, paintKnobStrip<true, Look::active> },
        { renderbipolarbypass38_png, 48, paintKnobStrip<true, Look::bypass> },
        { renderbipolarhighlight38_png, 48, paintKnobStrip<true, Look::highlight> },
        { renderomniactive38_png, 48, paintKnobStrip<false, Look::active> },
        { renderomnibypass38_png, 48, paintKnobStrip<false, Look::bypass> },
        { renderomnihighlight38_png, 48, paintKnobStrip<false, Look::highlight> },
    };
    for (const auto& strip : strips)
        rows.push_back({ strip.name, strip.frame * knobFrames, strip.frame, 1, strip.painter });
}
