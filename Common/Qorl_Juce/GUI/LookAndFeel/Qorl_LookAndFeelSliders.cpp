// Sliders and scroll bars of QorlLookAndFeel.

#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"

#include "Common/GUI/Vemlo_Colors.h"

namespace
{
/** A control colour lit by focus, hover and press, as the bar slider and the thumbs draw it. */
juce::Colour createBaseColour(juce::Colour colour, bool hasKeyboardFocus, bool isMouseOver, bool isButtonDown)
{
    // Scaling the saturation tells focus apart only for a tinted colour; a pure grey, such as the
    // thumb colour set in the constructor, stays as it is.
    const auto base = colour.withMultipliedSaturation(hasKeyboardFocus ? 1.3f : 0.9f);
    // Press is tested before hover because a pressed control is usually hovered too. contrasting
    // moves the colour towards black or white, whichever stands out more, so both dark and light
    // colours visibly change.
    if (isButtonDown)
        return base.contrasting(0.2f);
    if (isMouseOver)
        return base.contrasting(0.1f);
    return base;
}
} // namespace

void QorlLookAndFeel::createRoundedPath(juce::Path& path, float x, float y, float w, float h, float cornerSize,
                                        bool curveTopLeft, bool curveTopRight, bool curveBottomLeft,
                                        bool curveBottomRight)
{
    const float right = x + w;
    const float bottom = y + h;
    const float c = cornerSize;
    // addArc measures angles clockwise from the top in radians, and takes the box of the full
    // ellipse, hence the sides of twice the corner size.
    const auto quarter = juce::MathConstants<float>::halfPi;

    if (curveTopLeft)
    {
        // Starts below the corner so that the arc runs clockwise into the top edge: with x and y
        // at 0 and a corner of 5, from (0, 5) to (5, 0).
        path.startNewSubPath(x, y + c);
        path.addArc(x, y, c * 2.0f, c * 2.0f, -quarter, 0.0f);
    }
    else
        path.startNewSubPath(x, y);

    if (curveTopRight)
    {
        path.lineTo(right - c, y);
        path.addArc(right - c * 2.0f, y, c * 2.0f, c * 2.0f, 0.0f, quarter);
    }
    else
        path.lineTo(right, y);

    // The path goes clockwise, so the bottom right comes before the bottom left, the reverse of
    // the parameter order; take care when passing the flags.
    if (curveBottomRight)
    {
        path.lineTo(right, bottom - c);
        path.addArc(right - c * 2.0f, bottom - c * 2.0f, c * 2.0f, c * 2.0f, quarter, quarter * 2.0f);
    }
    else
        path.lineTo(right, bottom);

    if (curveBottomLeft)
    {
        path.lineTo(x + c, bottom);
        path.addArc(x, bottom - c * 2.0f, c * 2.0f, c * 2.0f, quarter * 2.0f, quarter * 3.0f);
    }
    else
        path.lineTo(x, bottom);

    path.closeSubPath();
}

void QorlLookAndFeel::drawShinyButtonShape(juce::Graphics& g, float x, float y, float w, float h, float maxCornerSize,
                                           const juce::Colour& baseColour, float strokeWidth, bool flatOnLeft,
                                           bool flatOnRight, bool flatOnTop, bool flatOnBottom)
{
    // Also covers an empty bar: a stroke of 0.9 sets the limit at 0.99, so a slider at its start,
    // with a width of 0, draws nothing.
    if (w <= strokeWidth * 1.1f || h <= strokeWidth * 1.1f)
        return;

    // Half the shorter side is the most a corner can take before opposite arcs overlap: a 10 x 4
    // box gets 2 at most.
    const float cornerSize = juce::jmin(maxCornerSize, w * 0.5f, h * 0.5f);
    juce::Path outline;
    createRoundedPath(outline, x, y, w, h, cornerSize, !(flatOnLeft || flatOnTop), !(flatOnRight || flatOnTop),
                      !(flatOnLeft || flatOnBottom), !(flatOnRight || flatOnBottom));

    juce::ColourGradient fill(baseColour, 0.0f, y, baseColour.overlaidWith(juce::Colours::blue.withAlpha(0.03f)), 0.0f,
                              y + h, false);
    // Two stops this close make a nearly hard edge at mid-height, which gives the gloss: the white
    // tint peaks at 0.5 and has turned to a faint blue by 0.51.
    fill.addColour(0.5, baseColour.overlaidWith(juce::Colours::white.withAlpha(0.2f)));
    fill.addColour(0.51, baseColour.overlaidWith(juce::Colours::blue.withAlpha(0.07f)));
    g.setGradientFill(fill);
    g.fillPath(outline);

    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.strokePath(outline, juce::PathStrokeType(strokeWidth));
}

void QorlLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                       juce::Slider& slider)
{
    // Fills the whole component, not just the track rectangle, so it has to come before everything
    // else.
    g.fillAll(slider.findColour(juce::Slider::backgroundColourId));

    const bool enabled = slider.isEnabled();
    const bool mouseOver = slider.isMouseOverOrDragging() && enabled;
    const auto thumb = slider.findColour(juce::Slider::thumbColourId);

    if (style == juce::Slider::LinearBar)
    {
        // Hover is passed as pressed as well, and createBaseColour tests that first, so a hovered
        // bar gets the stronger contrast of 0.2.
        const auto colour = createBaseColour(thumb.withMultipliedSaturation(enabled ? 1.0f : 0.5f), false, mouseOver,
                                             mouseOver || slider.isMouseButtonDown());
        // With no corner size and all sides flat, this is a plain rectangle from x to the slider
        // position.
        drawShinyButtonShape(g, (float)x, (float)y, sliderPos - (float)x, (float)height, 0.0f, colour,
                             enabled ? 0.9f : 0.3f, true, true, true, true);
        return;
    }

    // The positions run over the given area, and the thumb reaches one radius beyond them, so the
    // track is lengthened by that radius at both ends. With x 10, width 100 and radius 8, it spans
    // 2 to 118 and holds the thumb at either limit.
    const float r = (float)getSliderThumbRadius(slider);
    const bool horizontal = slider.isHorizontal();
    const auto track = horizontal
                           ? juce::Rectangle<float>((float)x - r, (float)y, (float)width + 2.0f * r, (float)height)
                           : juce::Rectangle<float>((float)x, (float)y - r, (float)width, (float)height + 2.0f * r);
    g.setColour(VEMLO_GREY);
    g.drawRoundedRectangle(track, 2.0f, 1.5f);

    juce::Point<float> thumbCentre;
    if (style == juce::Slider::LinearHorizontal)
    {
        const float midY = (float)y + (float)height * 0.5f;
        for (int lineX = (int)-r; (float)lineX < sliderPos; lineX += 2)
            g.drawLine((float)lineX, midY - 4.0f, (float)lineX, midY + 4.0f);
        thumbCentre = { sliderPos, midY };
    }
    else if (style == juce::Slider::LinearVertical)
    {
        const float midX = (float)x + (float)width * 0.5f;
        // Counts down because y grows downwards: the hatching climbs from the bottom and stops
        // before it reaches the thumb's centre.
        for (int lineY = (int)(2.0f * r + (float)height); (float)lineY > sliderPos; lineY -= 2)
            g.drawLine(midX - 4.0f, (float)lineY, midX + 4.0f, (float)lineY);
        thumbCentre = { midX, sliderPos };
    }
    else
    {
        // The bar style draws only its frame; the two- and three-value styles keep the framework's
        // glass pointers, coloured as the framework colours them.
        if (style != juce::Slider::LinearBarVertical)
            juce::LookAndFeel_V2::drawLinearSliderThumb(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                        style, slider);
        // These styles never set thumbCentre, so they must not reach the square thumb below.
        return;
    }

    const auto square = juce::Rectangle<float>(2.0f * r, 2.0f * r).withCentre(thumbCentre);
    // Half transparent, so the hatching that runs up to the centre shows through the thumb.
    g.setColour(VEMLO_GREY.withAlpha(0.5f));
    g.fillRoundedRectangle(square, 2.0f);
    g.setColour(VEMLO_GREY);
    g.drawRoundedRectangle(square, 2.0f, 1.0f);
}

void QorlLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    // The halves are whole numbers, and 2 pixels are left as a margin for the outline: 50 x 40
    // gives 20 - 2 = 18.
    const float radius = (float)(juce::jmin(width / 2, height / 2) - 2);
    const float centreX = (float)x + (float)width * 0.5f;
    const float centreY = (float)y + (float)height * 0.5f;
    // sliderPos is a proportion from 0 to 1 here, unlike the pixel position a linear slider gets.
    // Angles from 1 to 5 with a position of 0.5 give 3.
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const bool enabled = slider.isEnabled();
    const bool mouseOver = slider.isMouseOverOrDragging() && enabled;

    g.setColour(enabled ? slider.findColour(juce::Slider::rotarySliderFillColourId).withAlpha(mouseOver ? 1.0f : 0.7f)
                        : juce::Colour(128, 128, 128).withAlpha((juce::uint8)128));

    const float diameter = radius * 2.0f;
    // The pointer shapes are built around (0, 0), pointing up. They must turn before they move;
    // the other order would swing them around the component's corner.
    const auto rotation = juce::AffineTransform::rotation(angle).translated(centreX, centreY);
    // A control needs a shorter side of at least 30 to pass this: 30 gives 13, while 28 gives 12
    // and gets the simple ring.
    if (radius > 12.0f)
    {
        const float rx = centreX - radius;
        const float ry = centreY - radius;
        juce::Path filled;
        // 0.7 is the size of the hole relative to the whole, so the value shows as a band over the
        // outer 30% of the radius. The pointer's tip, at 0.77, just reaches into it.
        filled.addPieSegment(rx, ry, diameter, diameter, rotaryStartAngle, angle, 0.7f);
        g.fillPath(filled);

        juce::Path pointer;
        pointer.addTriangle(-radius * 0.2f, 0.0f, 0.0f, -radius * 0.77f, radius * 0.2f, 0.0f);
        pointer.addEllipse(-radius * 0.2f, -radius * 0.2f, radius * 0.4f, radius * 0.4f);
        g.fillPath(pointer, rotation);

        if (enabled)
        {
            juce::Path outline;
            // Runs to the end angle, not the current one, so the part of the range still unfilled
            // is visible too.
            outline.addPieSegment(rx, ry, diameter, diameter, rotaryStartAngle, rotaryEndAngle, 0.7f);
            outline.closeSubPath();
            g.setColour(slider.findColour(juce::Slider::rotarySliderOutlineColourId));
            g.strokePath(outline, juce::PathStrokeType(mouseOver ? 2.0f : 1.2f));
        }
    }
    else
    {
        juce::Path ring;
        ring.addEllipse(-0.4f * diameter, -0.4f * diameter, diameter * 0.8f, diameter * 0.8f);
        // Replaces the circle by the outline of its stroke, so that it fills as a ring. The
        // pointer line is added afterwards, since stroking would hollow it out as well. With a
        // radius of 10, the ring spans 7 to 9 from the centre and the pointer reaches 10.
        juce::PathStrokeType(diameter * 0.1f).createStrokedPath(ring, ring);
        ring.addLineSegment(juce::Line<float>(0.0f, 0.0f, 0.0f, -radius), diameter * 0.2f);
        g.fillPath(ring, rotation);
    }
}

void QorlLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                    bool isScrollbarVertical, int thumbStart, int thumbSize, bool, bool)
{
    g.fillAll(bar.findColour(juce::ScrollBar::backgroundColourId));
    // Without a thumb, only the background is painted.
    if (thumbSize <= 0)
        return;
    // A bar at least 16 thick leaves 2 pixels around the thumb, a thinner one 1: a thickness of 16
    // gives a thumb of 12, and 12 gives 10.
    const int inset = (juce::jmin(width, height) >= 16 ? 1 : 0) + 1;
    g.setColour(bar.findColour(juce::ScrollBar::thumbColourId));
    if (isScrollbarVertical)
        g.fillRect(x + inset, thumbStart + inset, width - 2 * inset, thumbSize - 2 * inset);
    else
        g.fillRect(thumbStart + inset, y + inset, thumbSize - 2 * inset, height - 2 * inset);
}

void QorlLookAndFeel::drawScrollbarButton(juce::Graphics& g, juce::ScrollBar& bar, int width, int height,
                                          int buttonDirection, bool, bool, bool isButtonDown)
{
    const float w = (float)width;
    const float h = (float)height;
    juce::Path arrow;
    // The directions go clockwise from up: 0 up, 1 right, 2 down, and anything else left. The
    // first point of each triangle is its tip.
    switch (buttonDirection)
    {
    case 0:
        arrow.addTriangle(w * 0.5f, h * 0.2f, w * 0.1f, h * 0.7f, w * 0.9f, h * 0.7f);
        break;
    case 1:
        arrow.addTriangle(w * 0.8f, h * 0.5f, w * 0.3f, h * 0.1f, w * 0.3f, h * 0.9f);
        break;
    case 2:
        arrow.addTriangle(w * 0.5f, h * 0.8f, w * 0.1f, h * 0.3f, w * 0.9f, h * 0.3f);
        break;
    default:
        arrow.addTriangle(w * 0.2f, h * 0.5f, w * 0.7f, h * 0.1f, w * 0.7f, h * 0.9f);
        break;
    }
    const auto thumb = bar.findColour(juce::ScrollBar::thumbColourId);
    g.setColour(isButtonDown ? thumb.contrasting(0.2f) : thumb);
    g.fillPath(arrow);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.strokePath(arrow, juce::PathStrokeType(0.5f));
}

juce::ImageEffectFilter* QorlLookAndFeel::getScrollbarEffect()
{
    // Null means the bar is drawn as it is, with no shadow or glow filter over it.
    return nullptr;
}
