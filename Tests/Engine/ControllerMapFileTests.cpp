// The global controller map file: what is written, that it reads back exactly, that damaged or
// hostile files load what is valid and nothing else, and that a failed write keeps the old file.

#include "Engine/MidiProcessorRig.h"
#include "Engine/ScopedSupportHome.h"
#include "Utils/Qorl_Utils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace
{
// Packs XML text into the binary form in which the map file is stored. Text that JUCE cannot parse
// gives an empty block, so the XML of a case has to be well formed for the case to test what its
// name says.
juce::MemoryBlock container(const juce::String& xmlText)
{
    juce::MemoryBlock block;
    const auto document = juce::parseXML(xmlText);
    if (document != nullptr)
        QorlUtils::copyXmlToBinary(*document, block);
    return block;
}

// Gathers the mappings in force by rising controller number and, within one controller, in list
// order. Expected lists have to be written in that order: entries for controllers 20 and 10 come
// back as 10, 20.
std::vector<ParameterToMidiCC> allActive(MidiProcessorRig& rig)
{
    std::vector<ParameterToMidiCC> all;
    for (int c = 0; c < 128; ++c)
        for (const auto& m : rig.active(c))
            all.push_back(m);
    return all;
}

// Turns a list into text so that a failed comparison prints both sides in readable form. An empty
// list gives an empty string.
std::string describe(const std::vector<ParameterToMidiCC>& mappings)
{
    std::string text;
    for (const auto& m : mappings)
        text += "{" + std::to_string(m.parameterIndex) + " cc" + std::to_string(m.ccNumber) + " k"
                + std::to_string(m.mappingKind) + " " + std::to_string(m.min) + ".." + std::to_string(m.max) + "} ";
    return text;
}
} // namespace

