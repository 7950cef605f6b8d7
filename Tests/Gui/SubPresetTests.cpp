// A module panel's sub-preset menu and the "Save Snapshot As..." dialog over the real preset
// manager: the menu's items and ids, each choice carried out and shown on the button, and the
// dialog's name checks, overwrite question and close messages.

#include "Common/GUI/Dialogs/Vemlo_SaveAsSubPresetWindow.h"
#include "Common/GUI/Widgets/Vemlo_TextArrowButton.h"
#include "GUI/Widgets/Qorl_MenuRunner.h"
#include "Gui/PresetEditorRig.h"
#include "Gui/TestPanels.h"
#include "Modules/ModuleIdentifierBase.h"

#include <gtest/gtest.h>

namespace
{
constexpr int modulationSlot = 11; // envelope 2, LFO 1, sequencer 1
// Indexes the slot's panels, which TestSlot adds in the slot table's order counting from 0; the
// LFO is therefore the second panel.
constexpr int lfoAlternative = 1;
constexpr int lfo1Level = 185;

// One menu row reduced to what these tests compare, so a whole menu can be checked in a single
// EXPECT_EQ. For a submenu it keeps just the fact that there is one; the rows inside need an
// itemsOf call of their own.
struct Item
{
    int id;
    juce::String text;
    bool ticked;
    bool subMenu;
    bool operator==(const Item& other) const
    {
        return id == other.id && text == other.text && ticked == other.ticked && subMenu == other.subMenu;
    }
};

// Flattens the top level of a menu in display order. The iterator does not descend into submenus
// unless told to, so their rows do not turn up here. A separator has no text of its own and is
// written as "-", which keeps its position visible in the comparison.
std::vector<Item> itemsOf(const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    // The iterator starts before the first row, so next() has to succeed before getItem() may be
    // called; an empty menu gives an empty vector.
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back({ item.itemID, item.isSeparator ? "-" : item.text, item.isTicked, item.subMenu != nullptr });
    }
    return items;
}

// GoogleTest finds this through the namespace of Item and prints readable rows when a comparison
// fails. Flags appear only when set, so { 6, "B", true, false } reads "6 B ticked".
std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << item.id << " " << item.text << (item.ticked ? " ticked" : "") << (item.subMenu ? " menu" : "");
}

// Collects what an ActionBroadcaster sends, in order and with repeats kept. Delivery goes through
// the message loop, so a test must pump before it looks at received.
struct Messages : juce::ActionListener
{
    void actionListenerCallback(const juce::String& message) override { received.add(message); }
    juce::StringArray received;
};

class SubPresets : public ::testing::Test
{
protected:
    // Runs after the members below are built, so the slot already holds its panels when it is
    // initialised.
    SubPresets() { slot.Initialize(); }

    // Dereferences without a check, so it may be called only once the panel has a descriptor; the
    // first test asserts that it does.
    ModuleDescr& descriptor() { return *panel.getModuleDescriptor(); }

    // Declaration order matters from here on: editor refers into rig, slot is built on editor, and
    // panel refers to something slot made. Destruction runs the other way, so the rig outlives the
    // slot.
    gui::PresetEditorRig rig;
    QorlEditorInterface& editor = *rig.editor;
    gui::TestSlot slot { editor, modulationSlot };
    gui::TestPanel& panel = slot.panel(lfoAlternative);
};
} // namespace

TEST_F(SubPresets, TheMenuOffersSavingTheCurrentOneDeletingAndLoadingWithTheCurrentTicked)
{
    ASSERT_NE(panel.getModuleDescriptor(), nullptr);
    EXPECT_EQ(panel.getSubPresetButton()->getText(), "");
    EXPECT_EQ(itemsOf(panel.buildSubPresetMenu(descriptor())),
              (std::vector<Item> {
                  { 3, "Save As...", false, false }, { 0, "Delete", false, true }, { 0, "-", false, false } }))
        << "no sub-preset in use: Save As first, nothing ticked";

    for (const char* name : { "A", "B", "C" })
        ASSERT_EQ(rig.presets.SaveAsSubPreset(&descriptor(), name), 0);
    // This overload takes a position counted from 0, so 1 means B. The button is read straight
    // afterwards without pumping, so the manager has to tell the panel during the call.
    rig.presets.LoadSubPreset(&descriptor(), 1);
    EXPECT_EQ(panel.getSubPresetButton()->getText(), "B") << "code 8 refreshed the button";

    const auto menu = panel.buildSubPresetMenu(descriptor());
    // "Save B" joins the menu because a sub-preset is now in use. Loading ids count up from 5 by
    // position: A is 5 + 0, B is 5 + 1 and C is 5 + 2. B alone is ticked.
    EXPECT_EQ(itemsOf(menu), (std::vector<Item> { { 2, "Save B", false, false },
                                                  { 3, "Save As...", false, false },
                                                  { 0, "Delete", false, true },
                                                  { 0, "-", false, false },
                                                  { 5, "A", false, false },
                                                  { 6, "B", true, false },
                                                  { 7, "C", false, false } }));
    // Delete is found by its submenu pointer, since its own id is 0 like the separator's. Its rows
    // count up from 10000 in the same order as the loading rows, and B is not ticked here.
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
        if (it.getItem().subMenu != nullptr)
            EXPECT_EQ(itemsOf(*it.getItem().subMenu),
                      (std::vector<Item> {
                          { 10000, "A", false, false }, { 10001, "B", false, false }, { 10002, "C", false, false } }));
    // With loading ids starting at 5, 20000 sub-presets would use 5 to 20004 and run past 10000.
    // The first delete id therefore has to depend on the count, or choosing a sub-preset to load
    // could delete another.
    EXPECT_GT(VemloModuleComponent::firstDeleteItemFor(20000), VemloModuleComponent::firstLoadItem + 20000 - 1)
        << "the ranges stay apart however many there are";
}

