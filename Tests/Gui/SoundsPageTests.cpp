// The Sounds page over the real engine and preset library, as the player uses it: it opens on the
// stored search text, the filtered banks and the current preset; the search field narrows the list
// by name and author on every keystroke; "characteristics" switches the tag selector; a chosen row
// loads its preset; the dialogs open modally and close only through the page, on their close
// messages; deleting banks leaves the lists without them; and a preset deleted from its dialog is
// the one the dialog named, whatever a program change made current meanwhile.

#include "Common/GUI/Dialogs/Vemlo_AddBankWindow.h"
#include "Common/GUI/Dialogs/Vemlo_DeleteBankWindow.h"
#include "Common/GUI/Dialogs/Vemlo_DeletePresetConfirmWindow.h"
#include "Common/GUI/Pages/Vemlo_PresetBrowser.h"
#include "Common/GUI/Pages/Vemlo_PresetFilterSelector.h"
#include "Common/GUI/Pages/Vemlo_PresetInfo.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "GUI/Lists/Qorl_FolderListBox.h"
#include "GUI/Lists/Qorl_PresetListBox.h"
#include "GUI/Widgets/Qorl_BrowserButtons.h"
#include "GUI/Widgets/Qorl_DeleteButton.h"
#include "GUI/Widgets/Qorl_DialogRunner.h"
#include "GUI/Widgets/Qorl_PageButtons.h"
#include "GUI/Widgets/Qorl_Spotlight.h"
#include "Gui/LibraryRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
// Each test starts from five presets in three written banks, puts the manager into a starting
// state if it needs one, then calls open() and drives the page through its own buttons, fields and
// lists. Results are read both from the page's widgets and from the rig's manager, so a page that
// drifts from the library shows up. Dialog tests go through withDialog(), which queues the test's
// steps before the click, because the click does not return until the dialog has ended. The
// helpers dereference `page`, so open() has to come first.
class SoundsPage : public ::testing::Test
{
protected:
    SoundsPage()
    {
        rig.writePreset("Factory", "Bass One", { "Bass" }, "Ann");
        rig.writePreset("Factory", "Pad", { "Pad", "Soft" }, "Ann");
        // "Strings" has no "p" in its name, only in its author, so a search for "p" finds it
        // solely through the author.
        rig.writePreset("Factory", "Strings", { "Pad" }, "PADS Inc");
        rig.writePreset("Keys", "Organ", { "Organ" }, "Bob");
        rig.writePreset("Leads", "Lead", { "Lead" }, "Cid");
        // Comes after the files are written, so the library it sets up already holds all five
        // presets.
        rig.manager.initialize();
    }
    // Kept out of the constructor so that a test can set filters, search text and the current
    // preset first and then see what the page picks up from them.
    void open()
    {
        page = std::make_unique<VemloPresetBrowser>(&rig.editor);
        page->setBounds(0, 0, VemloPresetBrowser::pageWidth, 212);
        rig.editor.addAndMakeVisible(*page);
    }
    /** Clicks `button` and runs `inside` from within the dialog it opens; a dialog still open two
        seconds later is closed through its close button, so a failing test cannot hang. */
    void withDialog(juce::Button& button, std::function<void()> inside)
    {
        // Has to be posted before the click below: a modal run blocks inside buttonClicked(), and
        // its message loop is what delivers this call while the dialog is open.
        juce::MessageManager::callAsync(inside);
        // The timer is not cancelled when the test ends, so it may fire after the page is
        // destroyed; the safe pointer is null by then and the callback does nothing.
        juce::Component::SafePointer<VemloPresetBrowser> safe(page.get());
        juce::Timer::callAfterDelay(2000,
                                    [safe]
                                    {
                                        if (safe == nullptr)
                                            return;
                                        // The three windows have different types, so they are cast
                                        // to their common base to share one loop; those not open
                                        // are null and skipped.
                                        for (juce::DialogWindow* open :
                                             { static_cast<juce::DialogWindow*>(safe->getAddBankWindow()),
                                               static_cast<juce::DialogWindow*>(safe->getDeleteBankWindow()),
                                               static_cast<juce::DialogWindow*>(safe->getDeletePresetWindow()) })
                                            if (open != nullptr)
                                                open->closeButtonPressed();
                                    });
        page->buttonClicked(&button); // the page may be gone when a dialog's run ends
        gui::pump(10);                // when nothing opened, `inside` runs now
    }
    /** Types `text` into the search field, a key at a time, checking the list after each. */
    void type(const juce::String& text)
    {
        for (const auto character : text)
        {
            // The text editor reports a change through the message loop, so each character is
            // followed by a pump; without it the list would still show the previous search.
            page->getSearchField().getTextEditor().insertTextAtCaret(juce::String::charToString(character));
            gui::pump(20);
        }
    }

