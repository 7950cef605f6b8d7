#pragma once

#include "GUI/Widgets/Qorl_Component.h"
#include "GUI/Widgets/Qorl_ToggleButton.h"

#include <memory>

/** The instrument's small image switch, bound to one on/off parameter (QorlToggleButton's plain
    form: on exactly at 1 when built or refreshed, above 0 when the engine reports it). Drawn from
    layered masks over a black recess: the face, light from above (or from below while pressed) and
    a highlight line; its caption (the name) reads yellow while on and enabled. A single button
    (41 x 16, with its own recess) or the left or right half of a joined pair (40 x 16 each, drawn on
    the pair's recess). Message thread only. */
class VemloToggleButton : public QorlToggleButton, public QorlComponent
{
public:
    enum Variant
    {
        single = 0,
        leftHalf = 1,
        rightHalf = 2 ///< any other value
    };

    VemloToggleButton(const juce::String& name, QorlEditorInterface* editor, int parameterIndex, int variant);
    ~VemloToggleButton() override = default;

    /** Bounds (x, y, 41, 16) for the single button, (x, y, 40, 16) for a half. */
    void setTopleft(int x, int y);

    int getVariant() const noexcept { return variant; }
    const juce::Font& getCaptionFont() const noexcept { return captionFont; }
    /** The caption colour in the given state. */
    juce::Colour captionColour(bool isButtonDown) const;

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    int variant;
    juce::Image background, gradient, gradientReverse, light, lightReverse, shape;
    juce::Font captionFont;

    JUCE_DECLARE_NON_COPYABLE(VemloToggleButton)
};

/** Two half switches on one recess (81 x 16), bound to two parameters: the oscillators' "Sync" and
    "Sub". The halves meet with a one-pixel seam; the pair's opacity and enablement are the halves'.
    Owns the halves. Message thread only. */
class VemloDualToggleButton : public juce::Component, public QorlComponent
{
public:
    VemloDualToggleButton(QorlEditorInterface* editor, int leftParameterIndex, int rightParameterIndex,
                          juce::String leftText, juce::String rightText);
    ~VemloDualToggleButton() override;

    /** Bounds (x, y, 81, 16). */
    void setTopleft(int x, int y);

    /** Passed to both halves; the pair's own values stay. Nothing is repainted. */
    void setOpacity(float opacity) override;
    void setEnablement(bool enabled) override;

    VemloToggleButton& getLeftHalf() const noexcept { return *left; }
    VemloToggleButton& getRightHalf() const noexcept { return *right; }

    void paint(juce::Graphics& g) override;

private:
    juce::Image background;
    std::unique_ptr<VemloToggleButton> left, right;

    JUCE_DECLARE_NON_COPYABLE(VemloDualToggleButton)
};
