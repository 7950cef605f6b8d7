// The module slot and the panel base over the real engine and preset manager: the name menu
// switches the module in the engine and moves its cables, the switch fades the panel in two ticks
// and switches the engine's modules, reports show at once, a damaged selection is ignored, and the
// panel base fades its controls and scrolls the grid.

#include "Common/GUI/Widgets/Vemlo_TextArrowButton.h"
#include "Connections/CableIdentifier.h"
#include "GUI/Widgets/Qorl_MenuRunner.h"
#include "GUI/Widgets/Qorl_ModuleEnableButton.h"
#include "Gui/PresetEditorRig.h"
#include "Gui/TestPanels.h"
#include "Gui/WidgetMouse.h"
#include "Modules/ModuleIdentifierBase.h"

#include <gtest/gtest.h>

namespace
{
// The tests use two kinds of number: the slot number goes to the preset manager as it is, while
// the module numbers pass through engine.id() to give the engine's own identifiers.
constexpr int oscillator1Slot = 1;
constexpr int analog1 = 11;
constexpr int wavetable1 = 7;
constexpr int lfo1 = 42;

/** Answers every menu with item `id`, recording the menus' item texts. */
struct MenuAnswer
{
    // The lambda captures this and writes into texts, so the object has to stay where it was built
    // for as long as scope holds the lambda.
    explicit MenuAnswer(int id)
        : scope(
              [this, id](const juce::PopupMenu& menu, juce::Component&)
              {
                  // The iterator walks the top level of the menu, so items inside submenus would
                  // not be recorded.
                  for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
                      texts.add(items.getItem().text);
                  // The id is returned whether or not the menu has such an item, so the test has
                  // to pick one that exists.
                  return id;
              })
    {
    }
    // Declared before scope, so the list exists before a menu can be answered and is destroyed
    // after the chooser.
    juce::StringArray texts;
    QorlMenuRunner::ScopedChooser scope;
};

struct ScrollRecorder : ViewPortListener
{
    void MoveViewPort(int deltaY) override { moves.push_back(deltaY); }
    std::vector<int> moves;
};

// Engine, preset manager and editor come from one rig, so what a slot does on screen can be
// checked in the manager and in the engine too.
class Slots : public ::testing::Test
{
protected:
    int moduleOn(int uniqueModuleId)
    {
        // Starting at -1 keeps "nothing was written" apart from off (0) and on (1), so a failed
        // query matches neither expectation.
        int on = -1;
        rig.synth().getModuleOnOff(rig.processor.engine.id(uniqueModuleId), on);
        return on;
    }
    /** The user cables into position `uniqueModuleId`. */
    int cablesInto(int uniqueModuleId)
    {
        // A cable counts by its destination module alone, whichever input it feeds, so the sum
        // survives a move to another input number.
        int count = 0;
        for (int i = 0; i < rig.synth().getNumUserCables(); ++i)
            if (rig.synth().getUserCable(i)->destinationIdentifier->uniqueModuleId == uniqueModuleId)
                ++count;
        return count;
    }

    gui::PresetEditorRig rig;
    // Bound to the rig's editor, so it must stay declared after rig.
    QorlEditorInterface& editor = *rig.editor;
};
} // namespace

