// The preset library: the start-up scan into one name-ordered list over all banks, program
// numbers, the browser's filters and search, banks and presets made and deleted, names that try to
// leave the Presets folder, and damaged files among good ones.

#include "Engine/PresetRig.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using namespace presets;

namespace
{
// Writes a preset with a fresh random identifier, so presets made this way do not share one. The
// author stays empty unless given.
void writeTagged(PresetRig& rig, const juce::String& bank, const juce::String& name, const juce::StringArray& tags,
                 const juce::String& author = {})
{
    rig.writePreset(bank, name, *presetDocument(juce::Uuid().toString(), tags, author));
}
} // namespace

// Uses 130 presets to get past the 128 programs of one program bank. Program banks follow
// positions in the whole list and have nothing to do with the preset's folder.
TEST(PresetLibrary, ListsEveryBankInOneNameOrderAndNumbersProgramsAcrossBanks)
{
    PresetRig rig;
    // Even numbers go to Factory and odd ones to user2, so neighbours in the list come from
    // different folders. The zero-padded names make text order equal to number order.
    for (int i = 0; i < 130; ++i)
        rig.writePreset(i % 2 == 0 ? "Factory" : "user2", juce::String::formatted("P%03d", i), *presetDocument());
    // A file without the preset extension; the count of 130 below shows that it is passed over.
    rig.bankFolder("Factory").getChildFile("notes.txt").replaceWithText("not a preset");

    rig.manager.initialize();
    ASSERT_EQ(rig.manager.getPresetList()->size(), 130);
    EXPECT_EQ(rig.listedNames()[0], "P000");
    EXPECT_EQ(rig.listedNames()[129], "P129");
    // The program bank is the position divided by 128 and the program number is the remainder: 127
    // gives 0 and 127, 128 gives 1 and 0, 129 gives 1 and 1.
    const QorlPreset* p127 = (*rig.manager.getPresetList())[127];
    const QorlPreset* p128 = (*rig.manager.getPresetList())[128];
    const QorlPreset* p129 = (*rig.manager.getPresetList())[129];
    EXPECT_EQ(p127->programBank, 0);
    EXPECT_EQ(p127->programNumber, 127);
    EXPECT_EQ(p128->programBank, 1);
    EXPECT_EQ(p128->programNumber, 0);
    EXPECT_EQ(p129->programBank, 1);
    EXPECT_EQ(p129->programNumber, 1);
    EXPECT_EQ(p128->bank, "Factory");
    EXPECT_EQ(p129->bank, "user2");
    // Banks sorted without regard to case; "User" was made because Presets had no bank at first.
    EXPECT_EQ(rig.manager.getBankList()->joinIntoString(","), "Factory,User,user2");
    // No filter: every position passes.
    EXPECT_EQ(rig.manager.getFilteredListSize(), 130);
    // Position 130 is one past the end and gives null.
    EXPECT_EQ(rig.manager.getPresetinFilteredList(130), nullptr);
}

