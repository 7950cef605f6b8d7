// The whole instrument plays notes and renders on the audio thread while the message thread
// changes it the way the editor and preset loads do: economy mode and sample rate (carried out by
// the render between steps), fadeOut (carried out by the next call), master volume, module
// switches, parameters, the arpeggiator's stop and restart, and the editor's polling of levels and
// values. Built with ThreadSanitizer in CI, where any
// unsynchronised access is a failure; bounded in time, never synchronised by sleeps.

#include "Configs/GeneratedConfigs/SingleFilterConfig.h"
#include "Configs/GeneratedConfigs/SynthesizerModuleConfig.h"
#include "Engine/WholeInstrument.h"
#include "Synthesizer/Arpeggiator.h"

#include "Support/StressDuration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using namespace whole;

TEST(InstrumentStress, EngineChangesFromTheMessageThreadMeetARunningRender)
{
    WholeInstrument rig;
    rig.makePlayable(2.0f);
    rig.on(25); // the single filter beside the filter pass-through
    rig.set(ModuleId::singleFilter, SingleFilterConfig::freq, 1500.0f);

    std::atomic<bool> stop { false };
    std::atomic<long> calls { 0 };
    std::atomic<bool> finite { true };
    std::thread renderer(
        [&]
        {
            float left[32], right[32];
            float* outputs[2] = { left, right };
            for (long call = 0; !stop.load(); ++call)
            {
                if (call % 8 == 0)
                {
                    // Notes as the MIDI dispatch delivers them, inside the sub-block's scope.
                    const QorlSynthesizer::AudioBlockScope block(rig.synth());
                    if (call % 128 < 64)
                        rig.noteOn(48 + static_cast<int>(call / 8 % 24));
                    else
                        rig.noteOff(48 + static_cast<int>((call - 64) / 8 % 24));
                }
                const int frames = 1 + static_cast<int>(call % 32);
                rig.synth().renderNextBlock(outputs, frames);
                for (int i = 0; i < frames; ++i)
                    if (!std::isfinite(left[i]) || !std::isfinite(right[i]))
                        finite.store(false);
                calls.fetch_add(1);
            }
        });
    const StressDuration duration(101);
    int round = 0;
    float level1 = 0.0f, level2 = 0.0f;
    while (duration.keepGoing(round))
    {
        ++round;
        switch (round % 8)
        {
        case 0:
            rig.set(synthesizerBlock, SynthesizerModuleConfig::econMode, round % 16 == 0 ? 1.0f : 0.0f);
            break;
        case 1:
            rig.synth().setCurrentPlaybackSampleRate(round % 48 == 1 ? 88200.0 : 96000.0);
            break;
        case 2:
            rig.synth().fadeOut();
            break;
        case 3:
            rig.set(synthesizerBlock, SynthesizerModuleConfig::masterVolume,
                    0.5f + 0.01f * static_cast<float>(round % 50));
            break;
        case 4:
            rig.on(filterBypass, round % 32 < 16 ? 1 : 0);
            break;
        case 5:
            rig.set(ModuleId::singleFilter, SingleFilterConfig::freq, 500.0f + static_cast<float>(round % 4000));
            break;
        case 6:
            rig.synth().getArpeggiator().stopAllPlayingNotes(0); // a preset load's bracket
            rig.synth().getArpeggiator().startAllPlayingNotes(0);
            break;
        default:
            rig.synth().setAudioEngineEcoMode(round % 24 < 12 ? 1 : 0);
            break;
        }
        rig.synth().getMainOutputLevel(level1, level2);
        rig.synth().getOutputBusValue(33 + round % 320, 0);
        rig.synth().getOutputBusValue(round % 33, 1 + round % 2);
        // A player's changes come far slower than render calls: one round per call at most keeps
        // the arpeggiator's request queue from filling.
        const long seen = calls.load();
        while (calls.load() == seen && duration.beforeLimit())
            std::this_thread::yield();
    }
    stop.store(true);
    renderer.join();

    EXPECT_GE(round, duration.requiredRounds());
    EXPECT_TRUE(finite.load());
    EXPECT_TRUE(std::isfinite(level1) && std::isfinite(level2));
    EXPECT_EQ(rig.synth().getRenderEpoch().getNumOverlappingBlocks(), 0u);
}
