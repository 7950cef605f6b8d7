// The preset list and the preset info of the Sounds page against the real preset library: the list
// re-reads its rows on code 1 and follows the current preset on codes 1 and 2 without ever loading
// a sound by itself; the info shows the current preset's name, author, bank, note and program
// address, and writes the author and the note into it as the player types.

#include "Common/GUI/Pages/Vemlo_PresetInfo.h"
#include "Common/GUI/Widgets/Vemlo_Label.h"
#include "GUI/Lists/Qorl_PresetListBox.h"
#include "GUI/Lists/Qorl_PresetListBoxModel.h"
#include "Gui/LibraryRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
/** Counts the preset manager's codes. */
struct Codes : PresetManagerListener
{
    void presetManagerMessage(int code, int) override { codes.push_back(code); }
    int count(int code) const { return (int)std::count(codes.begin(), codes.end(), code); }
    std::vector<int> codes;
};

class PresetList : public ::testing::Test
{
protected:
    PresetList()
    {
        for (const char* name : { "Alpha", "Bravo", "Charlie", "Delta", "Echo" })
            rig.writePreset("Factory", name);
        rig.manager.initialize();
        list.setBounds(466, 31, 304, 156);
        list.setRowHeight(20);
        rig.manager.addPresetManagerListener(&list);
        rig.manager.addPresetManagerListener(&codes);
        list.updateContent();
    }
    ~PresetList() override
    {
        rig.manager.removePresetManagerListener(&codes);
        rig.manager.removePresetManagerListener(&list);
    }

    gui::LibraryRig rig;
    PresetListBoxModel model { &rig.manager };
    QorlPresetListBox list { "Preset List Box", &model, &rig.manager };
    Codes codes;
};
} // namespace

TEST_F(PresetList, FollowsTheRebuiltListAndTheCurrentPresetWithoutLoadingOne)
{
    rig.manager.loadPreset(3); // as the tool bar's menu loads one: code 2, then 9
    EXPECT_EQ(list.getSelectedRow(), 3);
    EXPECT_EQ(codes.count(9), 1);

    rig.manager.setSpotlightText("a", true); // Alpha, Bravo, Charlie, Delta (Echo has no "a")
    EXPECT_EQ(model.getNumRows(), 4);
    EXPECT_EQ(list.getSelectedRow(), 3) << "Delta stays selected";
    rig.manager.setSpotlightText("e", true);
    EXPECT_EQ(rig.filteredNames().joinIntoString(","), "Charlie,Delta,Echo");
    EXPECT_EQ(list.getSelectedRow(), 1);
    rig.manager.setSpotlightText("o", true); // Bravo, Echo: Delta is not shown
    EXPECT_EQ(list.getNumSelectedRows(), 0);
    rig.manager.setSpotlightText("zzz", true);
    EXPECT_EQ(model.getNumRows(), 0);
    EXPECT_EQ(list.getNumSelectedRows(), 0);

    for (const int code : { 3, 8, 9 })
    {
        SCOPED_TRACE(code);
        rig.manager.setSpotlightText("", false); // stored, not searched: the rows stay as they were
        list.presetManagerMessage(code, 0);
        EXPECT_EQ(list.getNumSelectedRows(), 0);
    }
    rig.manager.fullSearch();
    EXPECT_EQ(list.getSelectedRow(), 3);
    EXPECT_EQ(codes.count(9), 1) << "following the current preset never loaded a sound";
    EXPECT_EQ(rig.currentName(), "Delta");
}

TEST_F(PresetList, ASelectionTheRowUpdateDropsLoadsNothing)
{
    list.selectRow(4); // the player picks Echo
    EXPECT_EQ(rig.currentName(), "Echo");
    const int loads = codes.count(9);
    rig.manager.setSpotlightText("l", true); // Alpha, Charlie, Delta: row 4 falls past the end
    EXPECT_EQ(model.getNumRows(), 3);
    EXPECT_EQ(list.getNumSelectedRows(), 0);
    EXPECT_EQ(codes.count(9), loads);
    EXPECT_EQ(rig.currentName(), "Echo");
}

