// The modulation source socket: a ring around a dot, and its highlight, a disc that fills the ring's
// inside. Both are white masks that the socket tints with its cable colour; the socket draws the
// ring scaled to 24 x 24 and the 22 x 22 highlight at (1, 1), so the two share one centre.

#include "Common/GUI/Images/Vemlo_ImagePainters.h"

void paintSourceSocket(juce::Graphics& g, int width, int height, float)
{
    const auto bounds = juce::Rectangle<float>(0.0f, 0.0f, (float)width, (float)height);
    g.setColour(juce::Colours::white);
    g.drawEllipse(bounds.reduced(2.0f), 2.5f);
    g.fillEllipse(bounds.withSizeKeepingCentre(9.0f, 9.0f));
}

void paintSourceSocketHighlight(juce::Graphics& g, int width, int height, float)
{
    const auto bounds = juce::Rectangle<float>(0.0f, 0.0f, (float)width, (float)height);
    g.setColour(juce::Colours::white.withAlpha(0.55f));
    g.fillEllipse(bounds.withSizeKeepingCentre(14.0f, 14.0f));
}
