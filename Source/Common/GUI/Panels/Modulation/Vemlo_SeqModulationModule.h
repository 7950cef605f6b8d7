#pragma once

#include "Common/GUI/Panels/Modulation/Vemlo_FeedbackModuleComponent.h"
#include "Common/GUI/Panels/Vemlo_PanelControls.h"

#include <memory>

class QorlNoteToggleButton;
class QorlRandomButton;
class QorlResetButton;
class QorlSynthesizerInterface;
class VemloModSeq;

/** The panel of one of the five step sequencers (modules 47 to 51, sequencer n = module id - 47),
    the third alternative of a modulation slot: the 16-step editor with its loop strip, the rate
    (tempo-synced while "Sync" is on) and smooth knobs with their sockets, "Sync", "Retrig", the
    note switch, "reset" and "random", the source socket and the sub-preset menu. While shown and
    its slot is on, the playing step is highlighted, moved every 70 ms. Built by its modulation
    slot. Message thread only. */
class SeqModulationModule : public VemloFeedbackModuleComponent
{
public:
    static constexpr int firstModuleId = 47;
    static constexpr int numSequencers = 5;
    static constexpr int parametersPerSequencer = 22;
    /** Where the engine publishes sequencer n's step (0..15) for the editor. */
    static constexpr int firstStepValue = 17;

    /** `moduleId` 47..51 (held to that range). */
    SeqModulationModule(QorlEditorInterface* editor, juce::String name, int moduleId);
    ~SeqModulationModule() override;

    /** Sequencer n's first parameter (its loop start). */
    static int firstParameterOf(int sequencer) { return 243 + parametersPerSequencer * sequencer; }
    /** Sequencer n's note-mode parameter; its loop direction is the next one. */
    static int noteModeParameterOf(int sequencer) { return 568 + 3 * sequencer; }

    void setPopupDisplay(bool enabled, juce::Component* host) override;

    int getSequencerNumber() const noexcept { return sequencerNumber; }
    VemloModSeq& getStepEditor() const noexcept { return *steps; }
    const VemloPanelControls& getControls() const noexcept { return controls; }
    QorlNoteToggleButton& getNoteButton() const noexcept { return *noteButton; }
    QorlResetButton& getResetButton() const noexcept { return *resetButton; }
    QorlRandomButton& getRandomButton() const noexcept { return *randomButton; }

private:
    void feedbackSwitched(bool on) override;
    void pollFeedback() override;

    int sequencerNumber;
    QorlSynthesizerInterface* synthesizer;
    juce::Colour colour;
    std::unique_ptr<ConnectionSource> output;
    std::unique_ptr<VemloModSeq> steps;
    VemloPanelControls controls;
    std::unique_ptr<QorlNoteToggleButton> noteButton;
    std::unique_ptr<QorlResetButton> resetButton;
    std::unique_ptr<QorlRandomButton> randomButton;
};
