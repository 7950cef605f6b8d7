// The slider label and the tempo field, dragged as a player drags them, against the real engine:
// steps per pixel, the upper bound from a second parameter, coarse and fine tempo halves, and the
// mends (an empty range sends nothing; the tempo field starts from the engine's value).

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "GUI/Widgets/Qorl_BPMEditor.h"
#include "GUI/Widgets/Qorl_SliderLabel.h"
#include "Gui/GuiRig.h"
#include "Gui/WidgetMouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// This parameter holds the tempo itself, so 120.0f is set as it stands, whereas voices and unison
// hold (value - 1) / 31.
constexpr int presetTempo = 588;

// The processor is declared before the editor that is built on it, and the labels in the tests are
// built on that editor.
class NumberFields : public ::testing::Test
{
protected:
    float engineValue(int index) { return editor.GetParameterFromFilter(index); }
    void set(int index, float value)
    {
        processor.engine.parameters->setParameter(index, value);
        // Widgets hear of an engine change through the message loop, so a test that read them
        // without this wait could see the old value.
        gui::pump(40);
    }

    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
    const int voices = 30, unison = 31;
};

struct Heard : SliderLabelListener
{
    // Several listeners write into one log, so their order relative to each other can be checked
    // as well as what they heard.
    Heard(std::vector<std::string>& sharedLog, const char* listenerName) : log(sharedLog), name(listenerName) {}
    void valueChanged(QorlSliderLabel* label) override
    {
        log.push_back(std::string(name) + " " + std::to_string((int)label->getValue()));
    }
    std::vector<std::string>& log;
    const char* name;
};
} // namespace

TEST_F(NumberFields, ASliderLabelStepsOnceEveryFivePixelsWithinItsBound)
{
    QorlSliderLabel label("voices", &editor, voices);
    label.setSize(40, 16);
    label.setRange(1.0f, 32.0f, 1.0f, false);
    struct Case
    {
        float start, bound, dy, expected;
    };
    // Five pixels make one step, and up is negative. For the first row 12 / 5 = 2.4, 4 + 2.4 =
    // 6.4, which steps to 6. A bound is treated in two ways: 9 against 8 is refused and leaves 4,
    // but 44 lies past the range's end and gives the bound.
    const Case cases[] = {
        { 4, 32, -12, 6 },  // 2.4 steps up, stepped
        { 4, 32, 20, 1 },   // down past the start of the range
        { 4, 32, -2, 4 },   // less than half a step
        { 4, 8, -25, 4 },   // 9 is above the bound: refused
        { 4, 8, -20, 8 },   // at the bound: accepted
        { 4, 8, -200, 8 },  // past the range's end: the bound
        { 30, 32, -50, 32 } // the range's end
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.start) + " by " + std::to_string(c.dy));
        set(voices, (c.start - 1.0f) / 31.0f);
        // The bound left by the case before may be 8, which would hold back a start of 30. It is
        // opened first, then the start is read, and only then is the case's bound set.
        label.setMax(32.0f);
        label.update();
        label.setMax(c.bound);
        ASSERT_EQ(label.getValue(), c.start);
        gui::Mouse mouse(label);
        mouse.press(20, 8);
        // The whole distance arrives in one move, so a row tests one result and no values in
        // between.
        mouse.drag(20, 8 + c.dy);
        mouse.release(20, 8 + c.dy);
        EXPECT_EQ(label.getValue(), c.expected);
        // The engine must agree with the label: 6 on the label is 5/31 in the engine, and a
        // refused drag leaves the start value there.
        EXPECT_FLOAT_EQ(engineValue(voices), (c.expected - 1.0f) / 31.0f);
    }
}

TEST_F(NumberFields, ASecondParameterBoundsTheLabelAndListenersHearItFirst)
{
    // The fourth argument names the parameter that sets the upper bound, here the number of
    // voices.
    QorlSliderLabel label("unison", &editor, unison, voices);
    label.setRange(1.0f, 32.0f, 1.0f, false);
    std::vector<std::string> log;
    Heard first(log, "first"), second(log, "second");
    label.shouldNotifyListeners(true);
    label.addSliderLabelListener(&first);
    label.addSliderLabelListener(&second);
    // Added a second time on purpose: the log below holds "first 10" once, so a repeated listener
    // is not called twice.
    label.addSliderLabelListener(&first);

    set(unison, 11.0f / 31.0f);
    label.update();
    ASSERT_EQ(label.getValue(), 12.0f);
    EXPECT_TRUE(log.empty()) << "the label's own value from the engine is not reported";

    set(voices, 0.3f); // 31 x 0.3 = 9.3: the bound becomes 10
    // 31 x 0.3 + 1 = 10.3, which gives a bound of 10.
    EXPECT_EQ(label.getUpperBound(), 10.0f);
    EXPECT_EQ(label.getValue(), 10.0f);
    // The lower bound pulls the label from 12 to 10 and sends the new value on, so the engine does
    // not keep 12.
    EXPECT_FLOAT_EQ(engineValue(unison), 9.0f / 31.0f);
    EXPECT_EQ(log, (std::vector<std::string> { "first 10", "second 10" }));

    // Handed to the label directly, without the engine. 1.0 would be 32, but the bound of 10 still
    // holds.
    label.SetParameterFromFilter(unison, 1.0f, 0.0f);
    EXPECT_EQ(label.getValue(), 10.0f) << "the end of the range shows the bound";
}

