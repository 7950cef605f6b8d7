// The knob against the real engine: a drag reaches the parameter and brackets one gesture only for
// automatable rows, a value from elsewhere moves it and comes back snapped to its grid (to its
// second parameter too), a held knob stays where the player holds it while its bubble follows the
// engine, a double-click resets without gestures, and the four kinds of value text.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "GUI/Widgets/Qorl_Knob.h"
#include "Gui/GuiRig.h"
#include "Gui/WidgetMouse.h"
#include "Parameters/ParameterInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
/** A rotary knob as the instrument's knobs set it up: range 0..1, interval 0.01. */
std::unique_ptr<QorlKnob> makeKnob(QorlEditorInterface* editor, int index, bool bipolar = false)
{
    // Without an editor the knob is bound to no parameter and the index is ignored.
    auto knob = editor != nullptr ? std::make_unique<QorlKnob>("knob", editor, index, bipolar)
                                  : std::make_unique<QorlKnob>("knob", bipolar);
    knob->setSliderStyle(juce::Slider::RotaryVerticalDrag);
    knob->setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    knob->setRange(0.0, 1.0, 0.01);
    // The tests give mouse positions relative to the knob, so 20, 20 is the centre of these 40 x
    // 40 pixels.
    knob->setBounds(10, 10, 40, 40);
    return knob;
}

class Knob : public ::testing::Test
{
protected:
    Knob() { host.setSize(400, 300); }

    float engineValue(int index) { return editor.GetParameterFromFilter(index); }
    /** Lets the engine's reports and the knobs' echoes run out. */
    void settle() { gui::pump(60); }

    // The editor refers to the processor and must be declared after it. The knobs are locals of
    // the tests, so they are gone before any of these members.
    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
    juce::Component host;
    const int automatable = 12;
    // A row from the range that hosts cannot automate, the counterpart to the one above.
    const int fixed = VemloParameterInfo::firstNonAutomatableIndex + 3;
};
} // namespace

TEST_F(Knob, ADragReachesTheEngineAndBracketsOneGestureOnlyWhenAutomatable)
{
    struct Text : OSCTextListener
    {
        void SetCurrentOSCText(juce::String path) override { paths.add(path); }
        juce::StringArray paths;
    } text;
    // The listener lives on this test's stack, so it has to be removed again before the test
    // returns.
    editor.addOSCTextListener(&text);
    for (const int index : { automatable, fixed })
    {
        SCOPED_TRACE(index);
        processor.gestureStarts.clear();
        processor.gestureEnds.clear();
        text.paths.clear();
        processor.engine.parameters->setParameter(index, 0.2f);
        auto knob = makeKnob(&editor, index);
        host.addAndMakeVisible(*knob);
        // Takes over the 0.2 set before the knob existed, so the drag starts from a known value:
        // 0.2 plus 25 / 250 gives 0.3.
        knob->update();
        settle();

        gui::Mouse(*knob).dragFrom(20, 30, 20, 5); // 25 px up: a tenth of the 250-px full drag
        settle();
        EXPECT_NEAR(knob->getValue(), 0.3, 1e-9);
        EXPECT_FLOAT_EQ(engineValue(index), 0.3f) << "the engine holds what the knob shows";
        const bool learnable = index == automatable;
        // The vector holds the index once for the automatable row and is empty for the other. The
        // OSC path, in contrast, is expected exactly once for both.
        EXPECT_EQ(processor.gestureStarts, std::vector<int>(learnable ? 1 : 0, index));
        EXPECT_EQ(processor.gestureEnds, std::vector<int>(learnable ? 1 : 0, index));
        EXPECT_EQ(text.paths, juce::StringArray(processor.engine.parameters->getParamInfo(index)->oscPath));
    }
    editor.removeOSCTextListener(&text);
}

TEST_F(Knob, AValueFromElsewhereComesBackOnTheGridAndToTheSecondParameter)
{
    const int second = automatable + 1;
    auto knob = makeKnob(&editor, automatable);
    knob->setSecondParameterIndex(second);
    auto other = makeKnob(&editor, automatable);
    editor.update();
    settle();

    // 0.333 lies between two steps of the 0.01 interval. The knob snaps it to 0.33 and writes that
    // back, so the engine ends up with 0.33 in both parameters rather than with the value it was
    // given.
    processor.engine.parameters->setParameter(automatable, 0.333f); // as OSC or a preset sets it
    settle();
    EXPECT_EQ(knob->getValue(), 0.33);
    EXPECT_EQ(other->getValue(), 0.33) << "two knobs on one parameter move together";
    EXPECT_FLOAT_EQ(engineValue(automatable), 0.33f);
    EXPECT_FLOAT_EQ(engineValue(second), 0.33f);
}

