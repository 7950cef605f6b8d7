// The browser's two lists against the real preset library in a fresh support folder: the bank list
// whose clicks toggle the library's bank filters and which never scrolls, and the preset list
// whose choice loads the preset into the engine.

#include "Common/GUI/Vemlo_Colors.h"
#include "Engine/PresetRig.h"
#include "GUI/Lists/Qorl_FolderListBox.h"
#include "GUI/Lists/Qorl_FolderListBoxRowComponent.h"
#include "GUI/Lists/Qorl_FolderListViewport.h"
#include "GUI/Lists/Qorl_ListBox.h"
#include "GUI/Lists/Qorl_PresetFolderListBoxModel.h"
#include "GUI/Lists/Qorl_PresetListBoxModel.h"
#include "Gui/GuiRig.h"
#include "Gui/Pointer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
/** The bank model, recording what the list box tells it; a drag description on request. */
struct BankRows : PresetFolderListBoxModel
{
    using PresetFolderListBoxModel::PresetFolderListBoxModel;
    // Each report is appended in order, so a test can check how often the list spoke as well as
    // which row it named.
    void selectedRowsChanged(int lastRowSelected) override { reported.push_back(lastRowSelected); }
    juce::String getDragSourceDescription(const juce::SparseSet<int>&) override { return description; }
    std::vector<int> reported;
    juce::String description;
};

class Browser : public ::testing::Test
{
protected:
    // The preset files are on disk before the library is initialized and the list reads its rows.
    // The presets then stand bank by bank, One before Two: rows 0 and 1 are Bass, 2 and 3 Drums,
    // which makes row 5 "Factory Two" and row 6 "Keys One".
    Browser()
    {
        // Ten banks of two presets each: more banks than the 155-pixel list shows.
        for (const char* bank :
             { "Bass", "Drums", "Factory", "Keys", "Leads", "Pads", "Plucks", "Sequences", "Strings", "User" })
            for (const char* name : { "One", "Two" })
                rig.writePreset(bank, juce::String(bank) + " " + name, *presets::presetDocument());
        rig.manager.initialize();
        // At 22 pixels a row, 155 pixels hold seven whole rows and one pixel of the eighth, so
        // rows 8 and 9 start out of view.
        banks.setBounds(6, 6, 182, 155);
        banks.setRowHeight(22);
        banks.setMultipleSelectionEnabled(true);
        banks.setVisible(true);
        banks.updateContent();
    }

    // The answer comes from the library and not from the list box, so a test can tell a
    // highlighted row from a bank that really filters.
    juce::SparseSet<int> filteredBanks()
    {
        juce::SparseSet<int> rows;
        rig.manager.getSelectedBankIndexes(rows);
        return rows;
    }
    juce::StringArray filteredBankNames()
    {
        // Names are gathered from the presets that pass the filter. Each bank brings two of them,
        // hence the check for duplicates, and the order is that of the filtered list.
        juce::StringArray names;
        for (int i = 0; i < rig.manager.getFilteredListSize(); ++i)
            names.addIfNotAlreadyThere(rig.manager.getPresetinFilteredList(i)->bank);
        return names;
    }
    /** A player's click on the row under (x, y) of the list box. */
    void clickAt(int x, int y, juce::ModifierKeys keys = {})
    {
        // The point is in the list box's coordinates and must fall on a row in view. A failed
        // assertion here leaves this helper but not the calling test.
        auto* row = dynamic_cast<FolderListBoxRowComponent*>(banks.getComponentAt(x, y));
        ASSERT_NE(row, nullptr) << "no row at " << x << ", " << y;
        gui::Pointer mouse(*row);
        mouse.with(keys);
        mouse.click(10.0f, 10.0f);
    }

    // Declaration order matters: the model takes the rig's manager and the list box takes both, so
    // they are built after the rig and destroyed before it.
    gui::ScopedLook look;
    presets::PresetRig rig;
    BankRows bankRows { &rig.manager };
    FolderListBox banks { "banks", &bankRows, &rig.manager };
};
} // namespace