TEST_F(NumberFields, ASliderLabelDraggedTwelvePixelsUpFromFourSendsFiveThirtyFirsts)
{
    set(voices, 3.0f / 31.0f);
    QorlSliderLabel label("voices", &editor, voices);
    label.setRange(1.0f, 32.0f, 1.0f, false);
    label.update();
    // Twelve moves of one pixel are 0.2 steps each. Rounded one by one they would come to nothing,
    // so the distance has to count from the press: 2.4 steps, from 4 to 6.
    gui::Mouse(label).dragFrom(10, 10, 10, -2, 12);
    EXPECT_FLOAT_EQ(engineValue(voices), 5.0f / 31.0f);
}

TEST_F(NumberFields, ASliderLabelWithAnEmptyRangeSendsNothing)
{
    set(voices, 0.5f);
    QorlSliderLabel label("voices", &editor, voices);
    // With both ends at 4 the range has no width, so a value cannot be turned into a fraction of
    // it.
    label.setRange(4.0f, 4.0f, 1.0f, false);
    gui::Mouse(label).dragFrom(10, 10, 10, -40);
    EXPECT_EQ(label.getValue(), 4.0f) << "pinned to the start of the range";
    // Gives a wrongly sent value time to arrive before the engine is read.
    gui::pump(40);
    EXPECT_EQ(engineValue(voices), 0.5f);
}

TEST_F(NumberFields, TheTempoFieldDragsCoarselyOnItsLeftHalfAndFinelyOnItsRight)
{
    set(presetTempo, 120.0f);
    QorlBPMEditor field(&editor, presetTempo);
    field.setSize(60, 16);
    // No update() is called, so the field must have fetched the tempo while it was built.
    EXPECT_EQ(field.getValue(), 120.0f) << "read when it is built";
    struct Case
    {
        float x, dy, sent;
        bool fine;
    };
    // In a field 60 wide, x = 30 is still coarse and 31 is fine. Coarse moves 1 per pixel, so 120
    // + 15 = 135, held between 0 and 320. Fine moves 0.01 per pixel in whole hundredths: 12000 +
    // 15 = 12015, or 120.15. The products repeat the float arithmetic so that an exact comparison
    // holds.
    const Case cases[] = {
        { 30, -15, 135.0f, false }, { 31, -15, (float)(12015.0 * (double)0.01f), true }, { 10, -500, 320.0f, false },
        { 10, 500, 0.0f, false },   { 59, 1, (float)(11999.0 * (double)0.01f), true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        set(presetTempo, 120.0f);
        gui::Mouse mouse(field);
        mouse.press(c.x, 8);
        EXPECT_EQ(field.isFineMode(), c.fine);
        mouse.drag(c.x, 8 + c.dy);
        // Read before the release: the engine gets the tempo during the drag, not at its end.
        EXPECT_EQ(engineValue(presetTempo), c.sent);
        mouse.release(c.x, 8 + c.dy);
        gui::pump(40);
        EXPECT_EQ(field.getValue(), c.sent) << "what came back";
    }
}

TEST_F(NumberFields, TheTempoFieldShowsTheWholePartOfTheTempo)
{
    gui::ScopedLook look;
    set(presetTempo, 99.99f);
    QorlBPMEditor field(&editor, presetTempo);
    field.setSize(40, 16);
    QorlBPMEditor reference(&editor, presetTempo);
    reference.setSize(40, 16);
    // The reference is told 99 directly while the engine stays at 99.99, so the two fields differ
    // in value and must look the same.
    reference.SetParameterFromFilter(presetTempo, 99.0f, 99.0f);
    const auto a = gui::snapshot(field), b = gui::snapshot(reference);
    // Differing pixels are summed, so a failure gives one number instead of up to 640 messages.
    int differing = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 40; ++x)
            differing += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0) << "99.99 draws as 99 does";
}