    // Any name other than "Delete" gives the characteristics toggle. The casts give both branches
    // of the conditional one type.
    juce::Button& infoButton(const juce::String& name)
    {
        return name == "Delete" ? static_cast<juce::Button&>(page->getPresetInfo().getDeleteButton())
                                : static_cast<juce::Button&>(page->getPresetInfo().getCharacteristicsToggle());
    }

    gui::LibraryRig rig;
    QorlDialogRunner::ScopedInPlace dialogsInPlace;
    // The editor does not own the page it shows. Declared last, the page is destroyed before the
    // rig whose editor it points to.
    std::unique_ptr<VemloPresetBrowser> page;
};
} // namespace

TEST_F(SoundsPage, OpensOnTheStoredSearchTheFilteredBanksAndTheCurrentPreset)
{
    rig.manager.addBankFilter("Factory");
    rig.manager.addBankFilter("Leads");
    rig.manager.setSpotlightText("s", true);
    // The index counts within the filtered list, so both filters and the search text must be set
    // first: "s" in Factory and Leads leaves Bass One at 0 and Strings at 1.
    rig.manager.loadPresetFromFilteredList(1); // Strings
    open();
    EXPECT_EQ(page->getSearchField().getText(), "s");
    EXPECT_EQ(page->getBankList().getSelectedRows().size(), 2);
    EXPECT_TRUE(page->getBankList().isRowSelected(0)) << "Factory";
    // Bank rows run Factory, Keys, Leads, so the row between the two filters stays unselected.
    EXPECT_TRUE(page->getBankList().isRowSelected(2)) << "Leads";
    EXPECT_EQ(rig.filteredNames().joinIntoString(","), "Bass One,Strings");
    EXPECT_EQ(page->getPresetList().getSelectedRow(), 1);
    EXPECT_EQ(page->getPresetInfo().getNameLabel().getText(), "Strings");
}

TEST_F(SoundsPage, TheSearchNarrowsTheListByNameAndAuthorOnEveryKeystroke)
{
    open();
    type("p");
    EXPECT_EQ(rig.filteredNames().joinIntoString(","), "Pad,Strings") << "Strings by its author";
    // Calls to type() add up: the field now holds "pA", then "pAd", and finally "pAdx", which
    // matches nothing.
    type("A");
    EXPECT_EQ(rig.filteredNames().joinIntoString(","), "Pad,Strings");
    type("d");
    EXPECT_EQ(rig.filteredNames().joinIntoString(","), "Pad,Strings") << "\"pAd\": Pad and PADS, ignoring case";
    EXPECT_EQ(page->getPresetList().getModel()->getNumRows(), 2);
    type("x");
    EXPECT_EQ(page->getPresetList().getModel()->getNumRows(), 0);
    // triggerClick() only posts the click, so the pump after it is needed before the text and the
    // list can be checked.
    page->getSearchField().getClearButton()->triggerClick();
    gui::pump(40);
    EXPECT_EQ(rig.manager.getSpotlightText(), "");
    EXPECT_EQ(page->getPresetList().getModel()->getNumRows(), 5) << "clearing restores the list";
}

