// The Keyboard page over the real engine: the arpeggiator switch and its two-step fade, reports of
// its parameter with and without a running fade, the curve resets, the keyboard sources and the
// bubbles of the page's controls.

#include "Common/GUI/Pages/Vemlo_KeyboardPanel.h"
#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_Slider.h"
#include "GUI/Widgets/Qorl_Component.h"
#include "GUI/Widgets/Qorl_ConnectionSource.h"
#include "GUI/Widgets/Qorl_KFEditor.h"
#include "GUI/Widgets/Qorl_ModuleEnableButton.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "Gui/PresetEditorRig.h"
#include "Gui/WidgetMouse.h"
#include "Modules/ModuleIdentifierBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int arpeggiator = VemloKeyboardPanel::arpeggiatorEnabled;

class KeyboardPage : public ::testing::Test
{
protected:
    // The switch parameter is set before the page exists, so the page cannot have heard the
    // change; the editor's update at the end makes it read the current state. Each test therefore
    // starts with the arpeggiator on and fully visible.
    KeyboardPage()
    {
        setArpeggiator(1.0f);
        page = std::make_unique<VemloKeyboardPanel>(rig.editor.get());
        page->setBounds(0, 19, 990, 212);
        rig.editor->addAndMakeVisible(*page);
        rig.editor->update();
    }
    // Takes the same way as a change from outside: into the engine, then back to the page as a
    // report while the loop runs.
    void setArpeggiator(float value)
    {
        rig.editor->SetParameterFromEditor(arpeggiator, value);
        gui::pump(30);
    }
    /** The opacities of the arpeggiator's captions and controls, all equal, or -1 when they differ. */
    float areaOpacity() const
    {
        // Compares each control with the first, so the list must not be empty. Exact comparison
        // works because the fade's levels 1, 0.5 and 0 are exact floats, and -1 can never pass for
        // one of them.
        const auto& controls = page->getFadingControls();
        for (auto* control : controls)
            if (control->getOpacity() != controls.front()->getOpacity())
                return -1.0f;
        return controls.front()->getOpacity();
    }
    // Ten values are one curve in one set, note and value in turn. The first index is 526 or 536
    // for the first set, 547 or 557 for the second.
    std::vector<float> curveValues(int first)
    {
        std::vector<float> values;
        for (int i = first; i < first + 10; ++i)
            values.push_back(rig.processor.GetParameterInFilter(i));
        return values;
    }

    // Must stay above the page: the page uses the rig's editor and so has to be destroyed first.
    gui::PresetEditorRig rig;
    std::unique_ptr<VemloKeyboardPanel> page;
};
} // namespace

TEST_F(KeyboardPage, TheSwitchFadesTheArpeggiatorOutInTwoStepsAndBackIn)
{
    EXPECT_EQ(page->getFadingControls().size(), 14u) << "seven captions and seven controls";
    EXPECT_TRUE(page->getArpeggiatorSwitch().getToggleState());
    EXPECT_EQ(areaOpacity(), 1.0f);

    // The state is changed silently and the handler called by hand, so the page handles the click
    // exactly once.
    page->getArpeggiatorSwitch().setToggleState(false, juce::dontSendNotification); // the player's click
    page->buttonClicked(&page->getArpeggiatorSwitch());
    EXPECT_TRUE(page->isFading());
    // Starting a fade changes nothing visible yet; the first step comes with the first timer tick.
    EXPECT_EQ(areaOpacity(), 1.0f);
    const float steps[] = { 0.5f, 0.0f };
    for (const float expected : steps)
    {
        // Ticks are made by hand. The message loop does not run in between, so the page's real
        // timer cannot add a step of its own.
        page->timerCallback();
        EXPECT_EQ(areaOpacity(), expected);
    }
    EXPECT_FALSE(page->isFading());
    // The engine's report comes back through the loop. Arriving after the fade has ended, it must
    // not start another or bring the controls back.
    ASSERT_TRUE(gui::pumpUntil([&] { return rig.processor.GetParameterInFilter(arpeggiator) == 0.0f; }));
    EXPECT_EQ(areaOpacity(), 0.0f) << "the engine's answer shows the same end";
    EXPECT_FALSE(page->getArpeggiatorSwitch().getToggleState());

    // The way back uses the same two steps, 0 to 0.5 to 1.
    page->getArpeggiatorSwitch().setToggleState(true, juce::dontSendNotification);
    page->buttonClicked(&page->getArpeggiatorSwitch());
    EXPECT_EQ(areaOpacity(), 0.0f);
    page->timerCallback();
    page->timerCallback();
    EXPECT_EQ(areaOpacity(), 1.0f);
    EXPECT_FALSE(page->isFading());
}

