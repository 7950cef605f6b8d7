// Parameter changes from the message thread while the audio thread plays keys through the bus:
// voice-count and unison changes, the arpeggiator switched, re-moded and held, preset-load stops
// and restarts, detune and tune, module switches, and the editor's getters, while the audio thread
// plays notes, steps the arpeggiator and the voices and follows the tempo. Built with
// ThreadSanitizer in CI, where any unsynchronised access is a failure; bounded in time, never
// synchronised by sleeps.

#include "Configs/GeneratedConfigs/ArpeggiatorConfig.h"
#include "Configs/GeneratedConfigs/SynthesizerModuleConfig.h"
#include "Engine/TestInstrument.h"
#include "Messaging/Qorl_Message.h"

#include "Support/StressDuration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace instrument;
using Block = SynthesizerModuleConfig;

TEST(SynthesizerCoreStress, NotesAndParameterChangesArriveWhileTheSynthesizerPlays)
{
    TestInstrument rig(4);
    rig.synth.setIgnoreHostSync(true);
    rig.set(arpeggiatorBlock, ArpeggiatorConfig::rate, 1.0f, 1.0f); // 20 steps a second
    rig.set(arpeggiatorBlock, ArpeggiatorConfig::noteLength, 0.5f);

    std::atomic<bool> stop { false };
    std::atomic<long> steps { 0 };
    std::thread audio([&] {
        for (long step = 0; !stop.load(); ++step)
        {
            {
                // Keys as the MIDI dispatch delivers them, inside the sub-block's scope.
                const QorlSynthesizer::AudioBlockScope block(rig.synth);
                QorlMessage key;
                key.messageCode = step % 3 == 0 ? -20107 : -20106;
                key.intValue1 = 1;
                key.intValue2 = 48 + static_cast<int>(step % 24);
                key.floatValue1 = 0.6f;
                rig.synth.handleQorlMessage(&key);
                if (step % 50 == 0)
                    rig.synth.pitchWheelHasMoved(0, static_cast<int>(step % 16384));
                rig.synth.upDateBpmIfNeeded();
            }
            rig.step();
            steps.fetch_add(1);
        }
    });

    const StressDuration duration(1000);
    int round = 0;
    float level1 = 0.0f, level2 = 0.0f;
    while (duration.keepGoing(round))
    {
        ++round;
        switch (round % 8)
        {
            case 0: rig.set(synthesizerBlock, Block::voicePolyphony, round % 16 == 0 ? 1.0f : 4.0f); break; // mono or poly
            case 1: rig.set(synthesizerBlock, Block::numUnisonVoices, static_cast<float>(1 + round % 3)); break;
            case 2: rig.set(arpeggiatorBlock, ArpeggiatorConfig::enabled, round % 32 < 16 ? 2.0f : 0.0f); break;
            case 3: rig.set(arpeggiatorBlock, ArpeggiatorConfig::mode, round % 24 < 12 ? 2.0f : 6.0f); break;
            case 4: rig.set(arpeggiatorBlock, ArpeggiatorConfig::hold, round % 40 < 20 ? 1.0f : 0.0f); break;
            case 5:
                rig.synth.getArpeggiator().stopAllPlayingNotes(0);
                rig.synth.getArpeggiator().startAllPlayingNotes(0);
                break;
            case 6:
                rig.set(synthesizerBlock, Block::globalDetune, 0.3f, 0.3f);
                rig.set(synthesizerBlock, Block::masterTune, 1.0f + 0.001f * static_cast<float>(round % 10));
                rig.set(synthesizerBlock, Block::presetBpm, 90.0f + static_cast<float>(round % 60));
                break;
            default: rig.synth.setUpVoiceSlots(); break;
        }
        if (round % 64 == 0)
            rig.synth.setModuleOnOff(rig.id(noteEnvelope), round % 128 == 0 ? 0 : 1);
        rig.synth.getOutputBusValue(33 + round % 320, 0);
        rig.synth.getNumberOfVoice();
        rig.synth.getMainOutputLevel(level1, level2);
        // A player's requests come far slower than render steps; at most one round of eight per
        // step keeps the request queue from filling when this thread outruns the renderer.
        if (round % 8 == 0)
        {
            const long seen = steps.load();
            while (steps.load() == seen && duration.beforeLimit())
                std::this_thread::yield();
        }
    }
    stop = true;
    audio.join();

    EXPECT_GT(steps.load(), 100) << "the audio thread kept running";
    EXPECT_GE(round, duration.requiredRounds());
    EXPECT_EQ(rig.synth.getArpeggiator().getNumRefusedRequests(), 0u) << "the audio thread kept up with the requests";
    EXPECT_EQ(rig.synth.getRenderEpoch().getNumOverlappingBlocks(), 0u);
}
