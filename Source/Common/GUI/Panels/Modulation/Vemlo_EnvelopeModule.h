#pragma once

#include "Common/GUI/Panels/Modulation/Vemlo_FeedbackModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_PanelControls.h"

#include <memory>

class EnvelopeComponent;

/** The panel of one of the five envelopes (modules 2 to 6, envelope e = module id - 2), the first
    alternative of a modulation slot: the curve editor of its attack, decay, sustain and release, a
    vertical "Snap" slider for the curves' shape, and the envelope's source socket. While shown and
    its slot is on, the dots of the playing voices move every 70 ms. Built by its modulation slot.
    Message thread only. */
class EnvelopeModule : public VemloFeedbackModuleComponent
{
public:
    static constexpr int firstModuleId = 2;
    static constexpr int numEnvelopes = 5;

    /** `moduleId` 2..6 (held to that range). */
    EnvelopeModule(QorlEditorInterface* editor, juce::String name, int moduleId);
    ~EnvelopeModule() override;

    /** Envelope e's attack index; decay, sustain, release and snap follow it. */
    static int firstParameterOf(int envelope) { return 3 + 5 * envelope; }

    void setPopupDisplay(bool enabled, juce::Component* host) override;

    int getEnvelopeNumber() const noexcept { return envelopeNumber; }
    EnvelopeComponent& getCurveEditor() const noexcept { return *curveEditor; }
    const VemloPanelControls& getControls() const noexcept { return controls; }

private:
    void feedbackSwitched(bool on) override;
    void pollFeedback() override;

    int envelopeNumber;
    juce::Colour colour;
    std::unique_ptr<EnvelopeComponent> curveEditor;
    std::unique_ptr<ConnectionSource> output;
    VemloPanelControls controls;
};
