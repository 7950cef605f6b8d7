// The "Save as..." dialog over the real preset manager (its first name and bank, the name checks,
// a save into a bank, the ways out) and the credits window (its lines and colours, its close
// button's message).

#include "Common/GUI/Dialogs/Vemlo_CreditWindow.h"
#include "Common/GUI/Dialogs/Vemlo_SaveAsWindow.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "GUI/Widgets/Qorl_ComboBox.h"
#include "GUI/Widgets/Qorl_DialogRunner.h"
#include "Gui/PresetEditorRig.h"
#include "Gui/Pixels.h"
#include "Presets/Qorl_Preset.h"

#include <gtest/gtest.h>

namespace
{
struct Messages : juce::ActionListener
{
    void actionListenerCallback(const juce::String& message) override { received.add(message); }
    juce::StringArray received;
};

class SaveAs : public ::testing::Test
{
protected:
    // The plain broadcaster takes the place of the dialog's window: the content posts its messages
    // through it, and the listener collects them.
    SaveAs() { window.addActionListener(&messages); }
    // Members are destroyed in reverse order, messages before window, so the listener is taken off
    // while both still exist.
    ~SaveAs() override { window.removeActionListener(&messages); }

    /** A dialog with the preset manager as it is now. */
    std::unique_ptr<SaveAsContentCompent> dialog()
    {
        // The first name and bank depend on the manager's state, so tests prepare banks and
        // presets before they call this.
        return std::make_unique<SaveAsContentCompent>(&rig.presets, &window);
    }
    /** Saves the current sound as `name` in `bank` through the manager, as a player did before. */
    void saveAs(const juce::String& name, const juce::String& bank)
    {
        // A failed ASSERT in a helper returns from the helper only; the calling test is marked as
        // failed but runs on. The manager answers 0 for a successful save.
        ASSERT_EQ(rig.presets.saveAsCurrentPreset(name, bank), 0);
    }
    juce::File presetFile(const juce::String& bank, const juce::String& name) const
    {
        return rig.presets.getPresetsFolder().getChildFile(bank).getChildFile(name + ".vpf");
    }
    juce::StringArray closeMessages()
    {
        // Action messages are delivered by the message loop, so it has to run before the list is
        // read. The result holds everything received since the test began, not just what is new.
        gui::pump(30);
        return messages.received;
    }

    gui::PresetEditorRig rig;
    juce::ActionBroadcaster window;
    Messages messages;
};
} // namespace

TEST_F(SaveAs, StartsFromTheCurrentNameAndTheFirstBankAndLimitsTheNameTo32Characters)
{
    ASSERT_EQ(rig.presets.createBank("Alpha"), 0);
    ASSERT_EQ(rig.presets.createBank("Zeta"), 0);
    saveAs("Lead", "Zeta");

    auto d = dialog();
    // "Lead" is already taken by the preset just saved, so the dialog proposes the name with a
    // "_2" suffix.
    EXPECT_EQ(d->getNameEditor().getText(), "Lead_2");
    const juce::StringArray& banks = *rig.presets.getBankList();
    ASSERT_EQ(d->getBankBox().getNumItems(), banks.size());
    // Item ids start at 1, so id 1 is the entry banks[0].
    EXPECT_EQ(d->getBankBox().getSelectedId(), 1);
    EXPECT_EQ(d->getBankBox().getText(), banks[0]) << "the first bank, not the current preset's";
    // This makes sure the check above means something: if Zeta happened to be the first bank, both
    // choices would look alike.
    EXPECT_NE(d->getBankBox().getText(), "Zeta");

    auto& field = d->getNameEditor();
    field.setText({}, false);
    // Text inserted at the caret passes the field's input limits as typing does, so 40 characters
    // are cut to 32.
    field.insertTextAtCaret(juce::String::repeatedString("x", 40));
    EXPECT_EQ(field.getText().length(), 32) << "a 33rd character cannot be typed";
    // The field is already full, so none of these five characters gets in.
    field.insertTextAtCaret("a/b\"*");
    EXPECT_EQ(field.getText().length(), 32);
}

