// The sequencer's loop range bar against the real parameters: its grab zones, the steps a drag
// sends (start before end), the ends it stops at, and a bar that ignores the mouse until it has
// steps to point at.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "GUI/Widgets/Qorl_LoopSelection.h"
#include "Gui/GuiRig.h"
#include "Gui/ParameterRecorder.h"
#include "Gui/Pointer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
constexpr int loopStart = 243; // Seq1/LoopStart
constexpr int loopEnd = 244;   // Seq1/LoopEnd

float stepValue(int step)
{
    // Spreads the 16 steps over 0 to 1: step 0 gives 0, step 4 gives 0.267 and step 15 gives
    // exactly 1.
    return static_cast<float>(step) / 15.0f;
}

class LoopSelection : public ::testing::Test
{
protected:
    /** A bar of 16 steps of 20 pixels over the loop first..last as the engine holds it. */
    std::unique_ptr<QorlLoopSelection> makeBar(int first, int last, int width = 320)
    {
        // The loop is written to the engine and pumped before the bar exists. Tests create their
        // recorder after this call, so it hears what the drag sends and not this setup.
        processor.engine.parameters->setParameter(loopStart, stepValue(first));
        processor.engine.parameters->setParameter(loopEnd, stepValue(last));
        gui::pump(5);
        auto bar = std::make_unique<QorlLoopSelection>(&editor, loopStart, loopEnd, 0, juce::Colours::red);
        // At the default width a step is 320 / 16 = 20 pixels. The height of 9 makes y = 4, used
        // by every pointer call, the middle row.
        bar->setSize(width, 9);
        return bar;
    }

    // Declared before the editor, which is built on it; members are destroyed in reverse, so the
    // editor goes first.
    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
};
} // namespace

TEST_F(LoopSelection, GrabZonesAreTheEdgesAndTheMiddle)
{
    const struct
    {
        int first, last;
        int x;
        // 1 is the start edge, 2 the end edge, 3 the whole range and 0 no drag. Exclusive bounds
        // leave dead pixels where zones meet: 92 belongs neither to the start edge (80 to 92) nor
        // to the middle (92 to 148).
        int mode;
    } presses[] = {
        // Loop 4..7 on 20-pixel steps: 80 .. 160, edges 12 pixels wide, every bound exclusive.
        { 4, 7, 85, 1 },
        { 4, 7, 150, 2 },
        { 4, 7, 120, 3 },
        { 4, 7, 80, 0 },
        { 4, 7, 92, 0 },
        { 4, 7, 148, 0 },
        { 4, 7, 160, 0 },
        { 4, 7, 40, 0 },
        // A one-step loop at step 5 (100 .. 120): edges 7 wide, a middle of 5.
        { 5, 5, 101, 1 },
        { 5, 5, 106, 1 },
        { 5, 5, 107, 0 },
        { 5, 5, 108, 3 },
        { 5, 5, 112, 3 },
        { 5, 5, 113, 0 },
        { 5, 5, 114, 2 },
        { 5, 5, 119, 2 },
        { 5, 5, 100, 0 },
    };
    for (const auto& p : presses)
    {
        // A new bar for each press, because the press is never released and its drag mode would
        // carry over to the next row.
        auto bar = makeBar(p.first, p.last);
        ASSERT_EQ(bar->getStartStep(), p.first);
        ASSERT_EQ(bar->getEndStep(), p.last);
        gui::Pointer(*bar).press((float)p.x, 4.0f);
        EXPECT_EQ(bar->getDragMode(), p.mode) << p.first << ".." << p.last << " at " << p.x;
    }
}

