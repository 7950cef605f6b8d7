// Module sub-presets: one module's values saved, listed, loaded into any module of the kind and
// deleted, the marks on the module descriptors, and the files in the one SubPresets folder.

#include "Engine/PresetRig.h"
#include "Presets/Qorl_SafeFileWriter.h"

#include <gtest/gtest.h>

using namespace presets;

namespace
{
constexpr int analog1 = 11, analog3 = 13, envelope1 = 2, envelope2 = 3;

juce::File subPresetFile(const juce::String& name)
{
    return FolderManager::getInstance()->subPresetsFolder.getChildFile(name + ".vsf");
}

void writeSnapshot(const juce::String& name, const juce::XmlElement& document)
{
    const juce::MemoryBlock data = containerOf(document);
    subPresetFile(name).replaceWithData(data.getData(), data.getSize());
}

juce::XmlElement envelopeSnapshot(const char* kind, const char* attack)
{
    juce::XmlElement document("Vemlo_Snapshot");
    auto* module = document.createNewChildElement("module");
    module->setAttribute("name", kind);
    module->setAttribute("Attack", attack);
    return document;
}
} // namespace

TEST(SubPresets, SaveLoadAndDeleteOneModulesValues)
{
    PresetRig rig;
    rig.manager.initialize();
    PresetCodeRecorder codes;
    rig.manager.addPresetManagerListener(&codes);
    ModuleDescr* first = rig.manager.getModuleDescr(analog1);
    ModuleDescr* third = rig.manager.getModuleDescr(analog3);
    for (int j = 0; j < 6; ++j)
        rig.set(56 + j, 0.1f * static_cast<float>(j + 1)); // analog oscillator 1

    ASSERT_EQ(rig.manager.SaveAsSubPreset(first, "Buzz"), 0);
    EXPECT_TRUE(subPresetFile("Buzz").existsAsFile());
    EXPECT_TRUE(first->usesSubPreset);
    EXPECT_EQ(first->subPresetName, "Buzz");
    EXPECT_EQ(codes.codes, std::vector<int> { 8 });
    EXPECT_EQ(codes.arguments, std::vector<int> { analog1 });
    EXPECT_TRUE(rig.manager.SubPresetExists(third, "Buzz")); // same kind
    EXPECT_FALSE(rig.manager.SubPresetExists(rig.manager.getModuleDescr(7), "Buzz"));
    EXPECT_TRUE(rig.manager.subPresetFileExists("Buzz")); // any kind would overwrite it

    // Loaded into oscillator 3: its parameters only, through the parameter manager.
    const std::vector<float> before = rig.allValues();
    rig.manager.LoadSubPreset(third, 0);
    const std::vector<float> after = rig.allValues();
    for (int index = 0; index < 600; ++index)
        EXPECT_FLOAT_EQ(after[index], index >= 68 && index <= 73 ? before[56 + index - 68] : before[index]) << index;
    EXPECT_EQ(third->subPresetName, "Buzz");
    EXPECT_EQ(rig.manager.getModuleSubPresetIndex(3, analog3), 0);
    EXPECT_FALSE(rig.manager.getCurrentPreset()->modified);

    // Saved again under the same name: the entry moves to the end.
    ASSERT_EQ(rig.manager.SaveAsSubPreset(first, "Other"), 0);
    ASSERT_EQ(rig.manager.SaveAsSubPreset(first, "Buzz"), 0);
    juce::StringArray names;
    EXPECT_EQ(rig.manager.getSubPresetNames(ModuleDefs::getModuleKind("AnalogOscillator"), names), 2);
    EXPECT_EQ(names.joinIntoString(","), "Other,Buzz");
    rig.manager.getSubPresetNames(rig.engine.id(analog3), names);
    EXPECT_EQ(names.joinIntoString(","), "Other,Buzz");

    // Deleted from oscillator 3's menu: every module naming it lets go of it.
    codes.codes.clear();
    codes.arguments.clear();
    rig.manager.deleteSubPreset(third, 1);
    EXPECT_FALSE(subPresetFile("Buzz").exists());
    EXPECT_FALSE(first->usesSubPreset);
    EXPECT_FALSE(third->usesSubPreset);
    EXPECT_EQ(codes.codes, (std::vector<int> { 8, 8 }));
    EXPECT_EQ(codes.arguments, (std::vector<int> { analog3, analog1 }));
    rig.manager.getSubPresetNames(rig.engine.id(analog1), names);
    EXPECT_EQ(names.joinIntoString(","), "Other");
    juce::XmlElement written("Vemlo_Preset");
    rig.manager.getXmlForCurrentPreset(rig.manager.getCurrentPreset(), written);
    EXPECT_EQ(written.toString().indexOf("Buzz"), -1);

    // A file removed by other means: the entry stays, the mark goes.
    rig.manager.LoadSubPreset(first, 0);
    subPresetFile("Other").deleteFile();
    rig.manager.deleteSubPreset(first, 0);
    EXPECT_FALSE(first->usesSubPreset);
    EXPECT_EQ(rig.manager.getSubPresetNames(ModuleDefs::getModuleKind("AnalogOscillator"), names), 1);
}

