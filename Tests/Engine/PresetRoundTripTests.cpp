// A sound survives being written, read into a fresh engine and written again; and no damage to a
// stored document (truncation, flipped bits, wild values, too many cables) crashes or hangs the
// instrument or puts a value into the engine that is not a finite number in its range.

#include "Engine/PresetRig.h"
#include "Support/SoundProbes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace presets;

namespace
{
/** A varied sound: random values everywhere, other modules in several slots, cables of every
    layer, a sub-preset, tags, an author and a controller map. */
std::unique_ptr<juce::XmlElement> variedSound(PresetRig& rig)
{
    juce::Random random(42);
    rig.manager.setRandomSource(random);
    VemloRandomizeSettings& s = rig.manager.getRandomizeSettings();
    s.rangeSources = s.rangeModifiers = s.rangeModulations = s.rangeMasterEffects = 1.0f;
    s.preserveTune = s.preserveLevelsModifiers = s.preserveLevelsModulations = s.preserveLevelsMasterEffects = false;
    rig.manager.randomize();
    for (const auto& [slot, index] : { std::pair { 8, 5 }, { 10, 1 }, { 12, 1 }, { 17, 3 }, { 19, 6 } })
    {
        rig.manager.setSelectedModuleinSlot(slot, index);
        rig.manager.setSlotEnablement(slot, true);
    }
    rig.manager.setSlotEnablement(2, true);
    VemloSynthesizer& synth = rig.engine.synth();
    synth.GUIMakeConnection(rig.engine.id(43), 0, rig.engine.id(26), 1, -0.35f, 1, false); // LFO 2 to the dual filter
    synth.GUIMakeConnection(rig.engine.id(1), 3, rig.engine.id(58), 1, 0.8f, 2, false);    // keyboard to an echo
    synth.GUIMakeConnection(rig.engine.id(47), 0, rig.engine.id(21), 1, 0.125f, 0, false); // sequencer to an insert
    rig.manager.SaveAsSubPreset(rig.manager.getModuleDescr(5), "Envelope Four");
    QorlPreset* record = rig.manager.getCurrentPreset();
    record->author = "Tester";
    record->note = "round & \"quoted\"";
    record->addFilter("Pads");
    record->addCCAssignIfNotAlreadyThere(127, 74, 0.1f, 0.9f);
    rig.set(588, 133.0f);
    auto document = std::make_unique<juce::XmlElement>("Vemlo_Preset");
    rig.manager.getXmlForCurrentPreset(record, *document);
    return document;
}

/** Every value the engine holds is finite and within what a stored value may be. */
void expectSaneValues(PresetRig& rig, const std::string& what)
{
    for (int index = 0; index < VemloParameterInfo::numParameters; ++index)
    {
        const float v = rig.value(index);
        ASSERT_TRUE(std::isfinite(v) && v >= 0.0f && v <= (index == 588 ? 320.0f : 1.0f))
            << what << ": parameter " << index << " holds " << v;
    }
}

juce::String wildValue(juce::Random& random)
{
    static const char* const values[] = {
        "nan",         "inf", "-inf",  "1e39", "-1e39", "1e-50",        "99999999999999999999",
        "-2147483649", "",    " ",     "abc",  "0x10",  "1,5",          "--1",
        "+",           "1e",  "0.5.5", "-0",   "1e308", "3.4028236e38", "-3",
        "5",           "127", "128",   "-1"
    };
    return values[random.nextInt(static_cast<int>(std::size(values)))];
}

/** The document's text with some attribute values replaced by wild ones. */
juce::String withWildValues(const std::string& text, juce::Random& random)
{
    std::string out;
    out.reserve(text.size() + 1024);
    size_t position = 0;
    while (true)
    {
        const size_t quote = text.find('"', position);
        const size_t end = quote == std::string::npos ? std::string::npos : text.find('"', quote + 1);
        if (end == std::string::npos)
            break;
        out.append(text, position, quote + 1 - position);
        if (random.nextInt(40) == 0)
            out += wildValue(random).toStdString();
        else
            out.append(text, quote + 1, end - quote - 1);
        out += '"';
        position = end + 1;
    }
    out.append(text, position, std::string::npos);
    return juce::String::fromUTF8(out.data(), static_cast<int>(out.size()));
}
} // namespace

