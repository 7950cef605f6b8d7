// The toggle button, the combo box and the exclusive buttons against the real engine: what each
// sends for a choice, what it shows for a value from the engine or a refresh, and the mends (a box
// of one item and a group of one button send nothing).

#include "Common/GUI/Vemlo_AudioProcessorEditor.h"
#include "GUI/Widgets/Qorl_ComboBox.h"
#include "GUI/Widgets/Qorl_ExclusiveButtons.h"
#include "GUI/Widgets/Qorl_ToggleButton.h"
#include "Gui/GuiRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
/** A group as a deriving class completes it. */
struct Group : ExclusiveButtons
{
    using ExclusiveButtons::ExclusiveButtons;
    void updateAssignedCC() override {}
};

/** A click as JUCE's own click handling makes it: the state flips with a synchronous notification. */
void click(juce::Button& button)
{
    // The synchronous notification runs the button's handlers before this returns, so the engine's
    // value can be checked without pumping messages.
    button.setToggleState(!button.getToggleState(), juce::sendNotificationSync);
}

class Widgets : public ::testing::Test
{
protected:
    // The pump gives the engine's report time to reach the listeners, so a later check or a
    // cleared log isn't disturbed by a late message.
    void set(int index, float value)
    {
        processor.engine.parameters->setParameter(index, value);
        gui::pump(40);
    }
    // This reads the engine's present value directly and needs no pump, unlike what a widget
    // shows.
    float engineValue(int index) { return editor.GetParameterFromFilter(index); }

    // The editor is built on the processor, so the processor must come first and be destroyed
    // last.
    gui::EditorTestProcessor processor;
    VemloAudioProcessorEditor editor { processor };
    const int index = 40;
};

/** Where in `image` the caption's ink starts: the first column and row holding a bright pixel. */
juce::Point<int> inkOrigin(const juce::Image& image)
{
    // The start lies outside the image, so an image without ink returns its width and height,
    // which the caller can detect. The smallest x and the smallest y may come from different
    // pixels.
    juce::Point<int> origin(image.getWidth(), image.getHeight());
    // The outermost pixel on each side is skipped, so a bright frame isn't taken for the caption.
    for (int y = 1; y < image.getHeight() - 1; ++y)
        for (int x = 1; x < image.getWidth() - 1; ++x)
            if (image.getPixelAt(x, y).getBrightness() > 0.5f)
                origin = { juce::jmin(origin.x, x), juce::jmin(origin.y, y) };
    return origin;
}
} // namespace

TEST_F(Widgets, AToggleSendsItsNewStateAndShowsItOnlyWhenItComesBack)
{
    set(index, 0.0f);
    QorlToggleButton plain("Legato", &editor, index);
    QorlToggleButton texts("mode", &editor, index, "Poly", "Mono");
    EXPECT_FALSE(plain.getToggleState());
    EXPECT_EQ(texts.getButtonText(), "Poly");

    click(texts);
    // The engine has the new value at once, while the caption still shows the old one. The check
    // of the caption has to stand before the pump, which delivers the engine's report.
    EXPECT_EQ(engineValue(index), 1.0f);
    EXPECT_EQ(texts.getButtonText(), "Poly") << "the caption waits for the engine";
    gui::pump(40);
    EXPECT_EQ(texts.getButtonText(), "Mono");
    EXPECT_TRUE(plain.getToggleState()) << "the other button of the parameter follows";

    click(plain);
    gui::pump(40);
    EXPECT_EQ(engineValue(index), 0.0f);
    EXPECT_FALSE(texts.getToggleState());
}

TEST_F(Widgets, AToggleIsOnAboveZeroFromTheEngineButOnlyAtOneFromARefresh)
{
    set(index, 0.5f);
    // The same 0.5 gives two starting states: a button built with one caption is off, one built
    // with an off and an on text is on.
    QorlToggleButton plain("Legato", &editor, index);
    QorlToggleButton texts("mode", &editor, index, "Poly", "Mono");
    EXPECT_FALSE(plain.getToggleState()) << "built at 0.5";
    EXPECT_TRUE(texts.getToggleState());
    EXPECT_EQ(texts.getButtonText(), "Mono");

    // The two calls apply different tests to the same value: a report turns the button on for
    // anything above 0, the refresh below wants 1 and turns it off again.
    plain.SetParameterFromFilter(index, 0.5f, 0.0f);
    EXPECT_TRUE(plain.getToggleState());
    plain.update();
    EXPECT_FALSE(plain.getToggleState());
    gui::pump(40);
    EXPECT_EQ(engineValue(index), 0.5f) << "nothing is sent back";
}

