#pragma once

#include "Common/GUI/Panels/Modulation/Vemlo_FeedbackModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_PanelControls.h"
#include "GUI/Widgets/Qorl_Component.h"

#include <memory>

class LFOWavetableSelector;
class QorlSynthesizerInterface;

/** The panel of one of the five LFOs (modules 42 to 46, LFO n = module id - 42), the second
    alternative of a modulation slot: the wave selector with its two shapes, phases and mix, the
    rate (tempo-synced while "Sync" is on) and level knobs with their sockets, "Sync" and "Retrig",
    the "fade in" and "delay" sliders, a socket that modulates the mix, the LFO's source socket and
    its sub-preset menu. While shown and its slot is on, the selector's play position moves every
    70 ms. Built by its modulation slot. Message thread only. */
class VemloWavetableLFO : public VemloFeedbackModuleComponent
{
public:
    static constexpr int firstModuleId = 42;
    static constexpr int numLfos = 5;
    static constexpr int parametersPerLfo = 12;
    /** Where the engine publishes LFO n's play position (0..255) for the editor. */
    static constexpr int firstPositionValue = 12;

    /** `moduleId` 42..46 (held to that range). */
    VemloWavetableLFO(QorlEditorInterface* editor, juce::String name, int moduleId);
    ~VemloWavetableLFO() override;

    /** LFO n's first parameter (its rate). */
    static int firstParameterOf(int lfo) { return 183 + parametersPerLfo * lfo; }

    void setPopupDisplay(bool enabled, juce::Component* host) override;
    void paint(juce::Graphics& g) override;

    int getLfoNumber() const noexcept { return lfoNumber; }
    LFOWavetableSelector& getSelector() const noexcept { return *selector; }
    const VemloPanelControls& getControls() const noexcept { return controls; }
    /** The look the slider captions are drawn with. */
    const QorlComponent& getCaptionLook() const noexcept { return captionLook; }

private:
    struct CaptionLook : QorlComponent
    {
    };

    void pollFeedback() override;

    int lfoNumber;
    QorlSynthesizerInterface* synthesizer;
    juce::Colour colour;
    std::unique_ptr<ConnectionSource> output;
    std::unique_ptr<LFOWavetableSelector> selector;
    VemloPanelControls controls;
    CaptionLook captionLook;
    juce::Image fadeInImage, delayImage;
};
