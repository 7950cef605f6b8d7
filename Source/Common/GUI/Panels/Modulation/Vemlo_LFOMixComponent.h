#pragma once

#include "GUI/Widgets/Qorl_Component.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The LFO's mixed wave: the crossfade of its two shapes at their phases, drawn once into a cached
    image whenever a shape, the mix or a phase changes, with the part already played brightening
    towards the play position. Moving the position (every 70 ms while the slot is on) only moves the
    boundary of that gradient.

    Passive: clicks go through to the wave selector that owns it. Message thread only. */
class LFOMixComponent : public juce::Component, public QorlComponent
{
public:
    explicit LFOMixComponent(juce::Colour colour);
    ~LFOMixComponent() override = default;

    /** Shape table `i` (0 wave 1, 1 wave 2) of 257 floats (lent, constant data), or null. */
    void setData(int i, const float* table);
    /** The crossfade: 1 shows wave 1 alone, 0 wave 2 alone. */
    void setFader(float fader);
    /** Phase `i` (0..1) of wave i. */
    void setPhase(int i, float phase);
    /** The play position on the engine's 0..255 scale, limited to it. Does not repaint. */
    void setCurrentPosition(float position);

    float getPositionFraction() const noexcept { return positionFraction; }
    int getPositionInPixels() const noexcept { return positionInPixels; }
    /** The mixed wave as last drawn: white on transparent, the component's size. */
    const juce::Image& getWaveImage() const noexcept { return waveImage; }
    /** The y the mixed wave takes at pixel column `x`, or 0 without both tables. */
    float getWaveY(int x) const;

    void resized() override;
    void paint(juce::Graphics& g) override;

private:
    void rebuild();

    juce::Colour colour;
    juce::Image waveImage;
    const float* tables[2] = { nullptr, nullptr };
    float fader = 0.5f;
    float phases[2] = { 0.0f, 0.0f };
    float positionFraction = 0.0f;
    int positionInPixels = 0;

    JUCE_DECLARE_NON_COPYABLE(LFOMixComponent)
};
