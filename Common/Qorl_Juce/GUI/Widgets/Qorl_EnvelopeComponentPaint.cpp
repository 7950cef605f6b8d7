// The envelope editor's drawing: a display well, the curve through its three shaped segments
// (each 101 points, t in steps of 0.01) with the sustain part between, filled beneath, and the
// four handles. The voice dots are children and draw themselves on top.

#include "GUI/Widgets/Qorl_EnvelopeComponent.h"

#include "Common/GUI/Vemlo_Colors.h"

void EnvelopeComponent::paint(juce::Graphics& g)
{
    const int width = getWidth(), height = getHeight();

    g.setColour(juce::Colour(9, 9, 9));
    g.drawRect(0, 0, width, height, 1);
    g.setColour(juce::Colour(13, 13, 13));
    for (const auto& corner :
         { juce::Point<int>(0, 0), { width - 1, 0 }, { 0, height - 1 }, { width - 1, height - 1 } })
        g.fillRect(corner.x, corner.y, 1, 1);
    g.setColour(VEMLO_DISPLAY_BACKGROUND);
    g.fillRect(1, 1, width - 2, height - 2);
    g.setColour(juce::Colours::black.withAlpha(0.2f));
    for (const auto& corner :
         { juce::Point<int>(1, 1), { 1, height - 2 }, { width - 2, 1 }, { width - 2, height - 2 } })
        g.fillRect(corner.x, corner.y, 1, 1);
    g.drawImage(shadowImage, 0, 0, width - 1, height, 0, 0, width, height, true);

    juce::Path curve;
    curve.startNewSubPath((float)leftMargin, (float)(topMargin + curveHeight));
    // t accumulates in single precision: 0, 0.01, ... ends just below 1 after 100 steps.
    for (float t = 0.0f; t <= 1.0f; t += 0.01f)
        curve.lineTo((float)leftMargin + t * (attackX - (float)leftMargin), yOfLevel(attackLevel(t)));
    for (float t = 0.0f; t <= 1.0f; t += 0.01f)
        curve.lineTo(attackX + t * (decayX - attackX), yOfLevel(decayLevel(t)));
    curve.lineTo(sustainEndX, sustainY);
    for (float t = 0.0f; t <= 1.0f; t += 0.01f)
        curve.lineTo(sustainEndX + t * (releaseX - sustainEndX), yOfLevel(releaseLevel(t)));
    const juce::Path rounded = curve.createPathWithRoundedCorners(4.0f);

    g.setColour(curveColour.withAlpha(0.5f + 0.5f * opacity));
    g.strokePath(rounded, juce::PathStrokeType(1.5f));
    g.setColour(curveColour.withAlpha(0.1f + 0.1f * opacity));
    g.fillPath(rounded);

    g.setColour(curveColour.darker((1.0f - opacity) * 0.5f));
    const float diameter = 2.0f * (float)handleRadius;
    for (int handle = 0; handle < numHandles; ++handle)
    {
        const auto at = getHandlePosition(handle);
        g.fillEllipse(at.x - (float)handleRadius, at.y - (float)handleRadius, diameter, diameter);
    }

    g.setColour(juce::Colour(9, 9, 9));
    g.drawLine(1.0f, (float)height - 1.0f, (float)width - 1.0f, (float)height - 1.0f);
}