// Writes one document with good, incomplete and invalid map entries and checks the record the scan
// makes of it.
TEST(PresetLibrary, ReadsTheRecordFromInfoAndMapWithTheNameFromTheFile)
{
    PresetRig rig;
    // "Bass" is given twice and must appear once in the record, at its first place.
    auto document = presetDocument("0123456789abcdef0123456789abcdef", { "Bass", "1980", "Bass" }, "Ann");
    // Contradicts the file name on purpose; the record takes its name from the file.
    document->getChildByName("info")->setAttribute("name", "Something else");
    document->getChildByName("info")->setAttribute("Note", "round");
    auto* map = document->createNewChildElement("MAP"); // names match without regard to case
    map->setAttribute("type", "Voice");
    map->setAttribute("kind", "SingleFilter");
    map->setAttribute("instance", "1");
    map->setAttribute("param", "Freq");
    map->setAttribute("cc", "74");
    map->setAttribute("Min", "0.25");
    // No controller attribute at all, which is treated differently from an unreadable one: the
    // entry is kept with controller -1.
    auto* missingController = document->createNewChildElement("map");
    missingController->setAttribute("type", "Voice");
    missingController->setAttribute("kind", "Vca");
    missingController->setAttribute("instance", "1");
    missingController->setAttribute("param", "Level");
    // Skipped: a parameter the module does not have, a controller that is no whole number, a range
    // that is not a number.
    const std::pair<const char*, const char*> badValues[] = { { "param", "Nothing" },
                                                              { "cc", "1e3" },
                                                              { "min", "nan" } };
    for (const auto& [attribute, text] : badValues)
    {
        // Every entry starts out valid, with controller 7, and then has one attribute spoiled.
        // setAttribute overwrites param and cc, while min is added. Each entry is thus skipped for
        // a single reason.
        auto* skipped = document->createNewChildElement("map");
        skipped->setAttribute("type", "Voice");
        skipped->setAttribute("kind", "Vca");
        skipped->setAttribute("instance", "1");
        skipped->setAttribute("param", "Level");
        skipped->setAttribute("cc", "7");
        skipped->setAttribute(attribute, text);
    }
    // The dot in the name checks that nothing but the extension is cut off: "Lead 2.0.vpf" has to
    // give "Lead 2.0".
    rig.writePreset("Factory", "Lead 2.0", *document);

    rig.manager.initialize();
    ASSERT_EQ(rig.manager.getPresetList()->size(), 1);
    const QorlPreset& record = *(*rig.manager.getPresetList())[0];
    EXPECT_EQ(record.name, "Lead 2.0");
    EXPECT_EQ(record.bank, "Factory");
    EXPECT_EQ(record.uid.toString(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(record.author, "Ann");
    EXPECT_EQ(record.note, "round");
    EXPECT_EQ(record.filterList.joinIntoString(","), "Bass,1980");
    // Five map elements went in; the first two stay and the three spoiled ones are gone.
    ASSERT_EQ(record.ccAssigns.size(), 2);
    EXPECT_EQ(record.ccAssigns[0].parameterIndex, 127);
    EXPECT_EQ(record.ccAssigns[0].ccNumber, 74);
    EXPECT_FLOAT_EQ(record.ccAssigns[0].min, 0.25f);
    // The document gives no maximum, so the range ends at 1.
    EXPECT_FLOAT_EQ(record.ccAssigns[0].max, 1.0f);
    EXPECT_EQ(record.ccAssigns[1].parameterIndex, 177);
    EXPECT_EQ(record.ccAssigns[1].ccNumber, -1); // kept as it came, and written back so
}

// Also follows the codes sent to listeners, to show which filter calls change the list and which
// do nothing.
TEST(PresetLibrary, NamesThatDifferOnlyInCaseStandTogetherAndSearchFindsBoth)
{
    PresetRig rig;
    writeTagged(rig, "A", "Warm Pad", {});
    writeTagged(rig, "B", "warm pad", {});
    writeTagged(rig, "A", "Bass", {}, "Warmington");
    writeTagged(rig, "B", "Zap", {});
    rig.manager.initialize();
    const juce::StringArray names = rig.listedNames();
    EXPECT_EQ(names[0], "Bass");
    // Either of the two may come first, so the comparison ignores case at both positions.
    EXPECT_TRUE(names[1].equalsIgnoreCase("warm pad") && names[2].equalsIgnoreCase("warm pad"));

    PresetCodeRecorder codes;
    rig.manager.addPresetManagerListener(&codes);
    // With false the text is stored but the list is not filtered yet, and no code is sent. The
    // same call with true applies it.
    rig.manager.setSpotlightText("WARM", false);
    EXPECT_EQ(rig.manager.getFilteredListSize(), 4); // stored only
    rig.manager.setSpotlightText("WARM", true);
    // Bass passes through its author, Warmington; Zap has no match in either field.
    EXPECT_EQ(rig.filteredNames().size(), 3); // two names and one author
    EXPECT_EQ(codes.codes, std::vector<int> { 1 });

    // The text is cleared without filtering. The bank filter added next brings the list up to date
    // with both changes.
    rig.manager.setSpotlightText("", false);
    rig.manager.addBankFilter("B");
    rig.manager.addBankFilter("B");
    EXPECT_EQ(rig.filteredNames().joinIntoString(","), "warm pad,Zap");
    juce::SparseSet<int> rows;
    // The rows are positions in the bank list, as a list view would select them. Adding B twice
    // still selects one row.
    rig.manager.getSelectedBankIndexes(rows);
    EXPECT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.contains(rig.manager.getBankList()->indexOf("B")));
    rig.manager.removeBankFilter("B");
    rig.manager.removeBankFilter("B");
    EXPECT_EQ(rig.manager.getFilteredListSize(), 4);
    // One code each for the search, for adding B and for removing it. The repeated add and remove
    // send nothing.
    EXPECT_EQ(codes.codes, (std::vector<int> { 1, 1, 1 }));
}

// Selected tags fall into two groups. A preset needs all selected tags of the first group and, if
// tags of the second group are selected, at least one of those.
TEST(PresetLibrary, AndTagsMustAllBeThereAndOrTagsAtLeastOne)
{
    PresetRig rig;
    writeTagged(rig, "User", "BassEighties", { "Bass", "1980" });
    writeTagged(rig, "User", "BassNineties", { "Bass", "1990" });
    writeTagged(rig, "User", "Nineties", { "1990" });
    writeTagged(rig, "User", "Plain", {});
    writeTagged(rig, "User", "FxBass", { "Fx Sounds", "Bass" });
    rig.manager.initialize();

    struct Case
    {
        juce::StringArray selected;
        const char* passing;
    };
    // With Bass, 1990 and Fx Sounds selected, Bass is required and one of the other two is enough.
    // BassNineties has 1990 and FxBass has Fx Sounds, while BassEighties has neither and drops
    // out. Lead is a required tag that no preset carries, so nothing passes.
    const Case cases[] = {
        { {}, "BassEighties,BassNineties,FxBass,Nineties,Plain" },
        { { "Bass" }, "BassEighties,BassNineties,FxBass" },
        { { "Bass", "1980" }, "BassEighties" },
        { { "1980", "1990" }, "BassEighties,BassNineties,Nineties" },
        { { "Bass", "1990", "Fx Sounds" }, "BassNineties,FxBass" },
        { { "Bass", "Lead" }, "" },
        { { "bass" }, "" }, // tags compare with case
    };
    // The cases share one rig, so a tag left selected by one case would narrow the next.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.selected.joinIntoString("+"));
        for (const juce::String& tag : *rig.manager.getFilterList())
            rig.manager.removeSearchFilter(tag);
        rig.manager.getFilterList()->clear();
        for (const juce::String& tag : c.selected)
            rig.manager.addSearchFilter(tag);
        EXPECT_EQ(rig.filteredNames().joinIntoString(","), c.passing);
    }
    // The group depends on the tag's text alone: no preset here carries any of these three. The
    // last one shows that case matters.
    EXPECT_TRUE(rig.manager.PresetFilterIsOr("2010"));
    EXPECT_TRUE(rig.manager.PresetFilterIsOr("My Sounds"));
    EXPECT_FALSE(rig.manager.PresetFilterIsOr("my sounds"));
}

