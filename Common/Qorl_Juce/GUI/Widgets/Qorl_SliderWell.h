#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The well a bar slider's value sits in, as the bar sliders and the cable amount slider draw it:
    a near-black frame with its corners a little lighter, the display background inside and the
    displays' inner shadow over it. Message thread only. */
class QorlSliderWell
{
public:
    /** Takes the inner shadow from the image cache. */
    QorlSliderWell();

    /** Paints the well over (0, 0, w, h). */
    void paint(juce::Graphics& g, int w, int h) const;

private:
    juce::Image shadow;
};
