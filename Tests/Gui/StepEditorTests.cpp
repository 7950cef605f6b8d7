// The step sequencer's 16-step editor against the real sequencer parameters: where a press lands
// (step and value, on the 0.01 grid or on semitones), what painting, reset, randomize and a
// double-click write, that a painted value is never lost to the coalescing or to a late echo, the
// loop range and note mode it follows, the play-position highlight and the learn overlays.

#include "Common/GUI/Panels/Modulation/Vemlo_ModSeq.h"
#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "GUI/Widgets/Qorl_MidiLearnToggleButton.h"
#include "GUI/Widgets/Qorl_PopupDisplayComponent.h"
#include "GUI/Widgets/Qorl_PanelButtons.h"
#include "Gui/GuiRig.h"
#include "Gui/ParameterRecorder.h"
#include "Gui/Pointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int stepWidth = 12, editorHeight = 73;
/** The centre line's y at that height: 61 / 2 + 11. */
constexpr int centreY = 41;

struct Sequencer
{
    int number, firstStep, loopStart, loopEnd, loopDirection, noteMode;
};
constexpr Sequencer seq1 { 0, 246, 243, 244, 569, 568 };
constexpr Sequencer seq4 { 3, 312, 309, 310, 578, 577 };

class StepEditor : public ::testing::Test
{
protected:
    void build(const Sequencer& sequencer)
    {
        seq = sequencer;
        steps = std::make_unique<VemloModSeq>(&editor, juce::Colours::orange, seq.number, stepWidth, editorHeight,
                                              seq.loopStart, seq.loopEnd, seq.loopDirection);
        steps->setTopleft(4, 4);
        host.setSize(400, 200);
        host.addAndMakeVisible(*steps);
        steps->update();
    }
    /** The engine holds `value` under `index`; the fan-out tells the editor. */
    void holds(int index, float value)
    {
        processor.engine.parameters->setParameter(index, value);
        gui::pump(5);
    }
    float engineValue(int index) { return editor.GetParameterFromFilter(index); }
    /** The x of the middle of step `step`. */
    static float xOf(int step) { return (float)(step * stepWidth + 1 + stepWidth / 2); }

    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
    juce::Component host;
    Sequencer seq {};
    std::unique_ptr<VemloModSeq> steps;
};
} // namespace

TEST_F(StepEditor, APositionGivesItsStepAndAValueOnTheGridOfTheMode)
{
    build(seq1);
    const struct
    {
        int x, y;
        bool noteMode;
        int step;
        float value;
    } cases[] = {
        { 1, 11, false, 0, 0.98f },              // 2 x 30 / 61 = 0.984, on the 0.01 grid
        { 1, 72, false, 0, -1.0f },              // below the range: clamped
        { 1, centreY, false, 0, 0.0f },          // the centre line
        { 0, 20, false, 0, 0.69f },              // left of the first step: step 0
        { 190, 20, false, 15, 0.69f },           // the last step
        { 400, 20, false, 15, 0.69f },           // beyond the last step: step 15
        { 30, centreY - 10, true, 2, 4.0f / 12 }, // 0.328 on semitones: 4
        { 30, centreY + 10, true, 2, -4.0f / 12 },
        { 30, 11, true, 2, 1.0f }, // 0.984 rounds up to a whole octave
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.x) + ", " + juce::String(c.y) + (c.noteMode ? " note" : ""));
        holds(seq.noteMode, c.noteMode ? 1.0f : 0.0f);
        ASSERT_EQ(steps->isNoteMode(), c.noteMode);
        int step = -1;
        float value = 2.0f;
        steps->getParamsForPosition(c.x, c.y, step, value);
        EXPECT_EQ(step, c.step);
        EXPECT_NEAR(value, c.value, 1e-6f);
    }
    holds(seq.noteMode, 0.999f);
    EXPECT_FALSE(steps->isNoteMode()) << "note mode is on only at exactly 1";
}