TEST(SubPresets, TheScanSkipsDamagedFilesAndFilesEachModuleUnderItsKind)
{
    ScopedSupportHome home;
    writeSnapshot("Soft", envelopeSnapshot("AdsrEnvelope", "0.8"));
    juce::XmlElement two = envelopeSnapshot("AdsrEnvelope", "0.2");
    two.createNewChildElement("module")->setAttribute("name", "Reverb");
    two.createNewChildElement("module")->setAttribute("name", "Nothing"); // no such kind: dropped
    writeSnapshot("Twice", two);
    subPresetFile("Broken").replaceWithText("not a container");
    const juce::MemoryBlock loud = containerOf(envelopeSnapshot("AdsrEnvelope", "0.3"));
    subPresetFile("Loud").getSiblingFile("Loud.VSF").replaceWithData(loud.getData(), loud.getSize()); // skipped
    writeSnapshot("Wrong", juce::XmlElement("Vemlo_Preset"));

    whole::WholeEngine engine { false }; // in `home`, with the sub-presets written there
    TestProcessor processor(engine);
    VemloPresetManager manager(&processor);
    processor.presetManager = &manager;
    manager.initialize();
    juce::StringArray names;
    EXPECT_EQ(manager.getSubPresetNames(ModuleDefs::getModuleKind("AdsrEnvelope"), names), 2);
    names.sort(false);
    EXPECT_EQ(names.joinIntoString(","), "Soft,Twice");
    EXPECT_EQ(manager.getSubPresetNames(ModuleDefs::getModuleKind("Reverb"), names), 1);
    EXPECT_EQ(manager.getSubPresetNames(99, names), 0);

    // A stored element sets the module's parameters; the missing ones take the reader's values.
    ModuleDescr* envelope = manager.getModuleDescr(envelope2);
    ASSERT_TRUE(manager.LoadSubPreset(envelope, "Soft"));
    float attack = 0.0f, decay = 0.0f;
    engine.parameters->getUnmappedParameter(8, attack);
    engine.parameters->getUnmappedParameter(9, decay);
    EXPECT_FLOAT_EQ(attack, 0.8f);
    EXPECT_FLOAT_EQ(decay, 0.5f);
    EXPECT_FALSE(manager.LoadSubPreset(envelope, "Missing"));
    EXPECT_EQ(envelope->subPresetName, "Soft");
}