TEST_F(SaveAs, RefusesEmptyForbiddenAndExistingNamesWithAMessageAndSavesNothing)
{
    saveAs("Pad", "User");
    // The count is taken after Pad is saved, so any rise at the end comes from a name that should
    // have been refused.
    const int presetsBefore = rig.presets.getPresetList()->size();
    const juce::String forbidden[] = { "*", ".", "\"", "/", "\\", "[", "]", ":", ";", "|", "=", "," };
    struct Case
    {
        juce::String name;
        juce::String message;
    };
    // An empty name and the name of the preset saved above; the loop below adds one name for each
    // forbidden character, placed in the middle, as in "Bass*1".
    std::vector<Case> cases = { { "", SaveAsContentCompent::emptyNameMessage() },
                                { "Pad", SaveAsContentCompent::existingNameMessage() } };
    for (const auto& character : forbidden)
        cases.push_back({ "Bass" + character + "1", SaveAsContentCompent::forbiddenCharacterMessage() });

    // Both ways to confirm must apply the same checks, so the 2 + 12 names run twice, which makes
    // 28 dialogs.
    for (const bool byReturn : { false, true })
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.name + (byReturn ? " by Return" : " by Save"));
            // A new dialog for each case keeps the message of the case before from satisfying the
            // check.
            auto d = dialog();
            d->getNameEditor().setText(c.name, false);
            if (byReturn)
                d->textEditorReturnKeyPressed(d->getNameEditor());
            else
                d->getSaveButton().triggerClick();
            // Return is handled in a direct call, but the button's click arrives only when the
            // message loop runs.
            gui::pump(10);
            EXPECT_EQ(d->getMessage(), c.message);
            EXPECT_EQ(d->getNameEditor().getText(), c.name) << "the field is kept";
        }
    EXPECT_EQ(rig.presets.getPresetList()->size(), presetsBefore);
    // One check after the loop covers all the attempts, since the listener keeps every message it
    // receives.
    EXPECT_TRUE(closeMessages().isEmpty()) << "the dialog stays open";
    // The wording is pinned in full because it has to name the same twelve characters as the list
    // above.
    EXPECT_EQ(SaveAsContentCompent::forbiddenCharacterMessage(),
              "The name cannot contain * . \" / \\ [ ] : ; | = ,");
}

TEST_F(SaveAs, SavesAFreshNameIntoTheChosenBankAndAsksToClose)
{
    ASSERT_EQ(rig.presets.createBank("Keys"), 0);
    auto d = dialog();
    d->getNameEditor().setText("Warm Keys", false);
    // indexOf counts from 0 and item ids from 1, hence the + 1. A bank that is not in the list
    // would give -1 + 1 = 0, which selects nothing.
    d->getBankBox().setSelectedId(rig.presets.getBankList()->indexOf("Keys") + 1, juce::dontSendNotification);
    d->getSaveButton().triggerClick();
    gui::pump(10);

    // The save is checked on disk as well as in the manager, whose current preset must now be the
    // new one.
    EXPECT_TRUE(presetFile("Keys", "Warm Keys").existsAsFile());
    ASSERT_NE(rig.presets.getCurrentPreset(), nullptr);
    EXPECT_EQ(rig.presets.getCurrentPreset()->name, "Warm Keys");
    EXPECT_EQ(rig.presets.getCurrentPreset()->bank, "Keys");
    EXPECT_FALSE(rig.presets.isCurrentPresetUnsaved());
    // Comparing the whole list also shows that the close message comes exactly once.
    EXPECT_EQ(closeMessages(), juce::StringArray(SaveAsContentCompent::closeMessage));
}

TEST_F(SaveAs, WithoutABankSaysSoAndSavesNothing)
{
    // The first bank is deleted until the list is empty; deleteBank answers 3 here. Any other
    // answer ends the test through the ASSERT, so a bank that cannot be deleted does not keep the
    // loop running.
    while (!rig.presets.getBankList()->isEmpty())
        ASSERT_EQ(rig.presets.deleteBank((*rig.presets.getBankList())[0]), 3);
    auto d = dialog();
    EXPECT_EQ(d->getBankBox().getNumItems(), 0);
    d->getNameEditor().setText("Nowhere", false);
    d->getSaveButton().triggerClick();
    gui::pump(10);
    // The name itself is valid and unused, so the missing bank is the only reason left to refuse
    // it.
    EXPECT_EQ(d->getMessage(), SaveAsContentCompent::noBankMessage());
    EXPECT_FALSE(rig.presets.doesPresetAlreadyExists("Nowhere"));
    EXPECT_TRUE(closeMessages().isEmpty());
}

TEST_F(SaveAs, EveryMessageFitsItsLineWithoutAnEllipsis)
{
    auto d = dialog();
    const VemloLabel& line = d->getMessageLine();
    // A label squashes a line down to 0.7 of its width before it cuts it short.
    const float room = ((float)line.getWidth() - 6.0f) / 0.7f;
    for (const auto& text :
         { SaveAsContentCompent::emptyNameMessage(), SaveAsContentCompent::forbiddenCharacterMessage(),
           SaveAsContentCompent::existingNameMessage(), SaveAsContentCompent::noBankMessage(),
           SaveAsContentCompent::notSavedMessage() })
        EXPECT_LE(line.getFont().getStringWidthFloat(text), room) << text;
    // With a dialog 300 wide and a margin of 20, the line may reach x = 280 at most.
    EXPECT_LE(line.getRight(), 300 - 20) << "inside the dialog's margin";
}