TEST_F(Browser, ABankClickTogglesItsFilterInTheLibrary)
{
    ASSERT_EQ(banks.getNumRows(), 10);
    // y = 27 divided by 22 falls in row 1; the extra 5 pixels keep the point off the row's edge.
    clickAt(20, 22 + 5); // Drums
    EXPECT_TRUE(banks.isRowSelected(1));
    EXPECT_EQ(filteredBanks().size(), 1);
    EXPECT_TRUE(filteredBanks().contains(1));
    EXPECT_EQ(filteredBankNames(), juce::StringArray { "Drums" });

    clickAt(20, 3 * 22 + 5); // Keys, the other stays
    EXPECT_EQ(filteredBankNames(), (juce::StringArray { "Drums", "Keys" }));
    // One report for each click so far, naming the row just clicked and not the whole selection.
    EXPECT_EQ(bankRows.reported, (std::vector<int> { 1, 3 }));

    clickAt(20, 22 + 5); // Drums again: pressed and released, its filter goes
    EXPECT_FALSE(banks.isRowSelected(1));
    EXPECT_EQ(filteredBankNames(), juce::StringArray { "Keys" });
    // With row 1 gone, row 3 is the remaining selection and counts as the last one.
    EXPECT_EQ(banks.getLastRowSelected(), 3);
}

TEST_F(Browser, SelectingNeverScrollsTheList)
{
    const int before = banks.getViewport().getViewPositionY();
    // Row 9 begins at y = 198, well past the 155 visible pixels, so a list that scrolled to its
    // selection would move here.
    banks.flipRowSelection(9); // "User", below the visible rows
    EXPECT_EQ(banks.getViewport().getViewPositionY(), before);
    EXPECT_TRUE(filteredBanks().contains(9));
    banks.selectRow(8, false, true); // even when asked to
    EXPECT_EQ(banks.getViewport().getViewPositionY(), before);
    EXPECT_FALSE(banks.getWantsKeyboardFocus()) << "a click takes no keyboard focus";

    banks.setVerticalPosition(1.0);
    // Ten rows are 220 pixels high, so the lowest position is 65. The point at y = 150 then lies
    // at 215 in the content, which is row 9.
    EXPECT_EQ(banks.getViewport().getViewPositionY(), 10 * 22 - 155) << "the player can still scroll";
    EXPECT_EQ(banks.getRowContainingPosition(20, 150), 9);
}

TEST_F(Browser, AShiftRangeOnlyHighlightsItsBanks)
{
    // This plain click also sets the anchor from which the shift click extends: row 0 to row 3,
    // both included.
    clickAt(20, 5);                                             // Bass: filtered
    clickAt(20, 3 * 22 + 5, juce::ModifierKeys::shiftModifier); // Bass .. Keys highlighted
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(banks.isRowSelected(row)) << row;
    // Highlight and filter are separate states: four rows are selected while the library still
    // holds one filter.
    EXPECT_EQ(filteredBanks().size(), 1) << "only Bass is a filter";
    EXPECT_EQ(filteredBankNames(), juce::StringArray { "Bass" });

    // A click on a highlighted bank deselects it and removes a filter that was never added.
    clickAt(20, 2 * 22 + 5);
    EXPECT_FALSE(banks.isRowSelected(2));
    EXPECT_EQ(filteredBankNames(), juce::StringArray { "Bass" });
}

TEST_F(Browser, FewerBanksTrimTheSelectionAndTellTheModel)
{
    banks.flipRowSelection(2);
    banks.flipRowSelection(9);
    // The two flips have been reported already; clearing them leaves just what the trimming itself
    // reports.
    bankRows.reported.clear();
    ASSERT_EQ(rig.manager.deleteBank("User"), 3);
    banks.presetManagerMessage(1, 0); // the library's own codes change nothing here
    // The library has lost the bank, but the list box keeps its old row count until updateContent
    // reads the model again.
    EXPECT_EQ(banks.getNumRows(), 10);
    banks.updateContent(); // the owner re-reads after a bank change
    EXPECT_EQ(banks.getNumRows(), 9);
    EXPECT_FALSE(banks.isRowSelected(9));
    EXPECT_EQ(banks.getNumSelectedRows(), 1);
    EXPECT_EQ(bankRows.reported, std::vector<int> { 2 }) << "the new last selected row";

    juce::SparseSet<int> rows;
    // The range's end is exclusive, so it asks for rows 7 to 11. With nine rows left, 7 and 8
    // remain.
    rows.addRange({ 7, 12 });
    banks.setSelectedRows(rows);
    EXPECT_EQ(banks.getNumSelectedRows(), 2) << "rows 7 and 8 only";
    EXPECT_EQ(filteredBanks().size(), 1) << "setSelectedRows changes no filter";
}

TEST_F(Browser, ADragStartsNothingAndLeavesThePressedRowAsItWas)
{
    bankRows.description = "banks";
    // The row starts selected, so a press or release that toggled it would show up as a
    // deselection at the end.
    banks.flipRowSelection(0);
    auto* row = dynamic_cast<FolderListBoxRowComponent*>(banks.getComponentAt(20, 5));
    ASSERT_NE(row, nullptr);
    gui::Pointer mouse(*row);
    mouse.press(10.0f, 10.0f);
    // The pointer ends 30 pixels lower, outside the 22-pixel row it was pressed on.
    mouse.drag(10.0f, 40.0f);
    mouse.release(10.0f, 40.0f);
    EXPECT_TRUE(banks.isRowSelected(0));
}

