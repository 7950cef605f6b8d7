// The Sounds page's dialogs against the real preset library: the create-bank dialog's name checks
// (each keeps it open with its complaint) and the bank it makes, the delete-bank dialog's list and
// deletions, the delete-preset question and the preset it deletes, and the messages each posts, in
// their order, through the broadcaster that stands for its window. The windows press their close
// button on Escape and never hide themselves.

#include "Common/GUI/Dialogs/Vemlo_AddBankWindow.h"
#include "Common/GUI/Dialogs/Vemlo_DeleteBankWindow.h"
#include "Common/GUI/Dialogs/Vemlo_DeletePresetConfirmWindow.h"
#include "GUI/Widgets/Qorl_DialogRunner.h"
#include "Gui/LibraryRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
/** The messages a dialog posted, once the message loop delivered them. */
struct Messages : juce::ActionListener
{
    // Registers by address and unregisters in the destructor, so the broadcaster must outlive this
    // object.
    explicit Messages(juce::ActionBroadcaster& broadcaster) : source(broadcaster) { source.addActionListener(this); }
    ~Messages() override { source.removeActionListener(this); }
    void actionListenerCallback(const juce::String& message) override { received.add(message); }
    juce::StringArray delivered()
    {
        // ActionBroadcaster delivers its messages asynchronously, so `received` stays empty until
        // the message loop has run; reading it directly after a click would miss them.
        gui::pump(20);
        // Returns everything heard since the last clear, not just the news since the previous
        // call. Tests that check a second step clear `received` first or expect the sum.
        return received;
    }
    juce::ActionBroadcaster& source;
    juce::StringArray received;
};

struct Codes : PresetManagerListener
{
    void presetManagerMessage(int code, int) override { codes.push_back(code); }
    std::vector<int> codes;
};

// Library of four presets in three banks. Their order in the list gives the indices the tests load
// by: Alpha 0, Bravo 1, Charlie 2, Delta 3.
class Dialogs : public ::testing::Test
{
protected:
    Dialogs()
    {
        rig.writePreset("Factory", "Alpha");
        rig.writePreset("Factory", "Bravo");
        rig.writePreset("Other", "Charlie");
        rig.writePreset("Spare", "Delta");
        // Comes after the writes, so that the scan finds the presets already on disk.
        rig.manager.initialize();
    }
    // Looks at the disk itself, so a test can tell a deleted folder from a bank merely dropped
    // from the manager's list.
    juce::File bankFolder(const juce::String& bank)
    {
        return FolderManager::getInstance()->presetsFolder.getChildFile(bank);
    }

    gui::LibraryRig rig;
    juce::ActionBroadcaster window;
    // Declared after `window`, hence destroyed before it: the listener is removed while its
    // broadcaster still exists.
    Messages messages { window };
};
} // namespace

TEST_F(Dialogs, CreateBankComplainsAboutEachBadNameAndStaysOpen)
{
    addBankContentComponent content(&rig.manager, &window);
    // A copy, because the pointer leads to the manager's own list; comparing that list with itself
    // at the end would prove nothing.
    const juce::StringArray banks = *rig.manager.getBankList();
    struct Case
    {
        const char* name;
        bool returnKey;
        juce::String info;
    };
    const Case cases[] = {
        { "", false, "Bank name is empty" },
        { "Lo/Fi", false, addBankContentComponent::forbiddenCharacterMessage(false) },
        { "Lo/Fi", true, addBankContentComponent::forbiddenCharacterMessage(true) },
        { "Factory", false, "bank already exists" },
        { "Tab\tName", true, "bank name not allowed" }, // no forbidden character, but no folder name
    };
    // One dialog serves all the cases, so each complaint must also replace the one before it.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        content.getNameEditor().setText(c.name, false);
        // The button and the return key are separate entry points, and for a forbidden character
        // their texts differ by one character in length.
        if (c.returnKey)
            content.textEditorReturnKeyPressed(content.getNameEditor());
        else
            content.buttonClicked(&content.getCreateButton());
        EXPECT_EQ(content.getInfo(), c.info);
    }
    EXPECT_EQ(addBankContentComponent::forbiddenCharacterMessage(false),
              "The name cannot contain * . \" / \\ [ ] : ; | = ,");
    // 24 characters up to and including the space after "contain", then 12 symbols with 11 spaces
    // between them: 24 + 23 = 47.
    EXPECT_EQ(addBankContentComponent::forbiddenCharacterMessage(false).length(), 47);
    EXPECT_EQ(addBankContentComponent::forbiddenCharacterMessage(true).length(), 48);
    // Nothing was cleared during the loop, so this one check covers all five attempts.
    EXPECT_TRUE(messages.delivered().isEmpty()) << "the dialog stays open";
    EXPECT_EQ(*rig.manager.getBankList(), banks);
}

