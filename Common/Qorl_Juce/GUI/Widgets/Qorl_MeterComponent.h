#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A small horizontal level meter drawn from the image `levelmeter`: a dim copy of the whole image
    (alpha 0.2) with its left part lit in proportion to the shown level, continuously or in equal
    steps. A rise shows at once; a fall is held for four timer ticks and then followed by an
    exponential decay (factor 0.707 a tick) toward the latest level, snapping onto it once within 0.01.

    The owner pushes levels (the tool bar polls the synthesizer); the meter never reads the engine.
    Its own timer runs every 50 ms for its whole life; a resting meter repaints nothing. Message
    thread only. */
class MeterComponent : public juce::Component, private juce::Timer
{
public:
    static constexpr int decayPeriodMs = 50;
    static constexpr float decayFactor = 0.707f;
    static constexpr int holdTicks = 4;

    /** Style 1 draws the meter; any other style draws nothing (the meter still follows levels).
        `segmentCount` 0 lights a continuous bar, n > 0 lights it in n equal steps. */
    MeterComponent(int style, int segmentCount);
    ~MeterComponent() override;

    /** A new level, limited to 0..1. Above the shown level it shows at once and reloads the hold. */
    void setValue(float level);

    /** One tick: a hold step while the hold lasts, else one decay step toward the latest level. */
    void timerCallback() override;

    float getShownLevel() const noexcept { return shown; }
    float getTargetLevel() const noexcept { return target; }
    int getHoldCounter() const noexcept { return holdCounter; }
    /** The lit width in pixels at the component's present width. */
    int getLitWidth() const noexcept;

    void paint(juce::Graphics& g) override;

private:
    juce::Image image;
    float shown = 0.0f;
    int style;
    int segmentCount;
    float target = 0.0f;
    int holdCounter = 0;

    JUCE_DECLARE_NON_COPYABLE(MeterComponent)
};