TEST_F(SaveAs, CancelAndTheCloseButtonOnlyAskToClose)
{
    const int presetsBefore = rig.presets.getPresetList()->size();
    {
        // The block destroys this dialog before the real window is made, so the two do not exist
        // side by side.
        auto d = dialog();
        d->getNameEditor().setText("Unsaved", false);
        d->getCancelButton().triggerClick(); // a click is delivered on the message loop
        gui::pump(10);
        d->textEditorEscapeKeyPressed(d->getNameEditor()); // the field takes Escape without effect
    }
    QorlDialogRunner::ScopedInPlace dialogsInPlace;
    SaveAsWindow saveAsWindow(&rig.presets);
    // This window broadcasts for itself instead of through the fixture's broadcaster, so the same
    // listener is added here too and both sources end up in one list.
    saveAsWindow.addActionListener(&messages);
    EXPECT_EQ(saveAsWindow.getName(), "Save as...");
    EXPECT_TRUE(saveAsWindow.isAlwaysOnTop());
    saveAsWindow.closeButtonPressed();
    // Two messages are expected, one from Cancel and one from the close button; Escape in between
    // adds none.
    EXPECT_EQ(closeMessages(), juce::StringArray({ SaveAsContentCompent::closeMessage,
                                                   SaveAsContentCompent::closeMessage }));
    EXPECT_EQ(rig.presets.getPresetList()->size(), presetsBefore);
    EXPECT_FALSE(rig.presets.doesPresetAlreadyExists("Unsaved"));
    // The window is local and the listener belongs to the fixture, so they are separated before
    // the window is destroyed at the end of the test.
    saveAsWindow.removeActionListener(&messages);
}

TEST(CreditWindow, ShowsTheVersionInGreyAndTheCreditsInWhite)
{
    // Declared first, the look outlives the content that is drawn with it.
    gui::ScopedLook look;
    juce::ActionBroadcaster window;
    CreditWindowContent content(nullptr, &window);
    content.setSize(551, 300);

    EXPECT_EQ(content.getVersionLabel().getText(), "Version 1.1.8");
    EXPECT_EQ(content.getVersionLabel().getDrawnColour(), juce::Colour(127, 127, 127));
    EXPECT_EQ(content.getCaption().getText(), "Credits:");
    for (const VemloLabel* label : { &content.getCaption(), &content.getCredits() })
        EXPECT_EQ(label->getDrawnColour(), juce::Colours::white);
    EXPECT_FALSE(content.getCredits().getFont().isBold());
    const auto lines = juce::StringArray::fromLines(content.getCredits().getText());
    // The number of lines is fixed, so a credit that is added or wrapped with a line break has to
    // be reflected here.
    EXPECT_EQ(lines.size(), 4);
    for (const char* credited : { "Vemlo", "JUCE", "liblo", "Liberation Sans", "SIL Open Font License" })
        EXPECT_TRUE(content.getCredits().getText().contains(credited)) << credited;

    // The version stands clear of the word-mark (101 x 24 at 20, 17), which is drawn on black.
    EXPECT_GE(content.getVersionLabel().getX(), 20 + 101);
    const auto image = gui::snapshot(content);
    // The point (5, 5) lies outside the word-mark and the labels' text, so it shows the bare
    // background.
    EXPECT_EQ(image.getPixelAt(5, 5), juce::Colour(juce::Colours::black));
    EXPECT_TRUE(gui::pixels::hasInk(image.getClippedImage({ 20, 17, 101, 24 })));
}

TEST(CreditWindow, ItsCloseButtonPostsTheCloseMessageAndLeavesTheWindowOpen)
{
    gui::ScopedLook look;
    // The listener is declared before the window and so outlives it.
    Messages messages;
    QorlDialogRunner::ScopedInPlace dialogsInPlace;
    CreditWindow window(nullptr);
    window.addActionListener(&messages);
    EXPECT_EQ(window.getName(), "credits");
    EXPECT_TRUE(window.isAlwaysOnTop());
    // dynamic_cast gives null for any other type, so this proves that the window carries the
    // credits content.
    EXPECT_NE(dynamic_cast<CreditWindowContent*>(window.getContentComponent()), nullptr);
    window.closeButtonPressed();
    gui::pump(30);
    // Closing is left to whoever listens: the button sends this one message, and the window object
    // is still there for the next line to use.
    EXPECT_EQ(messages.received, juce::StringArray(CreditWindow::closeMessage));
    window.removeActionListener(&messages);
}