// Puts different kinds of unusable entries beside three good presets. The scan has to get through
// all of them and list exactly the good ones.
TEST(PresetLibrary, ADamagedFileOrAHugelyNestedDocumentNeverHidesTheGoodPresets)
{
    PresetRig rig;
    writeTagged(rig, "Factory", "Good 1", {});
    writeTagged(rig, "Factory", "Good 2", {});
    writeTagged(rig, "Other", "Good 3", {});

    const juce::MemoryBlock good = containerOf(*presetDocument());
    // Starts like a real preset and breaks off halfway, so its beginning gives no hint of the
    // damage.
    juce::MemoryBlock truncated(good.getData(), good.getSize() / 2);
    rig.writeBytes("Factory", "Truncated.vpf", truncated);
    rig.writeBytes("Factory", "Garbage.vpf", juce::MemoryBlock("not a container at all", 22));
    rig.writeBytes("Factory", "Empty.vpf", juce::MemoryBlock());
    // A readable container whose root element is not a preset.
    rig.writePreset("Factory", "Snapshot", juce::XmlElement("Vemlo_Snapshot"));

    // 100000 open elements inside each other, about 700 KB of text. Code that recursed once per
    // level, in parsing or in deleting the tree, could run out of stack. It is written as text so
    // that the test itself needs no such tree.
    juce::String deep = "<Vemlo_Preset>";
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    for (int i = 0; i < 100000; ++i)
        deep << "</a>";
    deep << "</Vemlo_Preset>";
    juce::MemoryBlock deepBlock;
    // The container is put together by hand: the magic number, the text length in bytes, then the
    // text. The nesting is thus the unusual part and not the header.
    const juce::uint32 header[2] = { QorlUtils::binaryMagic, static_cast<juce::uint32>(deep.getNumBytesAsUTF8()) };
    deepBlock.append(header, sizeof(header));
    deepBlock.append(deep.toRawUTF8(), deep.getNumBytesAsUTF8());
    rig.writeBytes("Other", "Deep.vpf", deepBlock);

    // A file whose name is not UTF-8 is never handed to JUCE.
    const std::string badName = rig.bankFolder("Other").getFullPathName().toStdString() + "/bad\xff\xfe.vpf";
    // Opened through POSIX, because the name has to reach the file system as raw bytes.
    const int descriptor = ::open(badName.c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(descriptor, 0);
    ::write(descriptor, good.getData(), good.getSize());
    ::close(descriptor);
    // A good preset whose extension is in another case: its name + ".vpf" is no file to load.
    rig.writeBytes("Other", "Shouting.VPF", good);
    // A file it cannot read (a folder with the extension).
    rig.bankFolder("Other").getChildFile("Folder.vpf").createDirectory();

    rig.manager.initialize();
    // Asks for the complete list, so an extra entry fails here as well as a missing one.
    EXPECT_EQ(rig.listedNames().joinIntoString(","), "Good 1,Good 2,Good 3");
    // Refused files use up no program numbers: the third good preset gets 2.
    EXPECT_EQ((*rig.manager.getPresetList())[2]->programNumber, 2);
}

// Checks that bank names and links cannot make or remove anything outside the Presets folder, and
// then what follows when the current preset's bank is deleted.
TEST(PresetLibrary, MakesAndDeletesBanksOnlyByNamesThatStayInThePresetsFolder)
{
    PresetRig rig;
    writeTagged(rig, "Factory", "Keep", {});
    // A folder beside the library with a file in it. Both links below point here, and the file
    // must survive every deletion.
    const juce::File outside = rig.home.folder().getChildFile("outside");
    outside.createDirectory();
    outside.getChildFile("precious.txt").replaceWithText("keep me");
    // A bank that is a link out of the folder, and a bank holding such a link.
    ASSERT_TRUE(outside.createSymbolicLink(rig.bankFolder("Linked"), false));
    writeTagged(rig, "Holder", "Inside", {});
    ASSERT_TRUE(outside.createSymbolicLink(rig.bankFolder("Holder").getChildFile("escape"), false));
    rig.manager.initialize();
    // Copied by value, to be compared with the live list after the refused calls.
    const juce::StringArray banksBefore = *rig.manager.getBankList();
    EXPECT_FALSE(banksBefore.contains("Linked")); // a link out of the folder is not a bank

    // Besides paths, a name with a dot inside and one with a colon are refused. Creating answers 1
    // and deleting answers 2 for each of them.
    for (const char* name : { "", "..", ".", "../escaped", "../..", "a/b", "/tmp", "Lead 2.0", "x:y" })
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(rig.manager.createBank(name), 1);
        EXPECT_EQ(rig.manager.deleteBank(name), 2);
    }
    EXPECT_EQ(rig.manager.createBank("Factory"), 1); // exists
    EXPECT_EQ(*rig.manager.getBankList(), banksBefore);
    // Where "../escaped" would have led. The two checks after it cover deletions by "", "." and
    // "..", which would have hit Presets or the folder above it.
    EXPECT_FALSE(rig.home.folder().getChildFile(".local/share/Qorl/escaped").exists());
    EXPECT_TRUE(rig.presetsFolder().isDirectory());
    EXPECT_TRUE(FolderManager::getInstance()->supportRoot.isDirectory());
    EXPECT_EQ(rig.manager.deleteBank("Linked"), 2); // not in the bank list
    EXPECT_TRUE(rig.bankFolder("Linked").isSymbolicLink());

    EXPECT_EQ(rig.manager.createBank("Zebra"), 0);
    EXPECT_EQ(rig.manager.getBankList()->strings.getLast(), "Zebra"); // appended, not sorted in
    EXPECT_TRUE(rig.bankFolder("Zebra").isDirectory());

    // Deleting the bank of the current preset loads the first preset that is left.
    ASSERT_EQ(rig.manager.getCurrentPreset()->name, "Inside");
    PresetCodeRecorder codes;
    rig.manager.addPresetManagerListener(&codes);
    // The answer is 3 here, where the bank is removed and the current preset goes with it, against
    // 2 for the refused names above.
    EXPECT_EQ(rig.manager.deleteBank("Holder"), 3);
    EXPECT_FALSE(rig.bankFolder("Holder").exists());
    EXPECT_TRUE(outside.getChildFile("precious.txt").existsAsFile()); // the link went, not its target
    EXPECT_EQ(rig.listedNames().joinIntoString(","), "Keep");
    EXPECT_FALSE(rig.manager.getBankList()->contains("Holder"));
    // The order matters: listeners get 1 first, and then 2, 9 and 2 as Keep takes over as the
    // current preset.
    EXPECT_EQ(codes.codes, (std::vector<int> { 1, 2, 9, 2 }));
    EXPECT_EQ(rig.manager.getCurrentPreset()->name, "Keep");
    // This lookup compares with case, although the list order and the search ignore it.
    EXPECT_TRUE(rig.manager.doesPresetAlreadyExists("Keep"));
    EXPECT_FALSE(rig.manager.doesPresetAlreadyExists("keep"));
}
