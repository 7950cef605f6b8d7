// MIDI learn in the editor, against the real MIDI processor: learn mode lays one overlay over every
// learnable control, a click makes an overlay wait (and pulse) for the next controller, a learned
// controller shows on it, and its remove button takes the assignment away again.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Gui/BoundControl.h"
#include "Gui/GuiRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// The fixture splits the real catalogue into learnable and fixed parameters and hosts bound
// controls for them side by side. Most tests go through the editor: learn mode puts overlays on
// the controls, a click makes one of them the editor's waiting overlay and sets the MIDI
// processor's focus, and learned or removed controllers come back through the message loop. The
// pulse and drawing tests use a free-standing overlay instead and call its handlers directly.
// Clicks are posted, so they need the loop to run before their effect can be checked.
class MidiLearn : public ::testing::Test
{
protected:
    MidiLearn()
    {
        ParameterInfo row;
        // The same row is filled anew for each index. An index for which the catalogue does not
        // return 0 goes into neither list, so row is not read when it was not filled.
        for (int index = 0; index < VemloParameterInfo::numParameters; ++index)
            if (processor.engine.catalogue.getParameterInfo(index, row) == 0)
                (row.automatable != 0 ? learnable : fixed).push_back(index);
        host.setSize(400, 100);
    }

    // Each control is allocated on its own, so the returned reference stays valid when the vector
    // grows. The controls stand 50 pixels apart: the third one starts at x = 100.
    gui::BoundControl& makeControl(int index)
    {
        controls.push_back(std::make_unique<gui::BoundControl>(editor, index));
        auto& control = *controls.back();
        control.setTopLeftPosition(50 * static_cast<int>(controls.size() - 1), 0);
        host.addAndMakeVisible(control);
        return control;
    }

    // Only direct children are counted, which is where the overlays are expected.
    static int countOverlays(const juce::Component& control)
    {
        int overlays = 0;
        for (auto* child : control.getChildren())
            overlays += dynamic_cast<MidiLearnToggleButton*>(child) != nullptr ? 1 : 0;
        return overlays;
    }

    /** A click as the player makes it: through the button's own click handling, on the loop. */
    static void click(juce::Button& button)
    {
        // triggerClick only posts a message, so without the pumping the caller would check the
        // state from before the click.
        button.triggerClick();
        gui::pump(10);
    }

    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
    std::vector<int> learnable, fixed;
    juce::Component host;
    // Declared after the host and the editor, so the controls are destroyed first, while both
    // still exist.
    std::vector<std::unique_ptr<gui::BoundControl>> controls;
};
} // namespace

TEST_F(MidiLearn, LearnModeLaysOneOverlayOverEachLearnableControl)
{
    ASSERT_FALSE(learnable.empty());
    ASSERT_FALSE(fixed.empty()) << "the catalogue has rows that cannot be learned";
    auto& plain = makeControl(learnable[0]);
    auto& twice = makeControl(learnable[1]);
    // If an overlay were added at each call without looking for an existing one, this second
    // registration would give the control two.
    editor.AddParameterListener(twice.index, &twice); // told twice of everything
    auto& notLearnable = makeControl(fixed[0]);

    editor.setMidiLearn(true);
    // Comparing the whole list also shows that the processor was told exactly once so far.
    EXPECT_EQ(processor.learnSwitches, std::vector<bool> { true }) << "the processor's switch first";
    EXPECT_TRUE(processor.engine.midi->isMidiLearnOn());
    EXPECT_EQ(countOverlays(plain), 1);
    EXPECT_EQ(countOverlays(twice), 1);
    EXPECT_EQ(countOverlays(notLearnable), 0);
    ASSERT_NE(plain.overlay(), nullptr);
    EXPECT_EQ(plain.overlay()->getBounds(), plain.getLocalBounds());
    EXPECT_TRUE(plain.overlay()->isAlwaysOnTop());
    EXPECT_EQ(plain.overlay()->getName(), "MidiLearnToggleButton");

    editor.setMidiLearn(true);
    EXPECT_EQ(countOverlays(plain), 1) << "switching on again keeps the one overlay";

    editor.setMidiLearn(false);
    // No count can be negative, so a sum of zero means that each control has lost its overlay.
    EXPECT_EQ(countOverlays(plain) + countOverlays(twice) + countOverlays(notLearnable), 0);
    EXPECT_FALSE(processor.engine.midi->isMidiLearnOn());
    // Takes back the registration this test added, before the fixture destroys the control.
    editor.RemoveParameterListener(twice.index, &twice);
}

