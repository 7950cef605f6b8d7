#pragma once

#include "GUI/Widgets/Qorl_Knob.h"
#include "GUI/Widgets/Qorl_SliderWell.h"

/** The instrument's bar slider: a flat bar in a display well, tinted with a colour, filled from the
    start (unipolar) or from the centre (bipolar), with a 4-pixel marker at the value. Everything but
    the drawing is QorlKnob's: bound to a parameter for the panels and pages, or free (unbound) for
    owners that listen to it themselves (the randomizer ranges, the controller table's ranges).

    Horizontal or vertical by its JUCE style (the horizontal bar style draws as horizontal too); no
    text box; range 0..1 with interval 0.01 until the owner changes them. Drawn white instead of its
    tint while its enablement is off; alphas follow its opacity. Message thread only. */
class VemloSlider : public QorlKnob
{
public:
    /** A free slider. */
    VemloSlider(juce::String name, bool bipolar, juce::Slider::SliderStyle style, juce::Colour colour);
    /** A slider bound to `parameterIndex` through `editor`. */
    VemloSlider(juce::String name, QorlEditorInterface* editor, int parameterIndex, bool bipolar,
                juce::Slider::SliderStyle style, juce::Colour colour);
    ~VemloSlider() override = default;

    void paint(juce::Graphics& g) override;

    juce::Colour getColour() const noexcept { return colour; }

private:
    void setUp(juce::Slider::SliderStyle style);
    bool isVerticalBar() const noexcept;

    juce::Colour colour;
    QorlSliderWell well;

    JUCE_DECLARE_NON_COPYABLE(VemloSlider)
};
