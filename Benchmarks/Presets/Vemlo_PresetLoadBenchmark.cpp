// Measures how long a preset load holds the message thread: the whole engine as the processor
// wires it, two library presets of the instrument's own size and shape (every module, six cables),
// loaded one after the other while another thread renders at the pace of a 48 kHz device in
// 32-frame blocks. Prints the time of the load call itself and of delivering the parameter-changed
// reports it queued (600 per load) on the message thread afterwards.
//
// Usage: vemlo_preset_load_benchmark [number of loads]

#include "Common/Presets/Vemlo_PresetData.h"
#include "Engine/PresetRig.h"
#include "Presets/Qorl_PresetXml.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void printFigures(const char* what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("  %-34s median %6.2f ms, 90%% %6.2f ms, slowest %6.2f ms\n", what, values[values.size() / 2],
                values[values.size() * 9 / 10], values.back());
}
} // namespace

int main(int argc, char** argv)
{
    const int loads = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;
    juce::ScopedJuceInitialiser_GUI juce;
    {
        presets::PresetRig rig;
        // Two sounds: the default one, and one with other values everywhere.
        auto first = PresetData::createDefaultDocument();
        first->getChildByName("info")->setAttribute("UID", juce::Uuid().toString());
        auto second = PresetData::createDefaultDocument();
        second->getChildByName("info")->setAttribute("UID", juce::Uuid().toString());
        juce::Random random(3);
        for (auto* module : second->getChildIterator())
            for (int i = 0; i < module->getNumAttributes(); ++i)
            {
                const juce::String name = module->getAttributeName(i);
                if (module->hasTagName("module") && name != "name" && name != "type" && name != "number" &&
                    name != "usesubpreset" && name != "PresetBpm")
                    module->setAttribute(name, QorlPresetXml::realText(random.nextFloat()));
            }
        rig.writePreset("Factory", "First", *first);
        rig.writePreset("Factory", "Second", *second);
        rig.manager.initialize();

        std::atomic<bool> running { true };
        std::thread audio(
            [&rig, &running]
            {
                float left[32], right[32];
                juce::MidiBuffer none;
                auto next = Clock::now();
                while (running.load())
                {
                    rig.engine.processBlock(none, left, right, 32);
                    next += std::chrono::microseconds(667); // 32 frames at 48 kHz
                    std::this_thread::sleep_until(next);
                }
            });

        std::vector<double> loadTimes, dispatchTimes;
        for (int i = 0; i < loads; ++i)
        {
            const auto start = Clock::now();
            const int result = rig.manager.loadPreset(i % 2 == 0 ? 1 : 0);
            const auto loaded = Clock::now();
            juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
            rig.engine.dispatchPendingMessages();
            const auto dispatched = Clock::now();
            if (result != 4)
                std::printf("load %d returned %d\n", i, result);
            loadTimes.push_back(milliseconds(start, loaded));
            dispatchTimes.push_back(milliseconds(loaded, dispatched));
        }
        running.store(false);
        audio.join();

        std::printf("Preset load on the message thread, %d loads while the engine renders:\n", loads);
        printFigures("the load call", loadTimes);
        printFigures("its queued reports delivered (+1 ms)", dispatchTimes);
    }
    return 0;
}
