#pragma once

#include "Common/GUI/Panels/Modulation/Vemlo_SeqStepHighlight.h"
#include "Editor/Qorl_GUIParameterListener.h"
#include "GUI/Widgets/Qorl_Component.h"
#include "GUI/Widgets/Qorl_MidiLearnSlots.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class QorlEditorInterface;
class QorlLoopSelection;
class QorlPopupDisplayComponent;
struct ParameterInfo;

/** The 16-step editor of one step sequencer: each step a bipolar level drawn as a bar from the
    centre line. The player paints levels with the mouse (one value per step under the pointer, on
    the 0.01 grid, or on semitones, 1/12, in note mode); a double-click centres one step; the
    panel's "Reset" and "random" buttons (this editor listens to them) centre or randomize all
    sixteen. The loop strip on top edits the loop range; steps outside the loop are drawn weaker.
    While feedback is on, a highlight covers the bar of the step that is playing.

    Mouse edits are coalesced: the step under the pointer is written once per message-loop turn,
    and a step whose value is still pending is written at once when the pointer moves on to another
    step, and on release, so no painted value is lost. Values shown follow the engine: a write
    comes back through the fan-out.

    A step parameter's normalised value v shows as 2v - 1 (-1..1). Registered with the editor for
    the 16 steps, the note mode and the loop range from construction to destruction; the editor
    and the synthesizer outlive it. Owned by the sequencer panel. Message thread only. */
class VemloModSeq : public juce::Component,
                    public QorlGUIParameterListener,
                    public juce::Button::Listener,
                    public QorlComponent,
                    public juce::AsyncUpdater
{
public:
    static constexpr int numSteps = 16;
    static constexpr int numSequencers = 5;
    /** Top of the value area, below the loop strip. */
    static constexpr int valueTop = 11;

    /** `seqNumber` 0..4 picks the step and note-mode parameters (limited to that range);
        `stepWidth` pixels per step; the loop indices go to the loop strip. */
    VemloModSeq(QorlEditorInterface* editor, juce::Colour colour, int seqNumber, int stepWidth, int height,
                int loopStartIndex, int loopEndIndex, int loopDirectionIndex);
    ~VemloModSeq() override;

    /** The first step's and the note mode's parameter index of sequencer `seqNumber` (0..4). */
    static int firstStepIndexOf(int seqNumber);
    static int noteModeIndexOf(int seqNumber);

    /** Bounds (x, y, 16 x step width + 1, height). */
    void setTopleft(int x, int y);
    /** Sets step `step` (0..15). Without `write`, `value` is a display value (-1..1) from the engine.
        With `write` and not `immediate` (the mouse), a display value that is written coalesced; with
        both (reset, double-click, randomize), a normalised value (0..1) written now. Values are
        limited to -1..1; a step outside 0..15 is ignored. */
    void setValue(int step, float value, bool write, bool immediate);
    /** Writes a random value to every step (semitones in note mode). */
    void randomize();
    /** The step and display value under a mouse position. */
    void getParamsForPosition(const juce::MouseEvent& event, int& step, float& value) const;
    void getParamsForPosition(int x, int y, int& step, float& value) const;
    /** The value bubble's text of display value `value` of the row `info`. */
    juce::String getTextFromValue(const ParameterInfo* info, double value) const;
    /** The highlight covers the bar of `step`; ignored unless 0..15. */
    void setCurrentPosition(int step);
    /** Shows (on) or hides the highlight. */
    void setFeedbackEnabled(bool on);
    /** Whether a press shows a value bubble, and the component that hosts it (null: the desktop). */
    void setPopupDisplayEnabled(bool enabled, juce::Component* host);

    float getDisplayValue(int step) const { return values[(size_t)juce::jlimit(0, numSteps - 1, step)]; }
    bool isNoteMode() const noexcept { return noteMode; }
    int getLoopStartStep() const noexcept { return loopStartStep; }
    int getLoopEndStep() const noexcept { return loopEndStep; }
    int getCurrentStep() const noexcept { return currentStep; }
    int getDraggedStep() const noexcept { return draggedStep; }
    int getStepWidth() const noexcept { return stepWidth; }
    /** Height of the value area. */
    int getValueHeight() const noexcept { return valueHeight; }
    /** The centre line's y. */
    int getCentreY() const noexcept { return valueHeight / 2 + valueTop; }
    const SeqStepHighlight& getHighlight() const noexcept { return *highlight; }
    QorlLoopSelection& getLoopSelection() const noexcept { return *loopSelection; }
    QorlPopupDisplayComponent* getPopup() const noexcept { return popup.get(); }
    MidiLearnToggleButton* getLearnOverlay(int step) const { return learn.getOverlay(step); }
    int getCCNumber(int step) const { return learn.getCCNumber(step); }

    /** "random" randomizes, "Reset" centres every step; other buttons are ignored. */
    void buttonClicked(juce::Button* button) override;

    void update() override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool on) override;
    void SetAssignedCC(int index, int cc, bool repaint) override { learn.setAssigned(index, cc, repaint); }
    void removeAssignedCC(int index, int, bool repaint) override { learn.removeAssigned(index, repaint); }
    void updateAssignedCC() override { learn.reloadAssigned(); }

    /** Writes the step whose mouse value is pending, then repaints. */
    void handleAsyncUpdate() override;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

private:
    int stepIndex(int step) const noexcept { return firstStepIndex + step; }
    static int loopStepOf(float value);
    /** Writes the normalised value of `step` now. */
    void writeStep(int step, float normalisedValue);
    /** The bubble shows step `step`, if one is open. */
    void showInPopup(int step);
    juce::Rectangle<int> columnOf(int step) const;

    QorlEditorInterface* editor;
    juce::Colour colour;
    int stepWidth;
    int height;
    int valueHeight;
    std::array<float, numSteps> values {};
    int firstStepIndex, noteModeIndex, loopStartIndex, loopEndIndex;
    int loopStartStep = 2, loopEndStep = 5;
    bool noteMode = false;
    std::array<const ParameterInfo*, numSteps> rows {};
    bool popupEnabled = false;
    juce::Component* popupHost = nullptr;
    std::unique_ptr<QorlPopupDisplayComponent> popup;
    int currentStep = 0;
    bool feedbackEnabled = false;
    bool mouseIsDown = false;
    int draggedStep = -1;
    /** The step whose mouse value waits for the asynchronous update, -1 none. */
    int pendingStep = -1;
    QorlMidiLearnSlots learn;
    std::unique_ptr<SeqStepHighlight> highlight;
    std::unique_ptr<QorlLoopSelection> loopSelection;
    juce::Image shadowImage;

    JUCE_DECLARE_NON_COPYABLE(VemloModSeq)
};