TEST_F(StepEditor, PressesInNoteModeWriteWholeSemitones)
{
    build(seq4);
    holds(seq.noteMode, 1.0f);
    for (int semitones = -12; semitones <= 12; semitones += 3)
    {
        SCOPED_TRACE(semitones);
        // A semitone is 61 / 24 pixels; aim a little off it, the grid puts the value back on it.
        const float y = (float)centreY - (float)semitones * 61.0f / 24.0f + 0.7f;
        gui::Pointer pointer(*steps);
        pointer.press(xOf(5), y);
        pointer.release(xOf(5), y);
        const float expected = (1.0f + (float)semitones / 12.0f) / 2.0f;
        EXPECT_NEAR(engineValue(seq.firstStep + 5), expected, 1e-6f);
        gui::pump(5);
        EXPECT_NEAR(steps->getDisplayValue(5), (float)semitones / 12.0f, 1e-6f) << "shown as the engine echoes it";
    }
}

TEST_F(StepEditor, ResetCentresAllSixteenStepsAndRandomizeWritesNewValues)
{
    build(seq4);
    for (int step = 0; step < VemloModSeq::numSteps; ++step)
        holds(seq.firstStep + step, 0.9f);
    holds(seq1.firstStep, 0.9f);
    steps->update();
    std::vector<int> indices;
    for (int step = 0; step < VemloModSeq::numSteps; ++step)
        indices.push_back(seq.firstStep + step);
    gui::ParameterRecorder recorder(editor, indices);

    QorlResetButton reset("Reset");
    reset.addListener(steps.get());
    reset.triggerClick();
    gui::pump(20);
    ASSERT_EQ(recorder.changes.size(), (size_t)VemloModSeq::numSteps) << "one write per step";
    for (int step = 0; step < VemloModSeq::numSteps; ++step)
    {
        EXPECT_EQ(recorder.changes[(size_t)step], (gui::ParameterRecorder::Change { seq.firstStep + step, 0.5f }));
        EXPECT_EQ(steps->getDisplayValue(step), 0.0f) << "a centre line";
    }
    EXPECT_EQ(engineValue(seq1.firstStep), 0.9f) << "another sequencer is not touched";

    // In note mode the random values are whole semitones.
    holds(seq.noteMode, 1.0f);
    recorder.changes.clear();
    QorlRandomButton random("random");
    random.addListener(steps.get());
    random.triggerClick();
    gui::pump(20);
    ASSERT_EQ(recorder.changes.size(), (size_t)VemloModSeq::numSteps);
    for (const auto& change : recorder.changes)
    {
        const float semitones = (2.0f * change.value - 1.0f) * 12.0f;
        EXPECT_NEAR(semitones, std::round(semitones), 1e-4f) << change;
    }
    reset.removeListener(steps.get());
    random.removeListener(steps.get());
}

TEST_F(StepEditor, APaintedValueReachesItsStepWhenThePointerMovesOnOrLetsGo)
{
    build(seq1);
    for (int step = 0; step < 4; ++step)
        holds(seq.firstStep + step, 0.5f);
    steps->update();

    // One drag over four steps within one loop turn: every step passed keeps its last value.
    gui::Pointer pointer(*steps);
    pointer.press(xOf(0), 21.0f);
    pointer.drag(xOf(0), 31.0f);
    pointer.drag(xOf(1), 21.0f);
    pointer.drag(xOf(2), 31.0f);
    pointer.drag(xOf(3), 11.0f);
    // A late echo of step 3's old value arrives before the release: it must not undo the drag.
    editor.SetParameterFromFilter(seq.firstStep + 3, 0.5f, 0.0f);
    pointer.release(xOf(3), 11.0f);
    const float expected[] = { 0.33f, 0.66f, 0.33f, 0.98f }; // display values at y 31, 21, 31, 11
    for (int step = 0; step < 4; ++step)
        EXPECT_NEAR(engineValue(seq.firstStep + step), (expected[step] + 1.0f) / 2.0f, 1e-6f) << "step " << step;
    gui::pump(10);
    EXPECT_NEAR(steps->getDisplayValue(3), 0.98f, 1e-6f);

    // A double-click centres only the step under it.
    gui::ParameterRecorder recorder(editor, { seq.firstStep + 1, seq.firstStep + 2, seq.firstStep + 3 });
    pointer.doubleClick(xOf(2), 60.0f);
    gui::pump(10);
    ASSERT_FALSE(recorder.changes.empty());
    EXPECT_EQ(recorder.changes.back(), (gui::ParameterRecorder::Change { seq.firstStep + 2, 0.5f }));
    for (const auto& change : recorder.changes)
        EXPECT_EQ(change.index, seq.firstStep + 2);
}