TEST_F(Slots, TheNameMenuSelectsTheModuleInTheEngineAndMovesItsCables)
{
    gui::TestSlot slot(editor, oscillator1Slot);
    slot.Initialize();
    ASSERT_EQ(slot.getCurrentIndex(), 0);
    EXPECT_EQ(slot.getNameButton()->getText(), "Panel 0");
    EXPECT_TRUE(slot.getNameButton()->showArrow) << "two panels: the menu is open to the player";
    // Without this cable the analog module might have none, and the check that cables move would
    // pass with nothing to move.
    ASSERT_EQ(rig.synth().GUIMakeConnection(rig.processor.engine.id(lfo1), 0, rig.processor.engine.id(analog1), 1, 0.5f,
                                            0, false),
              0);
    // Counted after the connection is made, so the new cable is part of the number that must stay
    // the same.
    const int cablesBefore = rig.synth().getNumUserCables();
    const int intoAnalog = cablesInto(analog1), intoWavetable = cablesInto(wavetable1);

    // Item ids start at 1, so the answer 2 picks panel 1, the wavetable.
    MenuAnswer answer(2);
    slot.getNameButton()->triggerClick();
    // triggerClick posts its click to the message loop, so nothing has happened until the loop
    // runs.
    gui::pump();

    EXPECT_EQ(answer.texts, juce::StringArray({ "Panel 0 kind", "Panel 1 kind" }));
    EXPECT_EQ(rig.presets.getSelectedModuleinSlot(oscillator1Slot), 1);
    EXPECT_EQ(slot.getCurrentIndex(), 1);
    EXPECT_EQ(slot.getNameButton()->getText(), "Panel 1");
    // A panel can be visible and still belong to no parent, so both are checked.
    EXPECT_TRUE(slot.getPanel(1)->isVisible() && slot.getPanel(1)->getParentComponent() == &slot);
    EXPECT_EQ(slot.getPanel(0)->getParentComponent(), nullptr) << "only the shown panel is a child";
    EXPECT_EQ(moduleOn(wavetable1), 1);
    EXPECT_EQ(moduleOn(analog1), 0);
    EXPECT_EQ(rig.synth().getNumUserCables(), cablesBefore) << "moved, not lost";
    EXPECT_EQ(cablesInto(analog1), 0);
    // The wavetable keeps the cables it had and gains those of the analog: with 0 before and 1 on
    // the analog, it ends with 1.
    EXPECT_EQ(cablesInto(wavetable1), intoWavetable + intoAnalog);
    EXPECT_EQ(slot.panel(1).log.back(), "enabled") << "the shown panel hears of the change";
}

TEST_F(Slots, SwitchedOffTheSlotFadesInTwoTicksAndSwitchesTheEngineOff)
{
    gui::TestSlot slot(editor, oscillator1Slot);
    slot.Initialize();
    auto& panel = slot.panel(0);
    ASSERT_TRUE(rig.presets.getSlotEnablement(oscillator1Slot));
    ASSERT_EQ(moduleOn(analog1), 1);
    // Drops what Initialize logged, so the list compared below holds just the calls made by the
    // switch.
    panel.log.clear();

    // The synchronous notification runs the listeners before the call returns, so the results can
    // be read without pumping the loop.
    slot.getOnOffButton()->setToggleState(false, juce::sendNotificationSync); // the player's click
    EXPECT_FALSE(rig.presets.getSlotEnablement(oscillator1Slot));
    EXPECT_EQ(moduleOn(analog1), 0) << "the engine's module is off";
    EXPECT_FALSE(slot.getOnOffButton()->getToggleState());
    EXPECT_EQ(slot.getNameButton()->getOpacity(), 0.0f) << "the report sets the final values";
    // The whole list is compared, so the order and the repeated "feedback off" are part of the
    // expectation.
    EXPECT_EQ(panel.log, (std::vector<std::string> { "feedback off", "disabled", "feedback off" }));

    // The fade starts at its far end from the settled state and takes two ticks.
    const struct
    {
        float panelOpacity, nameOpacity;
        // Row 0 is the state before the first callback, and rows 1 and 2 follow one callback each.
        // The panel goes 1, 0.5, 0 while the name is at 0 from the start.
        bool enabled;
    } ticks[] = { { 1.0f, 0.0f, true }, { 0.5f, 0.0f, true }, { 0.0f, 0.0f, false } };
    ASSERT_TRUE(slot.isTimerRunning());
    // The callbacks are made by hand. No message loop runs inside this loop, so the real timer
    // cannot add a tick of its own.
    for (int tick = 0; tick < 3; ++tick)
    {
        SCOPED_TRACE("tick " + std::to_string(tick));
        if (tick > 0)
            slot.timerCallback();
        EXPECT_EQ(panel.knob.knob->getOpacity(), ticks[tick].panelOpacity);
        EXPECT_EQ(panel.caption.getOpacity(), ticks[tick].panelOpacity);
        EXPECT_EQ(slot.getNameButton()->getOpacity(), ticks[tick].nameOpacity);
        // The knob stays enabled at half opacity and is disabled with the last tick, when it
        // reaches 0.
        EXPECT_EQ(panel.knob.knob->getEnablement(), ticks[tick].enabled);
    }
    EXPECT_FALSE(slot.isTimerRunning());
    EXPECT_FALSE(slot.isSettledEnabled());

    // On again, on the real 2 ms timer: in, then settled at full opacity and enabled.
    slot.getOnOffButton()->setToggleState(true, juce::sendNotificationSync);
    // The engine is switched before the fade has moved at all: the module is on while the knob is
    // still at opacity 0.
    EXPECT_EQ(moduleOn(analog1), 1);
    EXPECT_EQ(panel.knob.knob->getOpacity(), 0.0f) << "the fade in starts from nothing";
    // Here the timer itself drives the fade, so the loop has to run until the slot stops its
    // timer.
    EXPECT_TRUE(gui::pumpUntil([&] { return !slot.isTimerRunning(); }, 500));
    EXPECT_EQ(panel.knob.knob->getOpacity(), 1.0f);
    EXPECT_EQ(slot.getNameButton()->getOpacity(), 1.0f);
    EXPECT_TRUE(panel.knob.knob->getEnablement());
    EXPECT_TRUE(slot.isSettledEnabled());
}

