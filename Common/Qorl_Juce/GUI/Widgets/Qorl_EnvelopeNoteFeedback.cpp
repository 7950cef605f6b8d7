/*
 * Draws one solid disc filling the component's bounds and lets mouse clicks pass through it.
 */
#include "GUI/Widgets/Qorl_EnvelopeNoteFeedback.h"

EnvelopeNoteFeedback::EnvelopeNoteFeedback(juce::Colour dotColour) : colour(dotColour)
{
    setInterceptsMouseClicks(false, false);
}

void EnvelopeNoteFeedback::paint(juce::Graphics& g)
{
    g.setColour(colour);
    g.fillEllipse(getLocalBounds().toFloat());
}
