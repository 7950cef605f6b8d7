// The keyboard-follow curve editor over the real on-screen keyboard, bound to the real curve
// parameters of both keyboard-follow modules: where its points sit, what a drag and a reset send
// (and in which order, to both sets), the neighbour and end-point rules, and the value bubble.

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/Widgets/Qorl_KFEditor.h"
#include "GUI/Widgets/Qorl_KeyboardComponent.h"
#include "GUI/Widgets/Qorl_PopupDisplayComponent.h"
#include "Gui/GuiRig.h"
#include "Gui/ParameterRecorder.h"
#include "Gui/Pointer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Change = gui::ParameterRecorder::Change;

// Each curve takes ten consecutive parameters, a note and a value for each of five points, with
// the value one above the note. Curve 1, point 2 gives 526 + 10 + 4 = 540 for the note and 541 for
// the value.
int noteIndex(int curve, int point)
{
    return 526 + 10 * curve + 2 * point;
}
// The second set has the same layout, 21 higher: curve 0, point 1 has its note at 549 where the
// first set has 528.
int extraIndex(int curve, int point)
{
    return 547 + 10 * curve + 2 * point;
}

class KeyboardFollow : public ::testing::Test
{
protected:
    // Binds each point to both parameter sets before registering for changes. The keyboard gets
    // its key width and bounds here too, since the points are placed over its keys.
    KeyboardFollow()
    {
        keyboard.setKeyWidth(8.0f);
        keyboard.setBounds(0, 0, 600, 42);
        curves.setSize(604, 140);
        for (int c = 0; c < QorlKFEditor::numCurves; ++c)
            for (int p = 0; p < QorlKFEditor::numPoints; ++p)
                for (int axis = 0; axis < 2; ++axis)
                {
                    // Axis 0 is the note and axis 1 the value, which is why the axis can simply be
                    // added to the note's index.
                    curves.SetParamIndex(c, p, axis, noteIndex(c, p) + axis);
                    curves.SetExtraParamIndex(c, p, axis, extraIndex(c, p) + axis);
                }
        curves.registerAsListener();
        for (int c = 0; c < QorlKFEditor::numCurves; ++c)
            for (int p = 0; p < QorlKFEditor::numPoints; ++p)
                for (int axis = 0; axis < 2; ++axis)
                    indices.push_back(noteIndex(c, p) + axis), extras.push_back(extraIndex(c, p) + axis);
    }

    /** Both curves reset through the engine, as the page's buttons do, and curve 1 lifted to 0.75
        (value 95) so that no point of one curve covers a point the tests press on the other; the
        echo places the points. */
    void resetBoth()
    {
        curves.resetCurve(0);
        curves.resetCurve(1);
        // After the reset, point 2 of the two curves is one step apart, at values 64 and 63. The
        // lift separates them, but brings curve 1 next to point 3 of curve 0, at 96, so a test
        // should not press point 3.
        for (int p = 0; p < QorlKFEditor::numPoints; ++p)
            editor.SetParameterFromEditor(noteIndex(1, p) + 1, 0.75f);
        gui::pump(10);
    }

    // The members depend on those above them: the editor on the processor, the keyboard on the
    // editor, the curves on both, the mouse on the curves. Keep this order.
    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
    KeyboardComponent keyboard { &editor, KeyboardComponent::horizontal };
    QorlKFEditor curves {
        &editor, &keyboard, VEMLO_DARK_GREY, KEYBOARDFOLLOW1_CONNECTION_COLOR, KEYBOARDFOLLOW2_CONNECTION_COLOR, 8.0f,
        0,       0
    };
    gui::Pointer mouse { curves };
    std::vector<int> indices, extras;
};
} // namespace