TEST_F(KeyboardPage, AReportShowsTheEndStateAtOnceUnlessAFadeRuns)
{
    setArpeggiator(0.0f);
    EXPECT_EQ(areaOpacity(), 0.0f);
    EXPECT_FALSE(page->isFading());
    setArpeggiator(1.0f); // a preset switching it on
    EXPECT_EQ(areaOpacity(), 1.0f) << "no fade";
    EXPECT_FALSE(page->isFading());

    // A report in the middle of a fade sets the switch but leaves the opacity to the fade. Here
    // the fade-out is at 0.5 when 0.3 arrives: the switch goes on, yet the next tick still ends at
    // 0.
    page->startFading(false);
    page->timerCallback();
    page->SetParameterFromFilter(arpeggiator, 0.3f, 0.3f); // anything but exactly 0 is on
    EXPECT_TRUE(page->getArpeggiatorSwitch().getToggleState());
    EXPECT_EQ(areaOpacity(), 0.5f) << "the fade goes on";
    page->timerCallback();
    EXPECT_EQ(areaOpacity(), 0.0f);
    page->SetParameterFromFilter(arpeggiator, 0.0f, 0.0f);
    EXPECT_FALSE(page->getArpeggiatorSwitch().getToggleState());
    page->SetParameterFromFilter(arpeggiator - 1, 1.0f, 1.0f); // another index: nothing
    EXPECT_FALSE(page->getArpeggiatorSwitch().getToggleState());
}

TEST_F(KeyboardPage, EachResetPutsBackItsOwnCurveInBothParameterSets)
{
    // Bends both curves, but in the first set only: 526 to 535 belong to curve 0 and 536 to 545 to
    // curve 1.
    for (int i = 526; i <= 545; ++i)
        rig.editor->SetParameterFromEditor(i, 0.2f);
    gui::pump(30);
    // Kept as the engine reports it, so the later comparison does not depend on how 0.2 is stored.
    const auto bent = curveValues(536);

    // triggerClick only posts the click, so the reset has not happened until the loop has run.
    page->getResetButton(0).triggerClick();
    gui::pump(30);
    const auto reset = curveValues(526);
    EXPECT_EQ(curveValues(536), bent) << "curve 1 stays";
    EXPECT_NE(reset, std::vector<float>(10, 0.2f));
    // The second set was never bent here, so equality shows that the reset wrote to it as well.
    EXPECT_EQ(curveValues(547), reset) << "the modulation voice's set follows";

    page->getResetButton(1).triggerClick();
    gui::pump(30);
    // The odd indices 537 to 545 are curve 1's five values; the notes between them are not flat.
    for (int point = 0; point < 5; ++point)
        EXPECT_FLOAT_EQ(rig.processor.GetParameterInFilter(537 + 2 * point), 0.5f) << "a flat line at 0.5";
    EXPECT_EQ(curveValues(557), curveValues(536));
}

TEST_F(KeyboardPage, OffersTheKeyboardSourcesAndHostsItsBubbles)
{
    // The third source is output 3, not 2, so a source's position on the page is not its output
    // number.
    const int outputs[] = { 0, 1, 3 };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(page->getSource(i).getModuleIdentifier()->uniqueModuleId, 1);
        EXPECT_EQ(page->getSource(i).getOutput(), outputs[i]);
    }
    // The bubbles become children of the editor instead of the page, whose bounds would otherwise
    // clip them.
    page->setPopupDisplayEnabled(true, rig.editor.get());
    for (VemloKnob* knob : { &page->getKnob(0), &page->getKnob(1), &page->getKnob(2) })
    {
        gui::Mouse mouse(*knob);
        mouse.press(12, 12);
        EXPECT_NE(knob->getPopupDisplay(), nullptr);
        EXPECT_EQ(knob->getPopupDisplay()->getParentComponent(), rig.editor.get());
        mouse.release(12, 12);
    }
    EXPECT_TRUE(page->getKnob(2).isBipolar()) << "the bend range";
    EXPECT_TRUE(page->getSlider(2).isBipolar() && page->getSlider(3).isBipolar()) << "shift and swing";
}
