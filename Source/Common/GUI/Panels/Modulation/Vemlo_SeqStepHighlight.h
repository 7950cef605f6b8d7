#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The bar of the step that is playing, laid over the step editor in a brighter colour. A child of
    its own, so moving it every 70 ms repaints only its old and new area. Clicks pass through it to
    the step editor. Owned by the step editor. Message thread only. */
class SeqStepHighlight : public juce::Component
{
public:
    explicit SeqStepHighlight(juce::Colour fillColour) : colour(fillColour)
    {
        setInterceptsMouseClicks(false, false);
    }

    juce::Colour getColour() const noexcept { return colour; }

    void paint(juce::Graphics& g) override { g.fillAll(colour); }

private:
    juce::Colour colour;
};