namespace
{
class PresetInfo : public ::testing::Test
{
protected:
    void build()
    {
        info = std::make_unique<VemloPresetInfo>(&rig.manager, nullptr);
        info->setBounds(776, 6, 208, 181);
    }
    juce::String pc() { return info->getProgramChangeLabel().getText(); }
    void type(juce::TextEditor& editor, const juce::String& text)
    {
        editor.insertTextAtCaret(text);
        gui::pump(20); // the editor tells its listeners from the message loop
    }

    gui::LibraryRig rig;
    std::unique_ptr<VemloPresetInfo> info;
};
} // namespace

TEST_F(PresetInfo, ShowsTheCurrentPresetStoredModifiedOrUnsaved)
{
    rig.writePreset("Factory", "Alpha", {}, "Ann");
    rig.writePreset("User", "Bravo", {}, "Bob");
    rig.manager.initialize();
    build();
    EXPECT_EQ(info->getNameLabel().getText(), "Alpha");
    EXPECT_EQ(info->getAuthorEditor().getText(), "Ann");
    EXPECT_EQ(info->getBankLabel().getText(), "Factory");
    EXPECT_EQ(pc(), "Bank 0 - Program 0");

    rig.manager.loadPreset(1);
    EXPECT_EQ(info->getNameLabel().getText(), "Bravo") << "code 2 takes the new current preset";
    EXPECT_EQ(info->getBankLabel().getText(), "User");
    QorlPreset* bravo = rig.manager.getCurrentPreset();
    bravo->programBank = 1;
    bravo->programNumber = 3;
    bravo->modified = true;
    info->update();
    EXPECT_EQ(pc(), "Bank 1 - Program 3");
    EXPECT_EQ(info->getNameLabel().getText(), "Bravo*");

    rig.manager.createNewPreset();
    EXPECT_EQ(info->getNameLabel().getText(), "untitled");
    EXPECT_EQ(info->getBankLabel().getText(), "") << "a sound not in the library has no bank";
    EXPECT_EQ(pc(), "Save Preset to Allow PC");
}

TEST_F(PresetInfo, TypingWritesTheAuthorAndTheNoteIntoTheCurrentPresetWithinTheirLengths)
{
    rig.writePreset("Factory", "Alpha");
    rig.manager.initialize();
    build();
    QorlPreset* alpha = rig.manager.getCurrentPreset();
    auto& author = info->getAuthorEditor();
    auto& note = info->getNoteEditor();

    type(author, "J");
    EXPECT_EQ(alpha->author, "J") << "with every keystroke";
    type(author, juce::String::repeatedString("x", 70));
    EXPECT_EQ(alpha->author.length(), VemloPresetInfo::maximumAuthorLength);
    author.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    gui::pump(20);
    EXPECT_FALSE(alpha->author.containsChar('\n')) << "Return in the author changes nothing";

    type(note, "warm");
    note.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    type(note, "pad");
    EXPECT_EQ(alpha->note, "warm\npad");
    type(note, juce::String::repeatedString("y", 120));
    EXPECT_EQ(alpha->note.length(), VemloPresetInfo::maximumNoteLength);
    EXPECT_FALSE(alpha->modified) << "the edits neither save nor mark the preset";
}

TEST_F(PresetInfo, WithoutACurrentPresetEveryFieldIsEmptyAndTypingChangesNothing)
{
    build(); // before the library scan: no current preset
    ASSERT_EQ(rig.manager.getCurrentPreset(), nullptr);
    EXPECT_EQ(info->getNameLabel().getText(), "");
    EXPECT_EQ(pc(), "");
    type(info->getAuthorEditor(), "Nobody");
    EXPECT_EQ(info->getShownPreset(), nullptr);
}