TEST_F(MidiLearn, AWaitingOverlayPulsesBetweenFifteenAndFiftyPercentEveryFourteenTicks)
{
    // The -1 stands for no assigned controller, and the empty last argument leaves the overlay
    // without a label.
    MidiLearnToggleButton overlay(&editor, learnable[0], -1, {});
    overlay.setSize(40, 30);
    EXPECT_EQ(overlay.getTintAlpha(), 0.5f) << "idle";
    // The click as its listener hears it, with no message loop running: only the ticks below move
    // the pulse.
    overlay.buttonClicked(&overlay);
    ASSERT_TRUE(overlay.getToggleState());
    EXPECT_TRUE(overlay.isTimerRunning());

    std::vector<float> tint;
    // The tint moves 0.05 a tick: 0.15 at tick 0, 0.2 at tick 1, up to 0.5 at tick 7, then 0.45 at
    // tick 8 and down to 0.15 at tick 14. Seven steps each way make the period of 14. The
    // tolerance absorbs the rounding that repeated float steps collect.
    for (int tick = 0; tick < 30; ++tick)
    {
        overlay.timerCallback();
        tint.push_back(overlay.getTintAlpha());
    }
    EXPECT_NEAR(tint[0], 0.15f, 1e-4f);
    EXPECT_NEAR(tint[7], 0.5f, 1e-4f) << "the top, where it turns";
    EXPECT_NEAR(tint[8], 0.45f, 1e-4f);
    EXPECT_NEAR(tint[14], 0.15f, 1e-4f) << "the bottom, where it turns";
    EXPECT_NEAR(tint[15], 0.2f, 1e-4f);
    // Thirty ticks give 16 pairs, ticks 0 to 15 against 14 to 29. Adding on the left side keeps
    // the unsigned size from wrapping below zero.
    for (size_t tick = 0; tick + 14 < tint.size(); ++tick)
        EXPECT_NEAR(tint[tick + 14], tint[tick], 1e-4f) << "tick " << tick;

    // Tick 29 stands where ticks 1 and 15 do, so the last tint was 0.2, on the way up. The phase
    // is kept apart from the tint, which returns to 0.5 when the overlay goes idle.
    const float phase = overlay.getPulseAlpha();
    overlay.deselect();
    EXPECT_FALSE(overlay.getToggleState());
    EXPECT_FALSE(overlay.isTimerRunning());
    EXPECT_EQ(overlay.getTintAlpha(), 0.5f);
    EXPECT_EQ(overlay.getPulseAlpha(), phase) << "a later wait goes on from here";
    // With no label, controller or remove button, this pixel shows the tint alone: half of 255 is
    // 127.5, hence 128 give or take one.
    const auto pixel = gui::snapshot(overlay).getPixelAt(20, 5);
    EXPECT_NEAR(pixel.getAlpha(), 128, 1) << "idle tint";
}

TEST_F(MidiLearn, ClickingAnotherOverlayMovesTheWaitAndTheFocus)
{
    auto& first = makeControl(learnable[0]);
    auto& second = makeControl(learnable[1]);
    editor.setMidiLearn(true);
    ASSERT_TRUE(first.overlay() != nullptr && second.overlay() != nullptr);

    // One click has two effects that must agree: the editor remembers the overlay as the waiting
    // one, and the MIDI processor gets its parameter as the focus.
    click(*first.overlay());
    EXPECT_EQ(editor.getWaitingLearnButton(), first.overlay());
    EXPECT_EQ(processor.engine.midi->getCurrentFocusParamId(), first.index);

    // Only one overlay may wait at a time, so this click must also stop the first one's timer and
    // bring back its idle tint.
    click(*second.overlay());
    EXPECT_FALSE(first.overlay()->getToggleState());
    EXPECT_FALSE(first.overlay()->isTimerRunning());
    EXPECT_EQ(first.overlay()->getTintAlpha(), 0.5f);
    EXPECT_TRUE(second.overlay()->getToggleState());
    EXPECT_EQ(editor.getWaitingLearnButton(), second.overlay());
    EXPECT_EQ(processor.engine.midi->getCurrentFocusParamId(), second.index);

    // A second click on the waiting overlay tells nobody anything.
    processor.engine.midi->setCurrentFocusParamId(-1);
    // The focus was cleared just before, so if this click set it again, the check below would find
    // the second control's index instead of -1.
    click(*second.overlay());
    EXPECT_TRUE(second.overlay()->getToggleState());
    EXPECT_EQ(processor.engine.midi->getCurrentFocusParamId(), -1);
}

