#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small switch that turns a module slot (or the arpeggiator) on and off. A plain toggle with
    its own skin: it holds no parameter and no engine reference; its owner listens to its clicks and
    carries them out, and shows a reported state without a notification.

    Drawn from the image `moduleswitch` at its own size from the top-left corner: on, in its own
    colours at alpha 1.0 under the mouse and 0.8 otherwise; off, as a white silhouette at 0.4 under
    the mouse and 0.2 otherwise. Message thread only. */
class ModuleEnableButton : public juce::ToggleButton
{
public:
    explicit ModuleEnableButton(juce::String name);
    ~ModuleEnableButton() override = default;

    /** The alpha of white the switch is drawn with in its present state. */
    float getDrawnAlpha() const;

    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE(ModuleEnableButton)
};