TEST_F(Browser, BankRowsShowTheirFolderAndASelectedOneInYellow)
{
    banks.flipRowSelection(0);
    const auto image = gui::snapshot(banks);
    EXPECT_EQ(image.getPixelAt(90, 150), juce::Colours::darkgrey) << "the list's own background";
    // Text and icons have soft edges, so the brightest pixel of the strip stands for the full ink
    // colour. The right bound x1 is exclusive, and the rows of pixels stay clear of the row's top
    // and bottom.
    auto brightest = [&](int x0, int x1, int row)
    {
        // Starting from the background colour means a strip with nothing drawn in it returns that
        // colour and fails the comparisons.
        juce::Colour best = juce::Colours::darkgrey;
        for (int y = row * 22 + 4; y < row * 22 + 17; ++y)
            for (int x = x0; x < x1; ++x)
                if (image.getPixelAt(x, y).getBrightness() > best.getBrightness())
                    best = image.getPixelAt(x, y);
        return best;
    };
    EXPECT_EQ(brightest(6, 21, 0), VEMLO_YELLOW) << "the icon takes the selected row's colour";
    EXPECT_EQ(brightest(6, 21, 1), juce::Colours::white.darker(0.2f));
    EXPECT_GT(brightest(28, 120, 1).getBrightness(), 0.6f) << "the name";
}

TEST_F(Browser, ChoosingAPresetLoadsIt)
{
    PresetListBoxModel model(&rig.manager);
    QorlListBox list("presets", &model);
    list.setBounds(0, 0, 200, 300);
    list.setRowHeight(20);
    list.updateContent();
    // No bank filter is set, so all ten banks show their two presets.
    ASSERT_EQ(model.getNumRows(), 20);

    list.selectRow(5);
    ASSERT_NE(rig.manager.getCurrentPreset(), nullptr);
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "Factory Two");
    EXPECT_EQ(rig.manager.getCurrentPresetNumberinFilterPresetList(), 5);
    // The recorder joins after the first load, so its log begins empty and covers just the two
    // selections that follow.
    presets::PresetCodeRecorder codes;
    rig.manager.addPresetManagerListener(&codes);
    list.selectRow(5);
    EXPECT_TRUE(codes.codes.empty()) << "the row already chosen loads nothing again";
    list.selectRow(6);
    EXPECT_EQ(codes.codes, (std::vector<int> { 2, 9 })) << "another row loads at once";
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "Keys One");
    // The recorder is a local object that the longer-lived manager knows by address, so it is
    // taken off before row 5 is chosen again.
    rig.manager.removePresetManagerListener(&codes);
    list.selectRow(5);

    rig.manager.getCurrentPreset()->modified = true;
    const auto image = gui::snapshot(list);
    // Row 5 begins at y = 100; three pixels in from its corner the plate shows without text over
    // it.
    EXPECT_EQ(image.getPixelAt(3, 5 * 20 + 3), juce::Colour(96, 96, 96)) << "the selected row's plate";

    // A search that leaves nothing: no rows.
    rig.manager.setSpotlightText("no such sound", true);
    list.updateContent();
    EXPECT_EQ(model.getNumRows(), 0);
    list.deselectAllRows();
    // The current preset is kept apart from the filtered list, so it outlives both the empty
    // search and the cleared selection.
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "Factory Two") << "deselecting loads nothing";
}

TEST_F(Browser, TheFramedListDrawsFaintEdgesAndCorners)
{
    // An empty result leaves no rows to paint, so each pixel checked below belongs to the list
    // itself.
    rig.manager.setSpotlightText("no such sound", true);
    PresetListBoxModel model(&rig.manager);
    QorlListBox list("presets", &model);
    list.setSize(100, 60);
    list.updateContent();
    const auto image = gui::snapshot(list);
    // The four points are the middles of the outermost pixel lines: with a size of 100 by 60 the
    // last column is 99 and the last row 59. An alpha of 31 out of 255 is about 12 percent.
    for (const auto& edge : { juce::Point<int>(0, 30), { 99, 30 }, { 50, 0 }, { 50, 59 } })
        EXPECT_NEAR(image.getPixelAt(edge.x, edge.y).getAlpha(), 31, 1) << edge.x << ", " << edge.y;
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << "the corner is rounded off";
    EXPECT_EQ(image.getPixelAt(50, 30).getAlpha(), 0) << "no background";
}