TEST(PresetRoundTrip, TheRunningSoundWrittenReadAndWrittenAgainIsTheSame)
{
    juce::MemoryBlock stored, subPreset;
    juce::String firstText;
    {
        PresetRig rig;
        rig.manager.initialize();
        const auto document = variedSound(rig);
        firstText = document->toString();
        QorlUtils::copyXmlToBinary(*document, stored);
        FolderManager::getInstance()->subPresetsFolder.getChildFile("Envelope Four.vsf").loadFileAsData(subPreset);
    }
    ASSERT_TRUE(firstText.contains("usesubpreset=\"1\""));

    PresetRig fresh;
    fresh.writeBytes("Factory", "untitled.vpf", stored);
    FolderManager::getInstance()
        ->subPresetsFolder.getChildFile("Envelope Four.vsf")
        .replaceWithData(subPreset.getData(), subPreset.getSize());
    fresh.manager.initialize(); // loads it, the first and only preset
    ASSERT_EQ(fresh.manager.getCurrentPreset()->name, "untitled");
    juce::XmlElement second("Vemlo_Preset");
    fresh.manager.getXmlForCurrentPreset(fresh.manager.getCurrentPreset(), second);
    EXPECT_EQ(second.toString(), firstText);
    expectSaneValues(fresh, "round trip");
}

TEST(PresetRoundTrip, DamagedDocumentsNeverCrashHangOrPutABadValueIntoTheEngine)
{
    PresetRig rig;
    rig.manager.initialize();
    const auto document = variedSound(rig);
    const std::string text =
        document->toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();
    juce::MemoryBlock container;
    QorlUtils::copyXmlToBinary(*document, container);

    juce::Random random(2024);
    float left[64], right[64];
    for (int round = 0; round < 1000; ++round)
    {
        juce::MemoryBlock damaged;
        const int kind = round % 3;
        if (kind == 0) // truncated
            damaged.append(container.getData(),
                           static_cast<size_t>(random.nextInt(static_cast<int>(container.getSize()))));
        else if (kind == 1) // flipped bits
        {
            damaged = container;
            for (int flips = 1 + random.nextInt(8); flips > 0; --flips)
                static_cast<juce::uint8*>(damaged.getData())[random.nextInt(static_cast<int>(damaged.getSize()))] ^=
                    static_cast<juce::uint8>(1 << random.nextInt(8));
        }
        else // wild values in a well-formed document
        {
            const auto wild = juce::parseXML(withWildValues(text, random));
            ASSERT_NE(wild, nullptr);
            QorlUtils::copyXmlToBinary(*wild, damaged);
        }
        auto parsed = QorlUtils::getXmlFromBinary(damaged.getData(), static_cast<int>(damaged.getSize()));
        if (parsed != nullptr)
            rig.manager.loadPresetFromXml(parsed.get(), round % 2 == 0);
        expectSaneValues(rig, "round " + std::to_string(round));
        if (round % 50 == 0)
        {
            juce::MidiBuffer none;
            rig.engine.processBlock(none, left, right, 64);
            ASSERT_TRUE(std::isfinite(left[63]) && std::isfinite(right[63])) << round;
            // The parameter-changed reports of the loads so far.
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        }
    }
}

TEST(PresetRoundTrip, ADocumentMakesNoMoreCablesThanItsCap)
{
    PresetRig rig;
    rig.manager.initialize();
    auto document = variedSound(rig);
    for (int i = 0; i < VemloPresetManager::maximumCablesPerDocument + 20; ++i)
        document->addChildElement(new juce::XmlElement(*document->getChildByName("connection")));
    rig.manager.loadPresetFromXml(document.get(), true);
    EXPECT_EQ(rig.engine.synth().getNumUserCables(), VemloPresetManager::maximumCablesPerDocument);
}