TEST(SubPresets, APresetRefersToASubPresetByName)
{
    PresetRig rig;
    writeSnapshot("Pluck", envelopeSnapshot("AdsrEnvelope", "0.05"));
    rig.manager.initialize();
    ModuleDescr* envelope = rig.manager.getModuleDescr(envelope1);
    rig.manager.LoadSubPreset(envelope, "Pluck");
    juce::XmlElement document("Vemlo_Preset");
    rig.manager.getXmlForCurrentPreset(rig.manager.getCurrentPreset(), document);

    // Applied elsewhere: the sub-preset's values come back and so does the mark.
    rig.set(3, 0.9f);
    envelope->clearSubPreset();
    rig.manager.loadPreset(&document);
    EXPECT_FLOAT_EQ(rig.value(3), 0.05f);
    EXPECT_EQ(envelope->subPresetName, "Pluck");

    // A sub-preset that is not there leaves the module as it was; values of its own clear the mark.
    juce::XmlElement missing(document);
    for (auto* child : missing.getChildIterator())
        if (child->getStringAttribute("subpresetname") == "Pluck")
            child->setAttribute("subpresetname", "Gone");
    rig.set(3, 0.9f);
    rig.manager.loadPreset(&missing);
    EXPECT_FLOAT_EQ(rig.value(3), 0.9f);
    EXPECT_EQ(envelope->subPresetName, "Pluck");

    juce::XmlElement own("Vemlo_Preset");
    auto* module = own.createNewChildElement("module");
    module->setAttribute("name", "AdsrEnvelope");
    module->setAttribute("type", "Voice");
    module->setAttribute("number", 1);
    module->setAttribute("usesubpreset", "0");
    module->setAttribute("Attack", "0.4");
    rig.manager.loadPreset(&own);
    EXPECT_FLOAT_EQ(rig.value(3), 0.4f);
    EXPECT_FALSE(envelope->usesSubPreset);
}

// Catches a save of the module's own sub-preset that applies a new name's rules to a name read
// from disk, and a file that is not the stored form: the kind's name, then its parameters in order.
TEST(SubPresets, ASubPresetFromDiskIsSavedUnderItsOwnNameInTheStoredForm)
{
    PresetRig rig;
    writeSnapshot("Pluck 1.5", envelopeSnapshot("AdsrEnvelope", "0.05"));
    rig.manager.initialize();
    ModuleDescr* envelope = rig.manager.getModuleDescr(envelope1);
    ASSERT_TRUE(rig.manager.LoadSubPreset(envelope, "Pluck 1.5"));
    rig.set(3, 0.149f);
    EXPECT_EQ(rig.manager.SaveAsSubPreset(envelope, "Pluck 1.5"), QorlStatus::nameRefused); // not as a new name
    ASSERT_EQ(rig.manager.SaveCurrentSubPreset(envelope), 0);

    juce::MemoryBlock data;
    ASSERT_TRUE(subPresetFile("Pluck 1.5").loadFileAsData(data));
    const auto document = QorlUtils::getXmlFromBinary(data.getData(), static_cast<int>(data.getSize()));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->getTagName(), "Vemlo_Snapshot");
    EXPECT_EQ(document->getNumAttributes(), 0);
    ASSERT_EQ(document->getNumChildElements(), 1);
    const juce::XmlElement& module = *document->getChildElement(0);
    EXPECT_EQ(module.getTagName(), "module");
    juce::StringArray names;
    for (int i = 0; i < module.getNumAttributes(); ++i)
        names.add(module.getAttributeName(i));
    EXPECT_EQ(names.joinIntoString(","), "name,Attack,Decay,Sustain,Release,Snap");
    EXPECT_EQ(module.getStringAttribute("name"), "AdsrEnvelope");
    EXPECT_EQ(module.getStringAttribute("Attack"), "0.14900000393390655518");
}

TEST(SubPresets, NamesStayInTheFolderAndAFailedSaveChangesNothing)
{
    PresetRig rig;
    rig.manager.initialize();
    ModuleDescr* envelope = rig.manager.getModuleDescr(envelope1);
    for (const char* name : { "", "..", "../Escaped", "a/b", "x.y" })
        EXPECT_EQ(rig.manager.SaveAsSubPreset(envelope, name), QorlStatus::nameRefused) << name;
    EXPECT_EQ(rig.manager.SaveCurrentSubPreset(envelope), QorlStatus::nameRefused); // it follows none

    ASSERT_TRUE(QorlSafeFileWriter::temporaryFileFor(subPresetFile("Blocked")).createDirectory().wasOk());
    EXPECT_EQ(rig.manager.SaveAsSubPreset(envelope, "Blocked"), QorlStatus::fileNotWritable);
    EXPECT_FALSE(envelope->usesSubPreset);
    EXPECT_FALSE(rig.manager.SubPresetExists(envelope, "Blocked"));
    juce::Array<juce::File> files;
    FolderManager::getInstance()->supportRoot.getParentDirectory().findChildFiles(files, juce::File::findFiles, true);
    EXPECT_TRUE(files.isEmpty());
}
