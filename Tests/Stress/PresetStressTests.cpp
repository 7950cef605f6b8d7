// Presets load on the message thread while another thread renders, as they do in the running
// instrument: library presets by index and by program change, the default sound, the processor
// state, sub-presets, slot changes and the randomizer, with notes held and the arpeggiator on in
// some of the sounds. Built with ThreadSanitizer in CI, where any unsynchronised access between
// the load and the render is a failure; bounded in time, never synchronised by sleeps.

#include "Common/Presets/Vemlo_PresetData.h"
#include "Engine/PresetRig.h"
#include "Presets/Qorl_PresetXml.h"
#include "Synthesizer/Arpeggiator.h"

#include "Support/StressDuration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace presets;

namespace
{
/** The default sound with other values: arpeggiator on or off, other slots, another envelope. */
std::unique_ptr<juce::XmlElement> variant(int n)
{
    auto document = PresetData::createDefaultDocument();
    document->getChildByName("info")->setAttribute("UID", juce::Uuid().toString());
    for (auto* child : document->getChildIterator())
    {
        if (child->hasTagName("configuration"))
            for (auto* slot : child->getChildIterator())
                slot->setAttribute("state", (n + slot->getStringAttribute("name").length()) % 3 == 0 ? "1" : "0");
        if (child->getStringAttribute("name") == "Arpeggiator")
            child->setAttribute("Enabled", n % 2 == 0 ? "1" : "0");
        if (child->getStringAttribute("name") == "AdsrEnvelope")
            child->setAttribute("Attack", QorlPresetXml::realText(0.05f * static_cast<float>(n % 7)));
    }
    return document;
}
} // namespace

TEST(PresetStress, PresetsLoadWhileTheEngineRenders)
{
    PresetRig rig;
    for (int n = 0; n < 6; ++n)
        rig.writePreset("Factory", "Sound " + juce::String(n), *variant(n));
    rig.manager.initialize();
    auto state = variant(9);

    std::vector<juce::MidiBuffer> blocks(8);
    for (int b = 0; b < 8; ++b)
    {
        if (b % 4 == 0)
            blocks[b].addEvent(juce::MidiMessage::noteOn(1, 60 + b, (juce::uint8)100), 3);
        if (b % 4 == 2)
            blocks[b].addEvent(juce::MidiMessage::noteOff(1, 58 + b), 7);
    }
    blocks[5].addEvent(juce::MidiMessage::programChange(1, 3), 11);

    std::atomic<bool> stop { false };
    std::atomic<long> calls { 0 };
    std::atomic<bool> finite { true };
    std::thread renderer(
        [&]
        {
            float left[64], right[64];
            long call = 0;
            while (!stop.load())
            {
                const int frames = 1 + static_cast<int>((call * 29) % 64);
                rig.engine.processBlock(blocks[static_cast<size_t>(call % 8)], left, right, frames);
                for (int i = 0; i < frames; ++i)
                    if (!std::isfinite(left[i]) || !std::isfinite(right[i]))
                        finite.store(false);
                calls.store(++call);
            }
        });
    while (calls.load() < 8)
        std::this_thread::yield();

    ModuleDescr* envelope = rig.manager.getModuleDescr(2);
    const StressDuration duration(120);
    int round = 0, loads = 0;
    while (duration.keepGoing(round))
    {
        ++round;
        switch (round % 8)
        {
        case 0:
        case 1:
            loads += rig.manager.loadPreset(round % 6) == 4 ? 1 : 0;
            break;
        case 2:
            rig.manager.createNewPreset();
            break;
        case 3:
            rig.manager.loadPresetFromXml(state.get(), true);
            break;
        case 4:
            rig.manager.setSelectedModuleinSlot(1 + round % 4, round % 2);
            rig.manager.setSlotEnablement(8 + round % 2, round % 3 == 0);
            break;
        case 5:
            if (round % 16 == 5)
                rig.manager.SaveAsSubPreset(envelope, "Stress");
            else
                rig.manager.LoadSubPreset(envelope, "Stress");
            break;
        case 6:
            rig.manager.randomize();
            break;
        default:
            rig.engine.dispatchPendingMessages(); // program changes reach the manager here
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
            break;
        }
        // The player's pace: at least one render call between two changes.
        const long seen = calls.load();
        while (calls.load() == seen && duration.beforeLimit())
            std::this_thread::yield();
    }
    stop.store(true);
    renderer.join();
    rig.engine.dispatchPendingMessages();

    EXPECT_GE(round, duration.requiredRounds());
    EXPECT_GT(loads, 0);
    EXPECT_TRUE(finite.load());
    EXPECT_EQ(rig.engine.synth().getArpeggiator().getNumRefusedRequests(), 0u);
}
