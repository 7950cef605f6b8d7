/*
 * Paints a bar slider in three layers, the well, the translucent fill and the marker, so that the
 * marker stays visible over the fill. Both constructors end in setUp(), which gives bound and free
 * sliders the same style and range. Every paint works out the geometry afresh from the current
 * value and size.
 */
#include "Common/GUI/Widgets/Vemlo_Slider.h"

VemloSlider::VemloSlider(juce::String name, bool bipolar, juce::Slider::SliderStyle style, juce::Colour tint)
    : QorlKnob(name, bipolar), colour(tint)
{
    setUp(style);
}

VemloSlider::VemloSlider(juce::String name, QorlEditorInterface* editor, int parameterIndex, bool bipolar,
                         juce::Slider::SliderStyle style, juce::Colour tint)
    : QorlKnob(name, editor, parameterIndex, bipolar), colour(tint)
{
    setUp(style);
}

void VemloSlider::setUp(juce::Slider::SliderStyle style)
{
    setSliderStyle(style);
    setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    setRange(0.0, 1.0, 0.01);
}

bool VemloSlider::isVerticalBar() const noexcept
{
    const auto style = getSliderStyle();
    return style == juce::Slider::LinearVertical || style == juce::Slider::LinearBarVertical;
}

void VemloSlider::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();

    well.paint(g, w, h);

    const double value = getValue();
    // The marker and the unipolar fill use this proportion and so follow whatever range is set.
    // The bipolar fill measures the raw value from 0.5, which is the centre of the range 0 to 1.
    const auto p = (float)valueToProportionOfLength(value);
    const juce::Colour marker =
        enablement ? colour.withAlpha(0.7f + 0.3f * opacity) : juce::Colours::white.withAlpha(0.5f + 0.5f * opacity);
    const juce::Colour fill =
        enablement ? colour.withAlpha(0.1f + 0.2f * opacity) : juce::Colours::white.withAlpha(0.135f + 0.2f * opacity);
    juce::Rectangle<int> bar, mark;
    if (isVerticalBar())
    {
        if (isBipolar())
        {
            // A positive e means a value below the centre. With h = 102, value 0.25 gives e = 25
            // and a bar from row 52 down; value 0.75 gives e = -25 and a bar from row 26 to the
            // centre.
            const int e = (int)((0.5 - value) * (double)(h - 2));
            bar = e >= 0 ? juce::Rectangle<int>(1, h / 2 + 1, w - 2, e) : juce::Rectangle<int>(1, h / 2 + e, w - 2, -e);
        }
        else
        {
            const int t = (int)((float)(h - 2) * p);
            bar = { 1, h - 1 - t, w - 2, t };
        }
        // The marker travels h - 6 pixels, from y = h - 5 at proportion 0 to y = 1 at proportion
        // 1, so its 4 pixels stay inside the one-pixel border.
        mark = { 1, h - 5 - (int)(p * (float)(h - 6)), w - 2, 4 };
    }
    else
    {
        if (isBipolar())
        {
            const int e = (int)((0.5 - value) * (double)(w - 2));
            bar = e >= 0 ? juce::Rectangle<int>(w / 2 - e, 1, e, h - 2) : juce::Rectangle<int>(w / 2, 1, -e, h - 2);
        }
        else
        {
            const int t = (int)((float)(w - 2) * p);
            bar = { 1, 1, t, h - 2 };
        }
        mark = { (int)(p * (float)(w - 6)) + 1, 1, 4, h - 2 };
    }
    g.setColour(fill);
    g.fillRect(bar);
    g.setColour(marker);
    g.fillRect(mark);
}
