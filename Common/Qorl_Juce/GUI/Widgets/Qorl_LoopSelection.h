#pragma once

#include "Editor/Qorl_GUIParameterListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class QorlEditorInterface;

/** The loop range of a 16-step sequencer: a thin bar over the steps from the loop's first to its
    last step. Dragging its left edge moves the start, its right edge the end, its middle the whole
    range; every step change is sent at once (step s as s / 15). The bar shows what the engine
    holds: it moves when the sent values come back.

    Bound to the loop start and end parameters, registered with the editor for both from its
    constructor to its destructor; no value popup and no learn overlay. The editor must outlive it.
    Message thread only. */
class QorlLoopSelection : public juce::Component, public QorlGUIParameterListener
{
public:
    static constexpr int numSteps = 16;
    static constexpr int lastStep = numSteps - 1;

    /** Reads both values now; the fourth argument is not used. */
    QorlLoopSelection(QorlEditorInterface* editor, int startIndex, int endIndex, int, juce::Colour colour);
    ~QorlLoopSelection() override;

    int getStartStep() const noexcept { return startStep; }
    int getEndStep() const noexcept { return endStep; }
    /** 0 none, 1 start edge, 2 end edge, 3 whole range. */
    int getDragMode() const noexcept { return dragMode; }
    float getStepWidth() const noexcept { return stepWidth; }

    /** Set the step if it differs and, with `send`, send it. */
    void setStart(int step, bool send);
    void setEnd(int step, bool send);
    /** The step under x, 0..15. */
    int getStepAtPosition(int x, int y) const;
    static int constrainStep(int step) { return juce::jlimit(0, lastStep, step); }

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    void update() override;
    void SetParameterFromFilter(int index, float value, float mappedValue) override;
    void SetMidiLearnMode(bool) override {}
    void SetAssignedCC(int, int, bool) override {}
    void removeAssignedCC(int, int, bool) override {}
    void updateAssignedCC() override {}

private:
    static int stepOf(float value) { return constrainStep(static_cast<int>(value * static_cast<float>(lastStep))); }
    void dragWholeRange(const juce::MouseEvent& event);

    juce::Colour colour;
    QorlEditorInterface* editor;
    int startIndex;
    int endIndex;
    float stepWidth = 0.0f;
    int startStep = 0;
    int endStep = 0;
    int dragMode = 0;
    int startAtPress = 0;
    int endAtPress = 0;
    bool mouseOver = false;

    JUCE_DECLARE_NON_COPYABLE(QorlLoopSelection)
};