TEST_F(KeyboardFollow, PointsSitOverTheirKeysAndTheEndsAtTheEdges)
{
    resetBoth();
    EXPECT_FLOAT_EQ(curves.getPointRadius(), 8.0f / 3.0f);
    EXPECT_FLOAT_EQ(curves.getPoint(0, 0).x, 6.0f + 8.0f / 3.0f);
    EXPECT_FLOAT_EQ(curves.getPoint(0, 4).x, 598.0f - 8.0f / 3.0f);
    // The area runs from y = 7 to y = 133, so 126 pixels carry the 127 steps. Value 95 lies at 7 +
    // 126 x 32 / 127, about 38.7.
    EXPECT_FLOAT_EQ(curves.getPoint(0, 0).y, 133.0f) << "value 0 on the area's bottom edge";
    EXPECT_FLOAT_EQ(curves.getPoint(0, 4).y, 7.0f) << "value 127 on its top edge";
    EXPECT_FLOAT_EQ(curves.getPoint(1, 2).y, 7.0f + 126.0f * (1.0f - 95.0f / 127.0f)) << "0.75 is value 95";

    // In each sum the first number is the key's left edge, the last the area's left inset of 6.
    // The middle one is the radius 8/3 plus the key's own shift, cut to a whole number: 2.67 gives
    // 2, 4.67 gives 4 and 8.67 gives 8.
    const struct
    {
        int note;
        float x;
    } keys[] = {
        { 60, 280 + 2 + 6 }, // C: the key's edge plus the radius, whole
        { 64, 296 + 8 + 6 }, // E: plus the radius and 6
        { 61, 285 + 4 + 6 }, // C#: plus the radius and 2
        { 62, 288 + 4 + 6 }, // D likewise
        { 65, 304 + 2 + 6 }, // F as C
        { 71, 328 + 8 + 6 }, // B as E
    };
    for (const auto& key : keys)
        EXPECT_EQ(curves.getXForValue(key.note), key.x) << key.note;
    EXPECT_EQ(curves.getPoint(0, 2).noteNumber, 64.0f);
    EXPECT_EQ(curves.getPoint(0, 2).x, curves.getXForValue(64));

    const auto image = gui::snapshot(curves);
    // An octave is seven white keys of 8 pixels, hence 56. The tenth line is at 568, the eleventh
    // would be at 624.
    for (int i = 1; i <= 10; ++i) // the eleventh falls beyond the 604 pixels
        EXPECT_EQ(image.getPixelAt(56 * i + 8, 130), juce::Colour(48, 48, 48)) << "octave line " << i;
    // One pixel right of the first line, at 64, the plain background is back.
    EXPECT_EQ(image.getPixelAt(65, 130), juce::Colour(27, 27, 27));
}

TEST_F(KeyboardFollow, ResetSendsTheDiagonalOrTheFlatLineToBothSets)
{
    // One recorder listens to both sets, so the order between the sets is checked as well as the
    // order within each.
    std::vector<int> every = indices;
    every.insert(every.end(), extras.begin(), extras.end());
    gui::ParameterRecorder all(editor, every);

    // Notes 0, 32, 64, 96 and 127 divided by 127.
    const float notes[] = { 0.0f, 0.2519685f, 0.5039370f, 0.7559055f, 1.0f };
    for (int curve = 0; curve < 2; ++curve)
    {
        all.changes.clear();
        curves.resetCurve(curve);
        gui::pump(10);
        std::vector<Change> expected;
        // The first set is sent completely before the second, and within a point the note goes
        // before its value. Curve 0 sends the note's number again as its value, which makes the
        // diagonal.
        for (const auto base : { &noteIndex, &extraIndex })
            for (int p = 0; p < 5; ++p)
            {
                expected.push_back({ base(curve, p), notes[p] });
                expected.push_back({ base(curve, p) + 1, curve == 0 ? notes[p] : 0.5f });
            }
        EXPECT_EQ(all.changes, expected) << "curve " << curve;
    }
    // 0.5 x 127 = 63.5 is cut to 63, not rounded up.
    EXPECT_EQ(curves.getPoint(1, 3).valueNumber, 63.0f);
    EXPECT_EQ(curves.getPoint(1, 3).noteNumber, 96.0f);
}

TEST_F(KeyboardFollow, AMiddlePointKeepsANoteFromItsNeighboursAndFindsBlackKeys)
{
    resetBoth();
    const auto point2 = curves.getPoint(0, 2);
    mouse.press(point2.x, point2.y);
    // Without a hit on this very point the drags below would test nothing, so the test stops here.
    ASSERT_EQ(curves.getSelectedCurve(), 0);
    ASSERT_EQ(curves.getSelectedPoint(), 2);
    mouse.drag(20.0f, point2.y); // far left of point 1, which sits on note 32
    mouse.release(20.0f, point2.y);
    gui::pump(10);
    // One above the neighbour's 32: points may not share a note or change places.
    EXPECT_EQ(curves.getPoint(0, 2).noteNumber, 33.0f);

    // The point has moved with its new note, so its position must be read again before the next
    // press.
    const auto moved = curves.getPoint(0, 2);
    mouse.press(moved.x, moved.y);
    // Inside the area this is x = 287, which the white key C4 (280 to 288) covers too; the black
    // key wins. y = 5 is above the top edge at 7, so the value stops at 127.
    mouse.drag(6.0f + 287.0f, 5.0f); // over C#4, which lies at 285 .. 290, at the top
    mouse.release(293.0f, 5.0f);
    gui::pump(10);
    EXPECT_EQ(curves.getPoint(0, 2).noteNumber, 61.0f);
    EXPECT_EQ(curves.getPoint(0, 2).valueNumber, 127.0f) << "dragged above the area";
    EXPECT_EQ(curves.getPoint(0, 2).x, curves.getXForValue(61)) << "moved by the echo";
}