TEST_F(Knob, AHeldKnobStaysWhereThePlayerHoldsItWhileItsBubbleFollowsTheEngine)
{
    auto knob = makeKnob(&editor, automatable);
    host.addAndMakeVisible(*knob);
    knob->setQorlPopupDisplayEnabled(true, &host);
    editor.update();
    settle();

    gui::Mouse mouse(*knob);
    const double pressed = knob->getValue(); // the start sound's value
    // If the start value were already 0.8, the check that the held knob stays put would pass
    // without proving anything.
    ASSERT_NE(pressed, 0.8);
    mouse.press(20, 20);
    auto* bubble = knob->getPopupDisplay();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getParentComponent(), &host);
    EXPECT_TRUE(bubble->isVisible());
    const auto* row = knob->getParameterInfo();
    EXPECT_EQ(bubble->title, juce::String(row->displayLabel));

    processor.engine.parameters->setParameter(automatable, 0.8f);
    settle();
    EXPECT_EQ(knob->getValue(), pressed) << "held";
    // The bubble's text comes from the engine's mapped value with three decimals and the row's
    // unit, so it shows the new 0.8 while the knob still stands at the old value.
    const juce::String expected =
        juce::String(editor.getMappedParameter(knob->getParameterInfo()), 3) + " " + juce::String(row->unitText);
    EXPECT_EQ(bubble->getValueText(), expected);

    // The switch goes off while the bubble is open, and the release must still remove it. The one
    // child left in the host is the knob itself.
    knob->setQorlPopupDisplayEnabled(false, &host);
    mouse.release(20, 20);
    EXPECT_EQ(knob->getPopupDisplay(), nullptr) << "gone with the release, whatever the switch says";
    EXPECT_EQ(host.getNumChildComponents(), 1);
}

TEST_F(Knob, ADoubleClickResetsToTheCentreOrTheStartWithoutGestures)
{
    for (const bool bipolar : { true, false })
    {
        SCOPED_TRACE(bipolar);
        processor.gestureStarts.clear();
        const float reset = bipolar ? 0.5f : 0.0f;
        processor.engine.parameters->setParameter(automatable, 0.9f);
        auto knob = makeKnob(&editor, automatable, bipolar);
        knob->update();
        settle();
        ASSERT_EQ(knob->getValue(), 0.9);

        // The handler writes the reset value to the parameter and leaves the knob alone, so the
        // engine has it at once while the knob still shows 0.9. The two checks must come before
        // settle(), which lets the echo move the knob.
        knob->mouseDoubleClick(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0, 0, 0, 0,
                                                0, knob.get(), knob.get(), {}, {}, {}, 2, false));
        EXPECT_EQ(knob->getValue(), 0.9) << "the knob follows when the value comes back";
        EXPECT_EQ(engineValue(automatable), reset);
        settle();
        EXPECT_EQ(knob->getValue(), reset);
        EXPECT_TRUE(processor.gestureStarts.empty());

        // A knob without a parameter has no echo to wait for and must set its own value.
        auto unbound = makeKnob(nullptr, 0, bipolar);
        unbound->setValue(0.9);
        gui::Mouse(*unbound).doubleClick(20, 20);
        settle();
        EXPECT_EQ(unbound->getValue(), reset);
    }
}

TEST_F(Knob, MakesItsValueTextInFourWays)
{
    auto knob = makeKnob(&editor, automatable);
    const juce::String unit(knob->getParameterInfo()->unitText);
    struct Case
    {
        int displayType;
        double value, mapped;
        juce::String text;
    };
    // Types 0 and 7 print the mapped value; the others use the knob's position, so their mapped
    // value is 0. Type 1 spreads it over the range: -24 + 0.75 x 48 = 12. Types 2 and 3 cut off
    // decimals instead of rounding: 0.999 gives 99, and 0.504 is (0.504 - 0.5) x 200 = 0.8, shown
    // as 0. From below, 0.496 gives 0 as well, without a minus sign.
    const Case cases[] = {
        { 0, 0.5, 440.0, "440.000 " + unit },
        { 7, 0.5, -2.5, "-2.500 " + unit },
        { 1, 0.75, 0, "12 Semitones" },
        { 1, 1.0, 0, "24 Semitones" },
        { 1, 0.0, 0, "-24 Semitones" },
        { 2, 0.5, 0, "50 %" },
        { 2, 0.999, 0, "99 %" },
        { 3, 0.25, 0, "-50" },
        { 3, 0.504, 0, "0" },
        { 3, 0.496, 0, "0" },
        { 3, 0.51, 0, "2" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Type 1 needs its range along with the type, so it has a setter of its own. The knob is
        // shared by all cases, and each one sets its type anew.
        if (c.displayType == 1)
            knob->setDisplayTypeQuantized(-24, 24);
        else
            knob->displayType = c.displayType;
        EXPECT_EQ(knob->getTextFromValue(c.value, c.mapped), c.text);
    }
}

TEST_F(Knob, LaysTheLearnOverlayOverItselfOnlyForALearnableRow)
{
    auto learnable = makeKnob(&editor, automatable);
    auto notLearnable = makeKnob(&editor, fixed);
    // Both knobs exist before learn mode starts, so the overlay is added to a knob already in use.
    editor.setMidiLearn(true);
    ASSERT_NE(learnable->getMidiLearnButton(), nullptr);
    EXPECT_EQ(learnable->getMidiLearnButton()->getBounds(), learnable->getLocalBounds());
    EXPECT_EQ(notLearnable->getMidiLearnButton(), nullptr);
    learnable->SetAssignedCC(automatable, 21, true);
    EXPECT_EQ(learnable->getMidiLearnButton()->getCCNumber(), 21);
    // The controller assigned is 21, yet removing 99 clears it: the removal goes by the parameter,
    // not by the controller number. -1 stands for no controller.
    learnable->removeAssignedCC(automatable, 99, true);
    EXPECT_EQ(learnable->getCCNumber(), -1);
    editor.setMidiLearn(false);
    EXPECT_EQ(learnable->getMidiLearnButton(), nullptr);
}