TEST_F(Dialogs, CreateBankMakesTheBankThenAsksForTheBankListAndTheClose)
{
    Codes codes;
    rig.manager.addPresetManagerListener(&codes);
    addBankContentComponent content(&rig.manager, &window);
    content.getNameEditor().setText("Keys", false);
    content.buttonClicked(&content.getCreateButton());
    EXPECT_TRUE(bankFolder("Keys").isDirectory());
    EXPECT_TRUE(rig.manager.getBankList()->contains("Keys"));
    // The order matters to the comparison: the request to re-read the banks is posted before the
    // close.
    EXPECT_EQ(messages.delivered(), juce::StringArray("update bank folder", "close create bank window"));
    EXPECT_TRUE(codes.codes.empty()) << "a new bank is not announced: the page re-reads its list itself";
    // `codes` is local while the manager lives in the fixture, so it has to be unregistered before
    // the test returns.
    rig.manager.removePresetManagerListener(&codes);

    messages.received.clear();
    content.buttonClicked(&content.getCancelButton());
    EXPECT_EQ(messages.delivered(), juce::StringArray("close create bank window"));
}

TEST_F(Dialogs, DeleteBankListsItsBanksAndDeletesThemWithTheirPresetsOnOk)
{
    EXPECT_EQ(deleteBankContentComponent::windowHeightFor(3), 205);
    {
        deleteBankContentComponent content(&rig.manager, &window, { "Other", "Spare" });
        EXPECT_EQ(content.getListText(), "   - Other\n   - Spare\n");
        content.buttonClicked(&content.getCancelButton());
        EXPECT_EQ(messages.delivered(), juce::StringArray("close delete bank window"));
        EXPECT_TRUE(bankFolder("Other").isDirectory()) << "Cancel deletes nothing";
        messages.received.clear();

        // The same dialog after its Cancel: cancelling only posted a message, and the list of
        // banks is still there for OK to delete.
        content.buttonClicked(&content.getOkButton());
        EXPECT_EQ(messages.delivered(),
                  juce::StringArray("update bank folder", "update preset folder", "close delete bank window"));
    }
    EXPECT_FALSE(bankFolder("Other").exists());
    EXPECT_FALSE(bankFolder("Spare").exists());
    // The fixture wrote nothing to "User", yet the library lists that bank too.
    EXPECT_EQ(rig.manager.getBankList()->joinIntoString(","), "Factory,User");
    EXPECT_EQ(rig.filteredNames().joinIntoString(","), "Alpha,Bravo");
}

