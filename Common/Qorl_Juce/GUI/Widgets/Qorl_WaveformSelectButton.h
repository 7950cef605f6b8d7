#pragma once

#include "GUI/Widgets/Qorl_Component.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One button of the analog oscillator's waveform switch: the oscillator-switch skin with the icon
    of its waveform (0 sine, 1 saw, 2 rectangle, 3 triangle; any other type shows the sine), lit
    yellow while on. Its mix-in's opacity and enablement tint it. Owned by its switch
    (QorlWaveformSelectComponent). Message thread only. */
class QorlWaveformSelectButton : public juce::ToggleButton, public QorlComponent
{
public:
    explicit QorlWaveformSelectButton(int type);

    int getType() const noexcept { return type; }

protected:
    void paintButton(juce::Graphics& g, bool isMouseOverButton, bool isButtonDown) override;

private:
    int type;
    juce::Image gradientImage;
    juce::Image iconImage;
    juce::Image lightImage;
    juce::Image shapeImage;
    juce::Image gradientReverseImage;
    juce::Image lightReverseImage;

    JUCE_DECLARE_NON_COPYABLE(QorlWaveformSelectButton)
};