TEST_F(Widgets, AHeldToggleDrawsItsCaptionOnePixelRightAndDown)
{
    gui::ScopedLook look;
    QorlToggleButton button("ON", &editor, index);
    button.setSize(40, 20);
    // The state is set without a notification, so this test of the drawing sends nothing to the
    // engine.
    button.setToggleState(true, juce::dontSendNotification);
    const auto up = inkOrigin(gui::snapshot(button));
    // Setting the state directly gives the pressed look without a mouse, and the caption's text
    // and on state stay the same for both pictures.
    button.setState(juce::Button::buttonDown);
    const auto down = inkOrigin(gui::snapshot(button));
    ASSERT_LT(up.x, 40) << "the caption is drawn";
    EXPECT_EQ(down, up + juce::Point<int>(1, 1));
}

TEST_F(Widgets, AComboBoxSelectsTheItemNearestTheEnginesValueTiesToEven)
{
    QorlComboBox box("box", &editor, index, true);
    for (int id = 1; id <= 5; ++id)
        box.addItem("item " + juce::String(id), id);
    const struct
    {
        // Five items lie 0.25 apart, so the item is the value times 4, rounded, plus 1. 0.625
        // gives 2.5, which goes to the even 2 and id 3; 0.875 gives 3.5, which goes to 4 and id 5.
        // Values outside 0 to 1 end at the first or last item.
        float value;
        int id;
    } cases[] = { { 0.625f, 3 }, { 0.875f, 5 }, { 0.3f, 2 }, { 1.7f, 5 }, { -0.2f, 1 }, { 0.0f, 1 }, { 1.0f, 5 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        processor.engine.parameters->setParameter(index, c.value);
        // The call is made by hand before messages are pumped, and 0.123 would select id 1, so the
        // other ids prove where the value came from.
        box.SetParameterFromFilter(index, 0.123f, 0.0f); // the box reads the engine, not the value passed
        EXPECT_EQ(box.getSelectedId(), c.id);
    }
    gui::pump(40);
    EXPECT_EQ(engineValue(index), 1.0f) << "a value from the engine is not sent back";
}

TEST_F(Widgets, AComboBoxSendsItsChoiceAndARefreshSnapsOnlyAValueNextToAnItem)
{
    QorlComboBox box("box", &editor, index, false);
    for (int id = 1; id <= 5; ++id)
        box.addItem(juce::String(id), id);
    box.setSelectedId(4, juce::sendNotificationSync);
    // The fourth of five items stands for (4 - 1) / (5 - 1).
    EXPECT_EQ(engineValue(index), 0.75f);

    // A refresh shows the nearest item; its value goes back only where it plays as the value does.
    const struct
    {
        // 0.3 is 0.05 away from its item at 0.25 and is left alone; 0.998 and 0.252 are 0.002 away
        // and are replaced by the item's exact value.
        float value, kept;
        int id;
    } refreshes[] = { { 0.3f, 0.3f, 2 }, { 0.998f, 1.0f, 5 }, { 0.252f, 0.25f, 2 } };
    for (const auto& r : refreshes)
    {
        SCOPED_TRACE(r.value);
        processor.engine.parameters->setParameter(index, r.value); // the refresh comes before the report
        box.update();
        gui::pump(40);
        EXPECT_EQ(box.getSelectedId(), r.id);
        EXPECT_EQ(engineValue(index), r.kept);
    }

    // An item's value is its position divided by the item count less one, which for a single item
    // would be a division by zero. Neither the refresh nor the choice may therefore reach the
    // engine.
    QorlComboBox single("single", &editor, index + 1, false);
    single.addItem("only", 1);
    set(index + 1, 0.4f);
    single.update();
    single.setSelectedId(1, juce::sendNotificationSync);
    gui::pump(40);
    EXPECT_EQ(engineValue(index + 1), 0.4f) << "one item has no value to send";

    // The caller gives position and width; the height of 16 is the box's own.
    box.setBoxBounds(10, 20, 80);
    EXPECT_EQ(box.getBounds(), juce::Rectangle<int>(10, 20, 80, 16));
}

TEST_F(Widgets, AFrozenComboBoxKeepsItsOpacityButItsTextFollowsThePanel)
{
    QorlComboBox box("box", &editor, index, true);
    box.setOpacity(0.5f);
    box.setIgnoreChange(true);
    // The freeze holds the 0.5 set before it. The text still takes the new opacity, and at 0 it
    // keeps an alpha of 0.3 and so stays visible.
    box.setOpacity(0.0f);
    EXPECT_EQ(box.getOpacity(), 0.5f);
    EXPECT_EQ(box.findColour(juce::ComboBox::textColourId), juce::Colours::white.withAlpha(0.3f));
}

TEST_F(Widgets, ExclusiveButtonsSendTheOldButtonsValueBeforeTheNewOne)
{
    std::vector<float> sent;
    struct Recorder : QorlGUIParameterListener
    {
        explicit Recorder(std::vector<float>& log) : values(log) {}
        void update() override {}
        void SetParameterFromFilter(int, float value, float) override { values.push_back(value); }
        void SetMidiLearnMode(bool) override {}
        void SetAssignedCC(int, int, bool) override {}
        void removeAssignedCC(int, int, bool) override {}
        void updateAssignedCC() override {}
        std::vector<float>& values;
    } recorder(sent);
    // The recorder hears the same reports as the group, in the order the values were sent. It is a
    // local object, so it has to be removed before the test ends.
    editor.AddParameterListener(index, &recorder);

    Group group(&editor, index, 4, 30, 16, 7, false);
    set(index, 0.0f);
    group.update();
    ASSERT_EQ(group.getSelectedButton(), 0);
    // The reports of the starting value are dropped, so the log holds just what the click sends.
    sent.clear();

    // triggerClick posts the click as a message, so nothing happens until the pump.
    group.getButton(2)->triggerClick();
    gui::pump(40);
    // Button i of four stands for i / 3: the released button 0 sends 0, then button 2 sends 2/3.
    // The new value has to come last, or the engine would be left on the old one.
    EXPECT_EQ(sent, (std::vector<float> { 0.0f, 2.0f / 3.0f }));
    EXPECT_EQ(group.getSelectedButton(), 2);
    editor.RemoveParameterListener(index, &recorder);

    const struct
    {
        // The cases build on each other. 0.5 times 3 is 1.5 and rounds to 2; 0.49 gives 1.47 and
        // so 1. 1.2 gives 4 and -0.5 gives -2, which name no button, so the selection before them
        // stays.
        float value;
        int selected;
    } cases[] = { { 0.5f, 2 }, { 0.49f, 1 }, { 1.2f, 1 }, { 1.0f, 3 }, { -0.5f, 3 } };
    for (const auto& c : cases)
    {
        group.SetParameterFromFilter(index, c.value, 0.0f);
        EXPECT_EQ(group.getSelectedButton(), c.selected) << c.value;
    }
}

TEST_F(Widgets, ExclusiveButtonsAreJoinedAlongTheirRowOrColumnAndAGroupOfOneSendsNothing)
{
    Group column(&editor, index, 3, 40, 20, 8, true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(column.getButton(i)->getBounds(), juce::Rectangle<int>(0, 20 * i, 40, 20));
    // The middle button touches a neighbour on both sides, the first one just the button below it.
    EXPECT_EQ(column.getButton(1)->getConnectedEdgeFlags(),
              juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    EXPECT_EQ(column.getButton(0)->getConnectedEdgeFlags(), juce::Button::ConnectedOnBottom);
    EXPECT_EQ(column.getButton(2)->getButtonText(), "2");

    set(index + 2, 0.4f);
    Group single(&editor, index + 2, 1, 40, 20, 9, false);
    // A lone button has the same zero divisor as a box of one item, so the click must leave 0.4 in
    // place.
    single.getButton(0)->triggerClick();
    gui::pump(40);
    EXPECT_EQ(engineValue(index + 2), 0.4f);
}