TEST_F(StepEditor, TheBubbleNamesTheStepValueInTheModesUnit)
{
    build(seq1);
    steps->setPopupDisplayEnabled(true, &host);
    gui::Pointer pointer(*steps);
    pointer.press(xOf(1), 11.0f);
    ASSERT_NE(steps->getPopup(), nullptr);
    EXPECT_EQ(steps->getPopup()->getParentComponent(), &host);
    EXPECT_EQ(steps->getPopup()->title, "Step Level");
    EXPECT_EQ(steps->getPopup()->getValueText(), "0.980");
    pointer.release(xOf(1), 11.0f);
    EXPECT_EQ(steps->getPopup(), nullptr);

    holds(seq.noteMode, 1.0f);
    EXPECT_EQ(steps->getTextFromValue(nullptr, 7.0 / 12.0), "7 Semitones");
}

TEST_F(StepEditor, LoopRangeNoteModeAndThePlayingStepFollowTheEngine)
{
    build(seq1);
    holds(seq.loopStart, 0.2f); // step 3
    holds(seq.loopEnd, 6.0f / 15.0f);
    holds(seq.firstStep + 1, 1.0f);
    holds(seq.firstStep + 4, 1.0f);
    holds(seq.firstStep + 7, 0.25f);
    EXPECT_EQ(steps->getLoopStartStep(), 3);
    EXPECT_EQ(steps->getLoopEndStep(), 6);

    // Bars outside the loop are weaker than the same bar inside it.
    const juce::Image image = gui::snapshot(*steps);
    const auto barAt = [&](int step) { return image.getPixelAt((int)xOf(step), centreY - 20); };
    EXPECT_GT(barAt(4).getPerceivedBrightness(), barAt(1).getPerceivedBrightness() + 0.2f);

    // The highlight covers the playing step's bar, shows only with feedback, and stays put for a
    // step outside 0..15.
    EXPECT_FALSE(steps->getHighlight().isVisible());
    steps->setFeedbackEnabled(true);
    EXPECT_TRUE(steps->getHighlight().isVisible());
    steps->setCurrentPosition(4); // value 1: a bar from the top of the area to the centre line
    EXPECT_EQ(steps->getHighlight().getBounds(), juce::Rectangle<int>(4 * stepWidth + 1, 11, stepWidth - 1, 31));
    steps->setCurrentPosition(7); // value -0.5: a bar from the centre line down
    EXPECT_EQ(steps->getHighlight().getBounds(), juce::Rectangle<int>(7 * stepWidth + 1, centreY, stepWidth - 1, 16));
    for (const int outside : { 16, -1 })
    {
        steps->setCurrentPosition(outside);
        EXPECT_EQ(steps->getCurrentStep(), 7);
        EXPECT_EQ(steps->getHighlight().getX(), 7 * stepWidth + 1);
    }
    steps->setFeedbackEnabled(false);
    EXPECT_FALSE(steps->getHighlight().isVisible());
}

TEST_F(StepEditor, EachStepHasItsLearnOverlayAndAnAssignmentRemovedStaysRemoved)
{
    build(seq1);
    steps->SetMidiLearnMode(true);
    for (int step = 0; step < VemloModSeq::numSteps; ++step)
    {
        auto* overlay = steps->getLearnOverlay(step);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->getParameterIndex(), seq.firstStep + step);
        EXPECT_EQ(overlay->getBounds(), juce::Rectangle<int>(step * stepWidth + 2, 11, stepWidth - 2, 61));
    }
    steps->SetAssignedCC(seq.firstStep + 5, 74, true);
    EXPECT_EQ(steps->getLearnOverlay(5)->getCCNumber(), 74);
    steps->removeAssignedCC(seq.firstStep + 5, 74, true);
    EXPECT_EQ(steps->getLearnOverlay(5)->getCCNumber(), -1);
    steps->SetMidiLearnMode(false);
    EXPECT_EQ(steps->getLearnOverlay(5), nullptr);
    steps->SetMidiLearnMode(true);
    EXPECT_EQ(steps->getLearnOverlay(5)->getCCNumber(), -1);
}