TEST_F(SoundsPage, CharacteristicsSwitchesTheTagsShownAndAChosenRowLoadsItsPreset)
{
    open();
    // Name order runs across banks: Bass One, Lead, Organ, Pad, Strings. Row 1 is therefore Lead,
    // where bank order would have given Pad.
    page->getPresetList().selectRow(1); // the player picks the second preset in name order
    EXPECT_EQ(rig.currentName(), "Lead");
    EXPECT_EQ(page->getPresetInfo().getNameLabel().getText(), "Lead");
    auto& selector = page->getFilterSelector();
    auto& toggle = page->getPresetInfo().getCharacteristicsToggle();
    toggle.triggerClick();
    gui::pump(20);
    EXPECT_EQ(selector.getMode(), VemloPresetFilterSelector::characteristicsMode);
    EXPECT_TRUE(toggle.getToggleState()) << "the toggle and the selector stay in step";
    toggle.triggerClick();
    gui::pump(20);
    EXPECT_EQ(selector.getMode(), VemloPresetFilterSelector::filterMode);
}

TEST_F(SoundsPage, DialogsCloseOnlyThroughThePageOnTheirCloseMessages)
{
    open();
    // The window is held as a function, not a pointer, because it exists only during the modal run
    // and must be looked up afresh before, during and after closing.
    struct Case
    {
        const char* name;
        std::function<juce::Button&()> button;
        std::function<juce::DialogWindow*()> window;
        juce::Point<int> size;
    };
    const Case cases[] = {
        { "create bank",
          [&]() -> juce::Button& { return page->getAddBankButton(); },
          [&] { return static_cast<juce::DialogWindow*>(page->getAddBankWindow()); },
          { 260, 180 } },
        { "delete preset",
          [&]() -> juce::Button& { return infoButton("Delete"); },
          [&] { return static_cast<juce::DialogWindow*>(page->getDeletePresetWindow()); },
          { 300, 170 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The lambda may write to these locals by reference because withDialog() returns only
        // after it has run.
        bool wasOpen = false, stillOpenAfterItsButton = false;
        withDialog(c.button(),
                   [&]
                   {
                       juce::DialogWindow* window = c.window();
                       wasOpen = window != nullptr && window->isCurrentlyModal();
                       // Leaves without a failure of its own; `wasOpen` is then false and the
                       // check after the run reports it.
                       if (window == nullptr)
                           return;
                       EXPECT_EQ(window->getBounds().getCentre(), rig.editor.getLocalBounds().getCentre());
                       EXPECT_EQ(window->getWidth(), c.size.x);
                       EXPECT_EQ(window->getHeight(), c.size.y);
                       window->closeButtonPressed();
                       stillOpenAfterItsButton = c.window() != nullptr; // the message is not delivered yet
                   });
        EXPECT_TRUE(wasOpen);
        EXPECT_TRUE(stillOpenAfterItsButton) << "the window never closes itself";
        EXPECT_EQ(c.window(), nullptr) << "the page deleted it, which ended the modal run";
    }
    EXPECT_EQ(rig.filteredNames().size(), 5) << "closing deletes nothing";
}

TEST_F(SoundsPage, AnOpenDialogGoesWithThePage)
{
    open();
    // Counts the page but no dialog yet. With n other children this is n + 1 and must end at n; a
    // dialog left behind would make it n + 1 again.
    const int children = rig.editor.getNumChildComponents();
    withDialog(infoButton("Delete"),
               [&]
               {
                   EXPECT_NE(page->getDeletePresetWindow(), nullptr);
                   // This destroys the page while its own buttonClicked() is still on the stack,
                   // and the clicked button with it. Nothing that runs after the modal loop ends
                   // may touch either of them.
                   page.reset(); // the editor closes while the question is open
               });
    EXPECT_EQ(rig.editor.getNumChildComponents(), children - 1) << "the page and its dialog are gone";
    EXPECT_EQ(rig.filteredNames().size(), 5);
}

TEST_F(SoundsPage, DeleteBankListsTheSelectedBanksAndLeavesTheListsWithoutThem)
{
    open();
    bool opened = false;
    withDialog(page->getDeleteBankButton(), [&] { opened = page->getDeleteBankWindow() != nullptr; });
    EXPECT_FALSE(opened) << "no bank selected: nothing opens";

    // Flipping a row keeps the other rows selected, so after the second call both banks are
    // chosen; selectRow() would by default have dropped the first.
    page->getBankList().flipRowSelection(1); // Keys
    page->getBankList().flipRowSelection(2); // Leads
    withDialog(page->getDeleteBankButton(),
               [&]
               {
                   deleteBankWindow* window = page->getDeleteBankWindow();
                   ASSERT_NE(window, nullptr);
                   EXPECT_EQ(window->getHeight(), 190);
                   EXPECT_EQ(window->getContent().getListText(), "   - Keys\n   - Leads\n");
                   // Calling the handler directly runs the deletion at once, without waiting for a
                   // posted click.
                   window->getContent().buttonClicked(&window->getContent().getOkButton());
               });
    EXPECT_EQ(page->getDeleteBankWindow(), nullptr);
    EXPECT_EQ(rig.manager.getBankList()->joinIntoString(","), "Factory,User");
    EXPECT_EQ(page->getBankList().getNumRows(), 2);
    EXPECT_EQ(page->getBankList().getNumSelectedRows(), 0) << "the deleted banks are no filter any more";
    // Organ and Lead went with their banks, which leaves the three Factory presets of the original
    // five.
    EXPECT_EQ(page->getPresetList().getModel()->getNumRows(), 3);
}

TEST_F(SoundsPage, ACreatedBankEntersTheBankListBeforeTheDialogCloses)
{
    open();
    // No row count can be -1, so the test also fails if the inner callback never runs.
    int rowsWhenClosing = -1;
    withDialog(page->getAddBankButton(),
               [&]
               {
                   auto& content = page->getAddBankWindow()->getContent();
                   content.getNameEditor().setText("Drums", false);
                   content.buttonClicked(&content.getCreateButton());
                   // Messages are delivered in the order they were posted, so this runs behind
                   // those the click has already queued.
                   juce::MessageManager::callAsync(
                       [&]
                       {
                           // "update bank folder" came first; the close message is next.
                           rowsWhenClosing = page->getBankList().getNumRows();
                       });
               });
    // Factory, Keys, Leads and User, plus the new Drums.
    EXPECT_EQ(rowsWhenClosing, 5);
    EXPECT_EQ(page->getAddBankWindow(), nullptr);
}

TEST_F(SoundsPage, DeletePresetDeletesThePresetItNamedThoughAProgramChangeCameMeanwhile)
{
    rig.manager.loadPreset(1); // Lead, in name order: Bass One, Lead, Organ, Pad, Strings
    // Copied before the program change, since currentName() gives another preset afterwards.
    const juce::String named = rig.currentName();
    open();
    withDialog(infoButton("Delete"),
               [&]
               {
                   auto* window = page->getDeletePresetWindow();
                   ASSERT_NE(window, nullptr);
                   EXPECT_EQ(window->getContent().getQuestion(), "Do you really want to delete " + named + " ?");
                   // Program 4 on channel 1, as a MIDI device sends it while the question is open.
                   juce::MidiBuffer events;
                   // Program numbers count from 0 here, so 4 selects the fifth preset in name
                   // order, Strings.
                   events.addEvent(juce::MidiMessage::programChange(1, 4), 0);
                   float left[32] = {}, right[32] = {};
                   rig.processor.engine.processBlock(events, left, right, 32);
                   rig.processor.engine.dispatchPendingMessages();
                   // The delay lets the program change take effect before OK is clicked; clicked
                   // earlier, the named and the current preset would still be the same and the
                   // test would prove nothing. `window` is captured by value because it is a local
                   // of the enclosing lambda, which has returned when the timer fires.
                   juce::Timer::callAfterDelay(
                       100,
                       [&, window]
                       {
                           EXPECT_EQ(rig.currentName(), "Strings") << "the program change arrived";
                           window->getContent().buttonClicked(&window->getContent().getOkButton());
                       });
               });
    EXPECT_EQ(page->getDeletePresetWindow(), nullptr);
    EXPECT_FALSE(rig.filteredNames().contains(named));
    EXPECT_EQ(rig.filteredNames().size(), 4);
    EXPECT_EQ(rig.currentName(), "Strings") << "the sound the program change chose stays";
}