TEST_F(Slots, AReportShowsAtOnceAndADamagedSelectionIsIgnored)
{
    gui::TestSlot slot(editor, oscillator1Slot);
    slot.Initialize();
    // This goes through the manager and not the slot's button, so the slot learns of it as a
    // report and jumps straight to the final values.
    rig.presets.setSlotEnablement(oscillator1Slot, false); // as a preset load or the randomizer does
    EXPECT_FALSE(slot.isTimerRunning()) << "no fade for a report";
    EXPECT_EQ(slot.getOpacity(), 0.0f);
    EXPECT_EQ(slot.panel(0).knob.knob->getOpacity(), 0.0f);
    EXPECT_FALSE(slot.panel(0).knob.knob->getEnablement());
    EXPECT_FALSE(slot.getOnOffButton()->getToggleState());

    rig.presets.setSlotEnablement(oscillator1Slot, true);
    // The slot has panels 0 and 1, so index 7 is dropped while the false beside it is still taken.
    // The manager has just switched the slot on, so the off state comes from this call.
    slot.SlotStateChanged(oscillator1Slot, 7, false); // no seventh panel: only the enablement shows
    EXPECT_EQ(slot.getCurrentIndex(), 0);
    EXPECT_FALSE(slot.isSlotEnabled());
    // Both values would be valid for this slot. Had it taken them, the index would be 1 and the
    // slot enabled, so the two checks below would fail.
    slot.SlotStateChanged(oscillator1Slot + 1, 1, true); // another slot's report
    EXPECT_EQ(slot.getCurrentIndex(), 0);
    EXPECT_FALSE(slot.isSlotEnabled());
}