// Follows the mappings from the list into the file and back, once by reading the file and once by
// asking which mappings are in force. The file is then opened as XML to pin down its layout: a
// parameter is stored by layer, module kind, instance and name, not by its index 3, and the
// attributes keep a fixed order. The list is sorted by controller, as allActive returns it.
TEST(ControllerMapFile, StoresEachMappingByPositionAndNameAndReadsItBackExactly)
{
    // Parameters of all four layers; ranges that need every bit of a float; an inverted range.
    const std::vector<ParameterToMidiCC> global = {
        mapping(3, 1, 0, 0.1f, 1.0f / 3.0f),     // "AdsrEnv1/Attack", note voice
        mapping(183, 1, 0, 0.9f, 0.2f),          // "LFO1/Rate1", modulation voice
        mapping(375, 74, 0, 0.0f, 1.0f),         // "Echo1/LowCut", effect voice
        mapping(588, 127, 0, 0.123456789f, 1.0f) // the preset tempo, parameter block
    };
    MidiProcessorRig writer(global);
    EXPECT_EQ(describe(writer.storedGlobalMap()), describe(global));
    EXPECT_EQ(describe(allActive(writer)), describe(global)) << "the global map is in force after loading";

    juce::MemoryBlock bytes;
    ASSERT_TRUE(writer.folder.getChildFile("CCMapping.vcm").loadFileAsData(bytes));
    const auto document = QorlUtils::getXmlFromBinary(bytes.getData(), static_cast<int>(bytes.getSize()));
    ASSERT_NE(document, nullptr);
    const juce::XmlElement* first = document->getChildByName("map");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(document->getTagName(), "Vemlo_CCMapping");
    const char* const names[] = { "type", "kind", "instance", "param", "cc", "min", "max" };
    const char* const values[] = { "Voice", "AdsrEnvelope", "1", "Attack", "1" };
    ASSERT_EQ(first->getNumAttributes(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(first->getAttributeName(i), names[i]) << "attribute order";
    // min and max are checked by name only at this point; their values were compared above after
    // reading back.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(first->getAttributeValue(i), values[i]);
}

// Every case builds a processor on one file and lists what is in force afterwards. A bad entry is
// dropped alone and its neighbours still load, whereas a broken container, a foreign root or too
// deep a nesting leaves the whole map empty.
TEST(ControllerMapFile, DamagedFilesLoadWhatIsValidAndNothingElse)
{
    // attack and decay name parameters 3 and 4. Most cases keep one of these positions and vary
    // only the rest of the element.
    const juce::String attack = "type=\"Voice\" kind=\"AdsrEnvelope\" instance=\"1\" param=\"Attack\"";
    const juce::String decay = "type=\"Voice\" kind=\"AdsrEnvelope\" instance=\"1\" param=\"Decay\"";
    auto map = [](const juce::String& position, const juce::String& rest) {
        return "<map " + position + " " + rest + "/>";
    };
    auto file = [](const juce::String& children) { return container("<Vemlo_CCMapping>" + children + "</Vemlo_CCMapping>"); };
    const juce::MemoryBlock valid = file(map(attack, "cc=\"1\" min=\"0\" max=\"1\""));
    juce::String deep;
    // Each pass wraps the text so far in one more element, which ends in 200 nested levels.
    for (int i = 0; i < 200; ++i)
        deep = "<n>" + deep + "</n>";

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
        std::vector<ParameterToMidiCC> expected;
    };
    // 4294967370 is 2^32 + 74, so a reader that kept only 32 bits would take it for controller 74.
    // A range need not lie within 0..1, but it has to be finite as a float: 1e30 is kept, while
    // 3.5e38 lies above the largest float, about 3.4e38, and would turn into infinity. An entry
    // without min and max gets 0..1.
    const std::vector<Case> cases = {
        { "random bytes", juce::MemoryBlock("not a container at all", 22), {} },
        { "truncated container", juce::MemoryBlock(valid.getData(), valid.getSize() / 2), {} },
        { "another root element", container("<Other>" + map(attack, "cc=\"1\"") + "</Other>"), {} },
        { "a document too deep to parse", container("<Vemlo_CCMapping>" + deep + "</Vemlo_CCMapping>"), {} },
        { "controller 128 is skipped, the rest loads",
          file(map(attack, "cc=\"128\"") + map(decay, "cc=\"2\" min=\"0.5\" max=\"0.25\"")), { mapping(4, 2, 0, 0.5f, 0.25f) } },
        { "a controller number that would wrap to 74", file(map(attack, "cc=\"4294967370\"")), {} },
        { "a negative controller", file(map(attack, "cc=\"-1\"")), {} },
        { "a parameter the module does not have", file(map("type=\"Voice\" kind=\"AdsrEnvelope\" instance=\"1\" param=\"Colour\"", "cc=\"3\"")), {} },
        { "a position the instrument does not have", file(map("type=\"Voice\" kind=\"AdsrEnvelope\" instance=\"6\" param=\"Attack\"", "cc=\"3\"")), {} },
        { "an unknown layer", file(map("type=\"Elsewhere\" kind=\"AdsrEnvelope\" instance=\"1\" param=\"Attack\"", "cc=\"3\"")), {} },
        { "a range that is not a number", file(map(attack, "cc=\"3\" min=\"nan\"") + map(attack, "cc=\"4\" max=\"x1\"")), {} },
        { "missing range: the full range", file(map(attack, "cc=\"5\"")), { mapping(3, 5, 0, 0.0f, 1.0f) } },
        { "a range outside 0..1 is kept", file(map(attack, "cc=\"6\" min=\"-0.5\" max=\"2\"")), { mapping(3, 6, 0, -0.5f, 2.0f) } },
        { "a range far outside 0..1 is kept", file(map(attack, "cc=\"8\" max=\"1e30\"")), { mapping(3, 8, 0, 0.0f, 1e30f) } },
        { "a range finite as a double but not as a float", file(map(attack, "cc=\"3\" max=\"3.5e38\"")), {} },
        { "an exponent no double holds", file(map(attack, "cc=\"3\" min=\"1e9999999999\"")), {} },
        { "an instance with an exponent", file(map("type=\"Voice\" kind=\"AdsrEnvelope\" instance=\"1e0\" param=\"Attack\"", "cc=\"3\"")), {} },
        { "other children are skipped", file("<note/>" + map(attack, "cc=\"7\"") + "<map/>"), { mapping(3, 7, 0) } },
        { "one parameter on two controllers: both in force", file(map(attack, "cc=\"20\"") + map(attack, "cc=\"10\"")),
          { mapping(3, 10, 0), mapping(3, 20, 0) } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MidiProcessorRig rig(c.bytes);
        EXPECT_EQ(describe(allActive(rig)), describe(c.expected));
    }

    MidiProcessorRig rig;
    // Starts at 0, which is a valid controller, so the -1 expected below must have been written by
    // the lookup.
    int controller = 0;
    rig.processor->getAttachedCCforParamId(3, controller);
    EXPECT_EQ(controller, -1) << "no file: nothing loaded";
}

// Apart from its surplus attributes the element is valid and would put parameter 3 on controller
// 1, as an entry without a range does in the cases above. The empty result thus shows that it was
// refused for their number, and the time limit that this happened without parsing them all.
TEST(ControllerMapFile, AMapElementWithCountlessAttributesIsRefusedAtOnce)
{
    // 690,000 distinct attribute names (8 MB) kept JUCE's reader, and with it the MIDI processor's
    // construction, busy for two minutes.
    std::string text = "<Vemlo_CCMapping><map type=\"Voice\" kind=\"AdsrEnvelope\" instance=\"1\" param=\"Attack\" cc=\"1\"";
    for (int i = 0; i < 690000; ++i)
        text += " x" + std::to_string(i) + "=\"\"";
    text += "/></Vemlo_CCMapping>";
    // The container by hand: JUCE would take the two minutes to build it.
    juce::MemoryBlock block("VC2!", 4);
    // The container consists of four marking bytes, the length of the text as a 32-bit
    // little-endian number and the text itself. swapIfBigEndian turns the bytes round on
    // big-endian machines and leaves them alone on others.
    const auto length = juce::ByteOrder::swapIfBigEndian(static_cast<juce::uint32>(text.size()));
    block.append(&length, sizeof length);
    block.append(text.data(), text.size());

    // The clock starts once the text is built, so only the construction of the rig with its
    // loading is timed.
    const auto started = std::chrono::steady_clock::now();
    MidiProcessorRig rig(block);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 2.0);
    EXPECT_EQ(describe(allActive(rig)), "");
}

// Both mappings stay in force, but a lookup by parameter can name one controller only. It is 20
// although 10 comes last in the list, so the number decides and not the order.
TEST(ControllerMapFile, TheParameterOfTwoControllersBelongsToTheHigherOne)
{
    MidiProcessorRig rig({ mapping(3, 20, 0), mapping(3, 10, 0) });
    int controller = 0;
    rig.processor->getAttachedCCforParamId(3, controller);
    EXPECT_EQ(controller, 20);
}

// Writes the same lists to three places: one blocked by a folder, the same one after clearing, and
// a folder that does not exist. The two failures have a status each, and neither may change
// anything on disk.
TEST(ControllerMapFile, AFailedWriteKeepsWhatIsThereAndLeavesNoTemporaryFiles)
{
    MidiProcessorRig rig;
    ControllerMapFile::ControllerLists lists;
    lists[1].add(mapping(3, 1, 0));

    // A folder in the file's place cannot be replaced by the new file.
    const juce::File inTheWay = rig.folder.getChildFile("CCMapping.vcm");
    // Creating the inner file also creates the folder CCMapping.vcm around it, and a folder with
    // content cannot simply give way to a file.
    ASSERT_TRUE(inTheWay.getChildFile("keep").create());
    EXPECT_EQ(ControllerMapFile::write(rig.folder, lists, rig.catalogue), ControllerMapFile::fileNotWritten);
    EXPECT_TRUE(inTheWay.getChildFile("keep").existsAsFile());
    EXPECT_EQ(rig.folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 1)
        << "only what was there";
    // Unlike the count before it, this one includes hidden files, so a temporary file would be
    // found even if it were hidden.
    EXPECT_EQ(rig.folder.getNumberOfChildFiles(juce::File::findFiles, "*"), 0) << "no temporary file left";

    // With the folder gone the same call succeeds, so the failed attempt left nothing behind that
    // stands in its way.
    inTheWay.deleteRecursively();
    EXPECT_EQ(ControllerMapFile::write(rig.folder, lists, rig.catalogue), 0);
    EXPECT_EQ(rig.folder.getNumberOfChildFiles(juce::File::findFiles, "*"), 1);
    EXPECT_EQ(describe(rig.storedGlobalMap()), describe({ mapping(3, 1, 0) }));

    // write does not create the folder it is given: a missing one is reported and stays missing.
    const juce::File missing = rig.folder.getChildFile("missing");
    EXPECT_EQ(ControllerMapFile::write(missing, lists, rig.catalogue), ControllerMapFile::noSupportFolder);
    EXPECT_FALSE(missing.exists());
}

// Here the processor is given no folder, so its constructor has to find the support root by
// itself. The file must be written before the processor is built, because it is the construction
// that loads the map.
TEST(ControllerMapFile, LivesInTheSupportRootByDefault)
{
    ScopedSupportHome home;
    VemloParameterInfo catalogue;
    const juce::File root = FolderManager::getInstance()->supportRoot;
    ControllerMapFile::ControllerLists lists;
    lists[74].add(mapping(3, 74, 0));
    ASSERT_EQ(ControllerMapFile::write(root, lists, catalogue), 0);

    MidiMessageProcessor processor(&catalogue);
    EXPECT_EQ(processor.getSupportFolder(), root);
    int controller = -1;
    processor.getAttachedCCforParamId(3, controller);
    EXPECT_EQ(controller, 74) << "the map in the support root is loaded at construction";
}