TEST_F(SubPresets, EachChoiceIsCarriedOutByThePresetManagerAndShownOnTheButton)
{
    for (const char* name : { "A", "B" })
        ASSERT_EQ(rig.presets.SaveAsSubPreset(&descriptor(), name), 0);
    // Set after both saves, so that loading A has a different value to bring back.
    rig.processor.engine.parameters->setParameter(lfo1Level, 0.9f);

    {
        // Answers the menu with 5, the loading id of the first name, instead of showing it.
        // triggerClick only posts the click, so the pump must happen while the chooser is still in
        // scope.
        QorlMenuRunner::ScopedChooser chooser([](const juce::PopupMenu&, juce::Component&) { return 5; });
        panel.getSubPresetButton()->triggerClick(); // the player loads A
        gui::pump();
    }
    EXPECT_EQ(panel.getSubPresetButton()->getText(), "A");
    EXPECT_NE(editor.GetParameterFromFilter(lfo1Level), 0.9f) << "A's values are in the engine";

    // 10000 is position 0 in the delete range. A is also the sub-preset in use at this point, so
    // the deletion has to clear the button as well as the list.
    panel.subPresetMenuChosen(descriptor(), 10000); // delete A
    juce::StringArray names;
    rig.presets.getSubPresetNames(panel.getModuleIdentifier(), names);
    EXPECT_EQ(names, juce::StringArray("B"));
    EXPECT_EQ(panel.getSubPresetButton()->getText(), "") << "the module no longer follows A";

    // A text no refresh would produce, which makes a refresh visible: it survives the message
    // carrying another module's id and gives way to the empty name on the next one.
    panel.getSubPresetButton()->setText("shown");
    panel.presetManagerMessage(PresetManagerListener::subPresetMarkChanged, panel.getModuleId() + 1);
    EXPECT_EQ(panel.getSubPresetButton()->getText(), "shown") << "another module's code 8";
    panel.presetManagerMessage(PresetManagerListener::presetLoaded, 0);
    EXPECT_EQ(panel.getSubPresetButton()->getText(), "") << "any other code refreshes";

    // Built without the sub-preset button, to show that Initialize also runs on a panel that has
    // none.
    gui::TestPanel plain(editor, 52, "Noise", false);
    EXPECT_FALSE(plain.hasSubPresetButton());
    plain.Initialize();
}

