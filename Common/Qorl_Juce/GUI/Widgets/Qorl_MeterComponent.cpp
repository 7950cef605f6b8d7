/*
 * Follows pushed levels with a fast rise and a delayed fall. setValue and the timer share the
 * shown level, the target and the hold counter, and paint turns the shown level into a lit width.
 */
#include "GUI/Widgets/Qorl_MeterComponent.h"

#include "Common/GUI/Images/Vemlo_ShellImagesData.h"

MeterComponent::MeterComponent(int meterStyle, int segments)
    : juce::Component("Meter Component"),
      image(juce::ImageCache::getFromMemory(ImagesData::levelmeter_png, ImagesData::levelmeter_pngSize)),
      style(meterStyle), segmentCount(segments)
{
    setInterceptsMouseClicks(false, false);
    startTimer(decayPeriodMs);
}

MeterComponent::~MeterComponent()
{
    stopTimer();
}

void MeterComponent::setValue(float level)
{
    level = juce::jlimit(0.0f, 1.0f, level);
    // An equal level does not reload the hold; only a higher one does.
    if (level > shown)
    {
        holdCounter = holdTicks;
        shown = level;
        repaint();
    }
    target = level;
}

void MeterComponent::timerCallback()
{
    if (holdCounter > 0)
    {
        --holdCounter;
        return;
    }
    // From 1 toward 0 the ticks give 0.707, then about 0.5.
    shown = target + (shown - target) * decayFactor;
    if (shown - target > 0.01f)
        repaint();
    else if (shown != target)
    {
        shown = target;
        repaint();
    }
}

int MeterComponent::getLitWidth() const noexcept
{
    // Truncation lights full segments only: 0.57 with 10 segments gives 0.5, or 100 of 200 pixels.
    const float fraction = segmentCount > 0 ? (float)(int)(shown * (float)segmentCount) / (float)segmentCount : shown;
    return (int)((float)getWidth() * fraction);
}

void MeterComponent::paint(juce::Graphics& g)
{
    if (style != 1)
        return;
    g.setOpacity(0.2f);
    g.drawImageAt(image, 0, 0);
    g.setOpacity(1.0f);
    const int lit = getLitWidth();
    if (lit > 0)
        g.drawImage(image, 0, 0, lit, getHeight(), 0, 0, lit, getHeight());
}