TEST_F(KeyboardFollow, EndPointsMoveOnlyUpAndDown)
{
    resetBoth();
    gui::ParameterRecorder heard(editor, indices);
    for (const int point : { 0, 4 })
        for (const int curve : { 0, 1 })
        {
            // The points are reset only once, before the loops. Curve 0's end stays at value 103
            // while curve 1's is still at 95, about 8 pixels away, so the next press finds the
            // right point.
            heard.changes.clear();
            const auto before = curves.getPoint(curve, point);
            mouse.press(before.x, before.y);
            // 103.8 is cut to 103. The x of 300 is far from both edges and must have no effect.
            mouse.drag(300.0f, 30.0f); // (126 - 23) x 127 / 126 = value 103
            mouse.release(300.0f, 30.0f);
            gui::pump(10);
            const auto after = curves.getPoint(curve, point);
            EXPECT_EQ(after.noteNumber, point == 0 ? 0.0f : 127.0f) << point;
            EXPECT_EQ(after.valueNumber, 103.0f) << point;
            EXPECT_EQ(after.x, before.x) << point;
            // The note is sent along although it did not change.
            EXPECT_EQ(heard.changes, (std::vector<Change> { { noteIndex(curve, point), point == 0 ? 0.0f : 1.0f },
                                                            { noteIndex(curve, point) + 1, 103.0f / 127.0f } }))
                << point;
        }
}

TEST_F(KeyboardFollow, AValueOnlyDragSendsNoteAndValueToBothSetsBeforeTheRelease)
{
    resetBoth();
    // The note and value of curve 0, point 1, in the first set and then in the second.
    gui::ParameterRecorder heard(editor, { 528, 529, 549, 550 });
    const auto point1 = curves.getPoint(0, 1); // over G#1, note 32
    mouse.press(point1.x, point1.y);
    mouse.drag(point1.x, 100.0f);
    mouse.drag(point1.x, 110.0f);
    mouse.release(point1.x, 110.0f); // no loop turn before the release: the release sends
    // Read before the loop runs, to show that the engine has the value as soon as the button is
    // up.
    EXPECT_FLOAT_EQ(editor.GetParameterFromFilter(529), 23.0f / 127.0f) << "(126 - 103) x 127 / 126 = 23";
    gui::pump(10);
    // The first drag stood for value 33, which does not show up here: listeners hear only the
    // final position.
    EXPECT_EQ(heard.changes,
              (std::vector<Change> {
                  { 528, 32.0f / 127.0f }, { 529, 23.0f / 127.0f }, { 549, 32.0f / 127.0f }, { 550, 23.0f / 127.0f } }))
        << "once, in this order";
}

TEST_F(KeyboardFollow, ValuesOutsideTheUnitAndTheSecondSetLeaveThePointsAlone)
{
    resetBoth();
    const auto before = curves.getPoint(0, 2);
    // 530 and 531 are the note and value of curve 0, point 2, each outside 0 to 1. 551 is the same
    // point's note in the second set: 0.9 is valid there, but the display follows the first set
    // only.
    for (const auto& [index, value] : { std::pair<int, float> { 530, 1.5f }, { 531, -0.1f }, { 551, 0.9f } })
        editor.SetParameterFromEditor(index, value);
    gui::pump(10);
    EXPECT_EQ(curves.getPoint(0, 2).noteNumber, before.noteNumber);
    EXPECT_EQ(curves.getPoint(0, 2).valueNumber, before.valueNumber);
    EXPECT_EQ(curves.getPoint(0, 2).x, before.x);
}

TEST_F(KeyboardFollow, TheBubbleNamesThePointsNoteAndValue)
{
    // The octave is the note divided by 12, less one: 60 gives 4. Names go on past the last MIDI
    // note, 127, so 131 is still B9.
    EXPECT_EQ(QorlKFEditor::getNoteName(0), "C-1");
    EXPECT_EQ(QorlKFEditor::getNoteName(60), "C4");
    EXPECT_EQ(QorlKFEditor::getNoteName(127), "G9");
    EXPECT_EQ(QorlKFEditor::getNoteName(131), "B9");

    resetBoth();
    // This local host is destroyed before the fixture's curves, so the bubble has to be gone by
    // then; the release at the end sees to that.
    juce::Component host;
    host.setSize(700, 300);
    curves.setPopupDisplayEnabled(true, &host);
    const auto point2 = curves.getPoint(0, 2);
    mouse.press(point2.x, point2.y);
    ASSERT_NE(curves.getPopup(), nullptr);
    // The title counts points from 1, so index 2 is Point 3. Both texts read E4 because the point
    // lies on the diagonal, with note and value both 64, and the value is named like a note.
    EXPECT_EQ(curves.getPopup()->title, "Point 3 X E4");
    EXPECT_EQ(curves.getPopup()->getValueText(), "Point 3 Y E4");
    mouse.release(point2.x, point2.y);
    EXPECT_EQ(curves.getPopup(), nullptr);
}