TEST_F(Dialogs, DeletePresetAsksByTheStoredNameAndDeletesThatPresetEvenAfterAnother)
{
    rig.manager.loadPreset(1);
    rig.manager.getCurrentPreset()->modified = true; // shown as "Bravo*" elsewhere
    DeletePresetConfirmWindowContent content(&rig.editor, &window);
    EXPECT_EQ(content.getQuestion(), "Do you really want to delete Bravo ?");

    rig.manager.loadPreset(2); // a program change while the dialog is open
    ASSERT_EQ(rig.currentName(), "Charlie");
    content.buttonClicked(&content.getOkButton());
    EXPECT_EQ(messages.delivered(), juce::StringArray("close delete preset window"));
    // Deleting whatever is current at the click would have removed Charlie and left Bravo.
    EXPECT_EQ(rig.filteredNames().joinIntoString(","), "Alpha,Charlie,Delta") << "Bravo, as asked";
    EXPECT_EQ(rig.currentName(), "Charlie") << "the sound played meanwhile stays";

    messages.received.clear();
    // With Bravo gone, index 1 now belongs to Charlie, so a dialog that remembered only the index
    // would delete the wrong preset here.
    content.buttonClicked(&content.getOkButton()); // Bravo is gone: nothing else is deleted
    EXPECT_EQ(rig.filteredNames().joinIntoString(","), "Alpha,Charlie,Delta");
    content.buttonClicked(&content.getCancelButton());
    // The first is from the second OK, which closes even with nothing left to delete; the other is
    // from Cancel.
    EXPECT_EQ(messages.delivered(), juce::StringArray("close delete preset window", "close delete preset window"));
}

// Builds its own rig instead of using the fixture, whose constructor already initializes the
// manager.
TEST(DeletePresetDialog, WithoutACurrentPresetAsksAboutNothingAndDeletesNothing)
{
    gui::LibraryRig rig;
    rig.writePreset("Factory", "Alpha");
    juce::ActionBroadcaster window;
    DeletePresetConfirmWindowContent content(&rig.editor, &window); // before the library scan
    // The two spaces surround an empty name.
    EXPECT_EQ(content.getQuestion(), "Do you really want to delete  ?");
    rig.manager.initialize();
    // Alpha is in the library by now, but the dialog settled on its preset, none, when it was
    // built.
    content.buttonClicked(&content.getOkButton());
    EXPECT_EQ(rig.filteredNames().joinIntoString(","), "Alpha");
}

TEST_F(Dialogs, EachWindowPostsItsCloseMessageOnItsCloseButtonAndOnEscapeAndStays)
{
    struct Case
    {
        const char* title;
        // A factory rather than a finished window, so that each window exists only during its own
        // pass of the loop.
        std::function<std::unique_ptr<juce::DialogWindow>()> make;
        const char* close;
    };
    const Case cases[] = {
        { "Create bank", [&] { return std::make_unique<addBankWindow>(&rig.manager); }, "close create bank window" },
        { "Delete Bank", [&] { return std::make_unique<deleteBankWindow>(&rig.manager, juce::StringArray("Spare")); },
          "close delete bank window" },
        { "Delete Preset", [&] { return std::make_unique<DeletePresetConfirmWindow>(&rig.editor); },
          "close delete preset window" },
    };
    QorlDialogRunner::ScopedInPlace inPlace;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        auto made = c.make();
        // Here the window is its own broadcaster. A cast to a reference throws if the class is not
        // one, which fails the test instead of leaving a null pointer.
        auto& broadcaster = dynamic_cast<juce::ActionBroadcaster&>(*made);
        // Declared after `made`, so it stops listening before the window is destroyed.
        Messages heard(broadcaster);
        EXPECT_EQ(made->getName(), c.title);
        EXPECT_TRUE(made->isAlwaysOnTop());
        made->setVisible(true);
        made->closeButtonPressed();
        // Called through the base class: virtual dispatch still reaches the window's own handling,
        // whatever access its class gives that method.
        static_cast<juce::Component&>(*made).keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
        // One message from the close button and one from Escape.
        EXPECT_EQ(heard.delivered(), juce::StringArray(c.close, c.close));
        EXPECT_TRUE(made->isVisible()) << "the window never hides or closes itself";
    }
    // The delete-bank window was opened for Spare; closing it must not count as an OK.
    EXPECT_TRUE(bankFolder("Spare").isDirectory());
}
