// The preset record and the name order of the library: leading signs skipped, ASCII letter case
// ignored, the rest compared byte by byte (a case-sensitive or a locale-aware comparison would
// reorder the library and so shift every program number).

#include "Presets/Qorl_Preset.h"
#include "Presets/Qorl_PresetComparator.h"

#include <gtest/gtest.h>

namespace
{
int sign(int value)
{
    return (value > 0) - (value < 0);
}

struct NameOrder
{
    const char* a;
    const char* b;
    int expected; // sign of compare(a, b)
};
} // namespace

TEST(PresetComparator, SkipsLeadingSignsAndComparesBytesWithoutAsciiCase)
{
    const NameOrder cases[] = {
        { "#Lead", "Keys", +1 }, // the hash sign is skipped: Lead after Keys
        { "#Lead", "Mono", -1 }, // and before Mono
        { "_Pad", "pad", 0 },    // leading underscore skipped, case ignored
        { "Pad", "PAD", 0 },
        { "10 Bells", "2 Bells", -1 }, // digits compare as bytes, not as numbers
        { "a[", "aZ", -1 },            // '[' (0x5b) against 'z' (0x7a): letters fold to lower case first
        { "a_b", "a-b", +1 },          // signs inside the name count, byte by byte
        { "Pad", "Pad 2", -1 },        // a prefix sorts first
        { "", "a", -1 },
        { "!!!", "", 0 },                   // nothing but signs is an empty name
        { "\xc3\x89t\xc3\xa9", "Ete", +1 }, // "Été": the multi-byte letter is skipped, "t\xc3\xa9" > "te"
    };
    for (const NameOrder& c : cases)
    {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(sign(QorlPresetComparator::compareNames(c.a, c.b)), c.expected);
        EXPECT_EQ(sign(QorlPresetComparator::compareNames(c.b, c.a)), -c.expected);
    }
}

TEST(PresetComparator, SortedInsertionGivesTheLibraryOrder)
{
    juce::OwnedArray<QorlPreset> list;
    QorlPresetComparator comparator;
    for (const char* name : { "Mono", "#Lead", "keys", "2 Bells", "10 Bells", "Bass" })
        list.addSorted(comparator, new QorlPreset("User", name, juce::Uuid(), "1.0", false));
    juce::StringArray names;
    for (const QorlPreset* preset : list)
        names.add(preset->name);
    EXPECT_EQ(names.joinIntoString(","), "10 Bells,2 Bells,Bass,keys,#Lead,Mono");
}

TEST(PresetRecord, DisplayNameShowsTheModifiedMark)
{
    QorlPreset preset("User", "Pad", juce::Uuid(), QorlPreset::versionstr, false);
    EXPECT_EQ(preset.getDisplayName(), "Pad");
    preset.modified = true;
    EXPECT_EQ(preset.getDisplayName(), "Pad*");
    EXPECT_EQ(QorlPreset().version, "1.0");
}

TEST(PresetRecord, TagsAreUniqueAndCaseSensitive)
{
    QorlPreset preset;
    preset.addFilter("1980");
    preset.addFilter("1980");
    preset.addFilter("Bass");
    preset.addFilter("bass");
    EXPECT_EQ(preset.getFilterList().joinIntoString(","), "1980,Bass,bass");
    preset.removeFilter("Bass");
    preset.removeFilter("Lead"); // not there: nothing happens
    EXPECT_EQ(preset.getFilterList().joinIntoString(","), "1980,bass");
}

TEST(PresetRecord, ControllerAssignmentsMatchOnControllerAndParameterOnly)
{
    QorlPreset preset;
    preset.addCCAssignIfNotAlreadyThere(127, 74, 0.1f, 0.9f);
    preset.addCCAssignIfNotAlreadyThere(127, 74, 0.0f, 1.0f); // same pair: the first range stays
    preset.addCCAssignIfNotAlreadyThere(127, 75, 0.0f, 1.0f); // another controller: a second entry
    ASSERT_EQ(preset.ccAssigns.size(), 2);
    EXPECT_FLOAT_EQ(preset.ccAssigns[0].min, 0.1f);
    EXPECT_EQ(preset.ccAssigns[0].mappingKind, ParameterToMidiCC::presetMapping);

    preset.setCCAssignRange(127, 74, 0.2f, 0.3f);
    preset.setCCAssignRange(5, 74, 0.2f, 0.3f); // no such pair: nothing is added
    EXPECT_EQ(preset.ccAssigns.size(), 2);
    EXPECT_FLOAT_EQ(preset.ccAssigns[0].max, 0.3f);

    EXPECT_FALSE(preset.removeCCAssign(5, 74));
    EXPECT_TRUE(preset.removeCCAssign(127, 74));
    ASSERT_EQ(preset.ccAssigns.size(), 1);
    EXPECT_EQ(preset.ccAssigns[0].ccNumber, 75);

    const QorlPreset copy(preset); // copies assignments and tags
    EXPECT_EQ(copy.ccAssigns.size(), 1);
}