TEST_F(LoopSelection, TheWholeRangeStopsAtEitherEndSendingTheStartFirst)
{
    const struct
    {
        // Whole steps of distance count, cut towards zero: 45 pixels are 2 steps and -39 only 1,
        // although x = 81 lies two steps below x = 120. 200 pixels would move 4..7 to 14..17; the
        // range stops at 12..15 and keeps its length.
        float distance;
        int first, last;
    } moves[] = { { 200.0f, 12, 15 }, { -200.0f, 0, 3 }, { 45.0f, 6, 9 }, { -39.0f, 3, 6 } };
    for (const auto& move : moves)
    {
        auto bar = makeBar(4, 7);
        gui::ParameterRecorder heard(editor, { loopStart, loopEnd });
        gui::Pointer mouse(*bar);
        mouse.press(120.0f, 4.0f);
        mouse.drag(120.0f + move.distance, 4.0f);
        mouse.release(120.0f + move.distance, 4.0f);
        gui::pump(5);
        // Comparing the whole list checks order and number too: each parameter changes once,
        // although the drag and the release both report the same position.
        EXPECT_EQ(heard.changes, (std::vector<gui::ParameterRecorder::Change> { { loopStart, stepValue(move.first) },
                                                                                { loopEnd, stepValue(move.last) } }))
            << "moved by " << move.distance;
        EXPECT_EQ(editor.GetParameterFromFilter(loopStart), stepValue(move.first));
        EXPECT_EQ(editor.GetParameterFromFilter(loopEnd), stepValue(move.last));
        EXPECT_EQ(bar->getStartStep(), move.first);
        EXPECT_EQ(bar->getEndStep(), move.last);
        EXPECT_EQ(bar->getDragMode(), 0);
    }
}

TEST_F(LoopSelection, TheStartNeverPassesTheEnd)
{
    auto bar = makeBar(4, 7);
    gui::ParameterRecorder heard(editor, { loopStart, loopEnd });
    gui::Pointer mouse(*bar);
    mouse.press(85.0f, 4.0f);
    // The move is refused rather than cut back to the end: the start stays at 4 and nothing is
    // sent. The drag itself goes on, so the next position is still followed.
    mouse.drag(190.0f, 4.0f); // step 9, beyond the end
    gui::pump(5);
    EXPECT_TRUE(heard.changes.empty());
    EXPECT_EQ(bar->getStartStep(), 4);
    mouse.drag(145.0f, 4.0f); // step 7: a one-step loop
    mouse.release(145.0f, 4.0f);
    gui::pump(5);
    EXPECT_EQ(heard.changes, (std::vector<gui::ParameterRecorder::Change> { { loopStart, stepValue(7) } }));

    // The end edge likewise stops at the start.
    auto other = makeBar(4, 7);
    // Two separate pointers work here because the bar, not the pointer, remembers which edge was
    // grabbed. x = 30 is step 1, before the start at 4, so the end stays where it was.
    gui::Pointer(*other).press(150.0f, 4.0f);
    gui::Pointer(*other).drag(30.0f, 4.0f);
    EXPECT_EQ(other->getEndStep(), 7);
}

TEST_F(LoopSelection, WithoutStepsThePointerDoesNothing)
{
    // 10 pixels for 16 steps is less than a pixel each, which gives the same step width of 0 as no
    // width at all. The loop covers all 16 steps, so the press isn't ignored merely for missing
    // it.
    for (const int width : { 0, 10 })
    {
        auto bar = makeBar(0, 15, width);
        gui::ParameterRecorder heard(editor, { loopStart, loopEnd });
        EXPECT_EQ(bar->getStepWidth(), 0.0f);
        gui::Pointer mouse(*bar);
        mouse.press(5.0f, 4.0f);
        mouse.drag(2.0f, 4.0f);
        mouse.release(2.0f, 4.0f);
        gui::pump(5);
        EXPECT_EQ(bar->getDragMode(), 0) << width;
        EXPECT_TRUE(heard.changes.empty()) << width;
    }
}

TEST_F(LoopSelection, HoveringRaisesTheBar)
{
    auto bar = makeBar(4, 7);
    EXPECT_EQ(gui::snapshot(*bar).getPixelAt(120, 4).getAlpha(), 102); // 0.4
    // The pointer enters and never leaves, so the later pictures show the raised bar; the resting
    // picture has to come first. Alpha goes from 0.4 x 255 = 102 to 0.5 x 255 = 127.5, rounded to
    // 128.
    gui::Pointer(*bar).enter(120.0f, 4.0f);
    EXPECT_EQ(gui::snapshot(*bar).getPixelAt(120, 4).getAlpha(), 128); // 0.5
    EXPECT_EQ(gui::snapshot(*bar).getPixelAt(84, 4), juce::Colours::black) << "the start's arrow";
    EXPECT_EQ(gui::snapshot(*bar).getPixelAt(60, 4).getAlpha(), 0) << "outside the loop";
}