TEST_F(SubPresets, TheDialogRefusesBadNamesAndAsksBeforeReplacingAFileOfAnyKind)
{
    ASSERT_EQ(rig.presets.SaveAsSubPreset(&descriptor(), "Taken"), 0);
    ModuleDescr* envelope = rig.presets.getModuleDescr(modulationSlot, 2);
    ASSERT_EQ(rig.presets.SaveAsSubPreset(envelope, "Envelope Shape"), 0);

    // The rows share one library and run in order, each with a new dialog. The questions about
    // "Taken" and "Envelope Shape" are left unanswered, so nothing is replaced; "Wobble" is the
    // one row that saves. An empty info means no complaint, while null stands for the
    // forbidden-character message. The tab in "Lead\tPad" draws a different complaint from the dot
    // in "Lead.1".
    const struct
    {
        const char* name;
        bool viaReturn;
        const char* info; // the complaint, or null
        bool asks;        // the overwrite question
        bool closes;
    } cases[] = {
        { "", false, "Snapshot name is empty", false, false },
        { "", true, "Snapshot name is empty", false, false },
        { "Lead.1", false, nullptr, false, false }, // the forbidden-character message
        { "Lead\tPad", false, "The snapshot could not be saved", false, false },
        { "Taken", true, "", true, false },
        { "Envelope Shape", false, "", true, false }, // another kind's file of that name
        { "Wobble", true, "", false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String("\"") + c.name + "\"" + (c.viaReturn ? " with Return" : ""));
        // Takes the place of the dialog's window, which the content uses to announce that it wants
        // to close. A new one per row keeps the message count to that row.
        juce::ActionBroadcaster window;
        Messages messages;
        window.addActionListener(&messages);
        SaveAsSubPresetWindowContent dialog(&editor, &descriptor(), &window);
        dialog.setSize(300, 150);
        dialog.getNameEditor().setText(c.name);
        if (c.viaReturn)
            dialog.textEditorReturnKeyPressed(dialog.getNameEditor());
        else
            dialog.buttonClicked(&dialog.getSaveButton());
        // Action messages arrive through the message loop; without the pump the closing row would
        // still count 0.
        gui::pump();

        const juce::String expectedInfo =
            c.info != nullptr ? juce::String(c.info) : SaveAsSubPresetWindowContent::forbiddenCharacterMessage();
        EXPECT_EQ(dialog.getInfo(), expectedInfo);
        EXPECT_EQ(dialog.isAskingToOverwrite(), c.asks);
        EXPECT_EQ(messages.received.size(), c.closes ? 1 : 0);
        if (c.asks)
        {
            // The question reuses the dialog's controls: the prompt changes, the name field is
            // hidden, and the Save button becomes the OK button.
            EXPECT_EQ(dialog.getPrompt(), juce::String(c.name) + " already exists. Overwrite?");
            EXPECT_FALSE(dialog.getNameEditor().isVisible());
            EXPECT_EQ(dialog.getSaveButton().getName(), "OK");
        }
        window.removeActionListener(&messages);
    }
    EXPECT_EQ(SaveAsSubPresetWindowContent::forbiddenCharacterMessage().length(), 47);
    EXPECT_TRUE(rig.presets.SubPresetExists(&descriptor(), "Wobble"));
    // Saving through the dialog also makes the module follow the new sub-preset, which the panel's
    // button shows.
    EXPECT_EQ(panel.getSubPresetButton()->getText(), "Wobble");
}

TEST_F(SubPresets, AfterTheQuestionOkReplacesAndCancelLeavesTheSubPresetAlone)
{
    ASSERT_EQ(rig.presets.SaveAsSubPreset(&descriptor(), "Taken"), 0);
    // The level stored in "Taken", read before either round changes the engine.
    const float saved = editor.GetParameterFromFilter(lfo1Level);
    // Cancel has to come first: it expects the level from the first save, which the OK round then
    // replaces with 0.2.
    for (const bool ok : { false, true })
    {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        rig.processor.engine.parameters->setParameter(lfo1Level, ok ? 0.2f : 0.7f);
        juce::ActionBroadcaster window;
        Messages messages;
        window.addActionListener(&messages);
        SaveAsSubPresetWindowContent dialog(&editor, &descriptor(), &window);
        // The dot is refused and leaves a complaint behind, so the clash that follows shows
        // whether the question clears it.
        dialog.getNameEditor().setText("Taken.");
        dialog.buttonClicked(&dialog.getSaveButton()); // an earlier complaint...
        dialog.getNameEditor().setText("Taken");
        dialog.buttonClicked(&dialog.getSaveButton()); // ...then the clash
        ASSERT_TRUE(dialog.isAskingToOverwrite());
        EXPECT_EQ(dialog.getInfo(), SaveAsSubPresetWindowContent::forbiddenCharacterMessage()) << "kept";
        dialog.textEditorReturnKeyPressed(dialog.getNameEditor());
        EXPECT_TRUE(dialog.isAskingToOverwrite()) << "Return never answers the question";

        dialog.buttonClicked(ok ? &dialog.getSaveButton() : &dialog.getCancelButton());
        gui::pump();
        EXPECT_EQ(messages.received, juce::StringArray(SaveAsSubPresetWindowContent::closeMessage));
        // Moves the engine away from both 0.7 and 0.2, so the level read after loading comes from
        // the file. Cancel: 0.7 is set, not written, and loading gives the saved level. OK: 0.2 is
        // set and written, then loading gives 0.2.
        rig.processor.engine.parameters->setParameter(lfo1Level, 0.5f);
        rig.presets.LoadSubPreset(&descriptor(), juce::String("Taken"));
        EXPECT_NEAR(editor.GetParameterFromFilter(lfo1Level), ok ? 0.2f : saved, 0.001f);
        window.removeActionListener(&messages);
    }

    juce::ActionBroadcaster window;
    SaveAsSubPresetWindowContent dialog(&editor, &descriptor(), &window);
    // insertTextAtCaret goes through the editor's input filter as typing does, whereas setText
    // bypasses it. Of the 40 characters offered, 32 stay.
    dialog.getNameEditor().insertTextAtCaret(juce::String::repeatedString("x", 40));
    EXPECT_EQ(dialog.getNameEditor().getText().length(), 32) << "no 33rd character";
}