TEST_F(MidiLearn, ALearnedControllerShowsOnTheOverlayUntilItsRemovalComesBack)
{
    auto& control = makeControl(learnable[0]);
    editor.setMidiLearn(true);
    // The pointer can be kept because learn mode stays on for the rest of the test, so the overlay
    // is not taken down in between.
    auto* overlay = control.overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getRemoveButton(), nullptr);
    click(*overlay);

    // Learn may defer its step by a block while the MIDI processor prepares its map.
    ASSERT_TRUE(gui::pumpUntil(
        [&]
        {
            processor.controller(74, 64);
            return overlay->getCCNumber() == 74;
        }));
    ASSERT_NE(overlay->getRemoveButton(), nullptr);
    EXPECT_EQ(overlay->getRemoveButton()->getBounds(), juce::Rectangle<int>(1, 1, 7, 7));
    EXPECT_EQ(overlay->getRemoveButton()->getName(), "Remove Button");
    EXPECT_TRUE(overlay->getToggleState()) << "still waiting: the next controller replaces this one";

    // The overlay hears its own clicks and its remove button's through the same handler and tells
    // them apart by the button passed in. Calling it directly runs no message loop, so the next
    // checks see the state before any report.
    overlay->buttonClicked(overlay->getRemoveButton());
    EXPECT_EQ(overlay->getCCNumber(), 74) << "unchanged until the MIDI processor reports the removal";
    EXPECT_NE(overlay->getRemoveButton(), nullptr);
    ASSERT_TRUE(gui::pumpUntil(
        [&]
        {
            // Each try lets the engine hand on its queued reports. No controller is sent here: the
            // overlay is still waiting, and another one would be learned again.
            processor.engine.dispatchPendingMessages();
            return overlay->getCCNumber() == -1;
        }));
    EXPECT_EQ(overlay->getRemoveButton(), nullptr);
    // Starts at 0, so that the -1 must come from the processor.
    int cc = 0;
    processor.engine.midi->getAttachedCCforParamId(control.index, cc);
    EXPECT_EQ(cc, -1);
}

TEST_F(MidiLearn, TheOverlayDrawsTheControllerAndTheLabelInBlack)
{
    // The snapshot is partly transparent, so each pixel is laid over white before it is judged.
    // Black counts only when it is more than 70 percent opaque: at half opacity it gives a
    // brightness of 0.5, which is above the limit of 0.3. The area's right and bottom edges are
    // not included.
    const auto darkPixels = [](const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += juce::Colours::white.overlaidWith(image.getPixelAt(x, y)).getBrightness() < 0.3f ? 1 : 0;
        return count;
    };
    MidiLearnToggleButton overlay(&editor, learnable[0], -1, "A");
    overlay.setSize(60, 40);
    const auto labelOnly = gui::snapshot(overlay);
    EXPECT_GT(darkPixels(labelOnly, { 20, 10, 20, 20 }), 0) << "the label in the middle";
    // The bottom ten rows are empty before a controller is set, so the dark pixels found there
    // later can be put down to its text.
    EXPECT_EQ(darkPixels(labelOnly, { 0, 30, 60, 10 }), 0) << "no controller text";

    // Setting a controller also creates the remove button, and setting -1 further down takes it
    // away again.
    overlay.setCCNumber(5, true);
    ASSERT_NE(overlay.getRemoveButton(), nullptr);
    const auto assigned = gui::snapshot(overlay);
    EXPECT_GT(darkPixels(assigned, { 10, 28, 40, 12 }), 0) << "CC5 along the bottom";
    EXPECT_GT(darkPixels(assigned, { 1, 1, 7, 7 }), 0) << "the remove cross";

    overlay.setCCNumber(-1, false);
    EXPECT_EQ(overlay.getRemoveButton(), nullptr);
    EXPECT_EQ(overlay.getCCNumber(), -1);
}

TEST_F(MidiLearn, LeavingLearnModeForgetsTheWaitingOverlay)
{
    auto& control = makeControl(learnable[0]);
    editor.setMidiLearn(true);
    click(*control.overlay());
    ASSERT_NE(editor.getWaitingLearnButton(), nullptr);

    editor.setMidiLearn(false);
    // The overlays are deleted with learn mode, so a waiting overlay still remembered here would
    // be a dangling pointer.
    EXPECT_EQ(editor.getWaitingLearnButton(), nullptr);
    editor.setMidiLearn(true);
    EXPECT_EQ(editor.getWaitingLearnButton(), nullptr);
    // The overlay is asked for again because the clicked one no longer exists.
    EXPECT_FALSE(control.overlay()->getToggleState()) << "a new overlay, idle";
}

TEST_F(MidiLearn, AWaitingOverlayDeletedWithItsPanelLeavesNothingBehind)
{
    // The returned reference is not kept, as this control is destroyed in the middle of the test
    // and is reached through the vector until then.
    makeControl(learnable[0]);
    auto& survivor = makeControl(learnable[1]);
    editor.setMidiLearn(true);
    click(*controls.front()->overlay());
    ASSERT_NE(editor.getWaitingLearnButton(), nullptr);

    // This deletes the control together with its waiting overlay and leaves an empty entry at the
    // front of the vector, so the survivor keeps its place.
    controls.front().reset(); // a slot swaps its panel while learn mode is on
    EXPECT_EQ(editor.getWaitingLearnButton(), nullptr);
    // A click on another overlay deselects the one that was waiting. Had the editor kept the
    // deleted one, this click would reach into freed memory.
    click(*survivor.overlay());
    EXPECT_EQ(editor.getWaitingLearnButton(), survivor.overlay());
    EXPECT_EQ(processor.engine.midi->getCurrentFocusParamId(), survivor.index);
}