TEST_F(Slots, AFadeRepaintsTheTiedPartsOfOtherPanelsOnEveryTick)
{
    gui::TestSlot slot(editor, oscillator1Slot), mixer(editor, 7);
    slot.Initialize();
    struct Tied : gui::TestPanel
    {
        using TestPanel::TestPanel;
        // Overriding one overload hides the base's others of the same name, which is why the using
        // line below brings them back.
        void setOpacity(int part, float opacity) override
        {
            // std::to_string writes a float with six decimals, hence "0.500000" in the expected
            // list.
            log.push_back("opacity " + std::to_string(part) + " " + std::to_string(opacity));
        }
        using TestPanel::setOpacity;
    };
    Tied tied(editor, 15, "Mixer");
    slot.addAdditionalFadingComponent(&tied, 2);
    // Called directly instead of through the button, this starts the fade that the two callbacks
    // then finish.
    slot.setSlotEnabled(false);
    slot.timerCallback();
    slot.timerCallback();
    // The repaints carry the fade, 0.5 and then 0, while the opacity given to the tied part is 0
    // both times.
    EXPECT_EQ(tied.log, (std::vector<std::string> { "opacity 2 0.000000", "repaint 2 0.500000", "opacity 2 0.000000",
                                                    "repaint 2 0.000000" }));
}

TEST_F(Slots, ASlotWithOnePanelHasAnInertNameAndTheStylesPaintTheirShapes)
{
    gui::TestSlot noise(editor, 5);
    noise.Initialize();
    EXPECT_FALSE(noise.getNameButton()->showArrow);
    // An answer is ready in case a menu opens, so an empty list of texts shows that none with
    // items did.
    MenuAnswer answer(1);
    noise.getNameButton()->triggerClick();
    gui::pump();
    EXPECT_TRUE(answer.texts.isEmpty()) << "no menu";

    for (const int style : { 0, 4, 7 })
    {
        SCOPED_TRACE(style);
        gui::TestSlot slot(editor, 5, nullptr, style);
        // The slot is made wider than the shape, which ends at 300, so that x = 320 lies outside
        // it but inside the picture.
        slot.setSize(330, 120);
        const auto image = gui::snapshot(slot);
        const auto corner = image.getPixelAt(320, 117); // below every shape
        if (style == 0)
            EXPECT_EQ(corner.getARGB(), juce::Colour(5, 5, 5).getARGB()) << "filled, the shape ends at 300";
        else
            EXPECT_EQ(corner.getAlpha(), 0) << "no fill";
        // Two truth values are compared: styles 0 and 4 must paint the pixel at the top, and style
        // 7 must leave it transparent.
        EXPECT_EQ(image.getPixelAt(150, 0).getAlpha() > 0, style != 7) << "the top line";
    }
}

TEST_F(Slots, APanelFadesItsControlsAndScrollsTheGridOnlyWhileAllowed)
{
    // Declared before the slot, because the panel keeps a pointer to it.
    ScrollRecorder grid;
    gui::TestSlot slot(editor, oscillator1Slot, &grid);
    auto& panel = slot.panel(0);
    EXPECT_EQ(panel.slotNumber, oscillator1Slot);
    EXPECT_EQ(panel.viewPortListener, static_cast<ViewPortListener*>(&grid));
    EXPECT_EQ(panel.getNumFadingComponents(), 2);
    // The caption is already one of the two, so adding it again must leave the count alone.
    panel.addFadingComponent(&panel.caption);
    EXPECT_EQ(panel.getNumFadingComponents(), 2) << "no duplicates";

    panel.setEnablement(false);
    // The state has to reach down through the knob to its socket, not stop at the panel's direct
    // children.
    EXPECT_FALSE(panel.knob.getSocket(0).getEnablement());
    EXPECT_FALSE(panel.caption.getEnablement());
    panel.setOpacity(0.25f);
    EXPECT_EQ(panel.caption.getOpacity(), 0.25f);
    EXPECT_EQ(panel.getSubPresetButton()->getOpacity(), 0.25f);

    gui::Mouse mouse(panel);
    // Thirty pixels up in two steps, with scrolling not yet allowed on the listener.
    mouse.dragFrom(100, 50, 100, 20, 2);
    EXPECT_TRUE(grid.moves.empty()) << "not allowed";
    grid.scrollingAllowed = true;
    mouse.dragFrom(100, 50, 100, 20, 2);
    // Distances are measured from the press and not from the step before: y 35 gives -15 and y 20
    // gives -30.
    EXPECT_EQ(grid.moves, (std::vector<int> { -15, -30 }));
}
