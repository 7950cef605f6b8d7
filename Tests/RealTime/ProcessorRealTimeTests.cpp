// The audio processor's block processing allocates nothing and takes no lock on the audio thread:
// device blocks of odd lengths cut into sub-blocks, MIDI notes, a learned controller changing a
// parameter through the processor (-20108), while the message thread plays the computer keyboard's
// notes and applies values from OSC. Only the audio thread is counted.

#include "Engine/ScopedSupportHome.h"
#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "RealTime/AllocationCounter.h"
#include "Standalone/Vemlo_AudioProcessor.h"
#include "Synthesizer/MidiMessageProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

TEST(ProcessorRealTime, ProcessBlockAllocatesNothingAndTakesNoLock)
{
    if (!realtime::countingIsAvailable())
        GTEST_SKIP() << "sanitizer build: allocation counting unavailable";

    ScopedSupportHome home;
    std::unique_ptr<VemloAudioProcessor> processor(static_cast<VemloAudioProcessor*>(createPluginFilter()));
    processor->prepareToPlay(48000.0, 512);
    juce::Array<ParameterToMidiCC> map;
    map.add({ 0.0f, 1.0f, 4, ParameterToMidiCC::presetMapping, 1 });
    ASSERT_EQ(processor->getMidiMessageProcessor()->loadPresetMapping(&map), 0);

    // Made here: adding events allocates, playing them must not.
    constexpr int blockFrames = 100; // three sub-blocks and a remainder
    std::vector<juce::MidiBuffer> blocks(8);
    for (int b = 0; b < 8; ++b)
    {
        blocks[static_cast<size_t>(b)].addEvent(juce::MidiMessage::noteOn(1, 48 + b, 0.8f), 7 * b);
        blocks[static_cast<size_t>(b)].addEvent(juce::MidiMessage::controllerEvent(1, 1, 16 * b), 33 + b);
        blocks[static_cast<size_t>(b)].addEvent(juce::MidiMessage::noteOff(1, 48 + (b + 4) % 8), 97);
    }
    juce::AudioBuffer<float> stereo(2, blockFrames), mono(1, blockFrames);

    constexpr int calls = 600;
    std::atomic<int> played { 0 };
    realtime::AllocationAndLockTotals totals;
    std::thread audio(
        [&]
        {
            for (int call = 0; call < calls; ++call)
            {
                juce::AudioBuffer<float>& buffer = call % 5 == 4 ? mono : stereo;
                totals.measure([&] { processor->processBlock(buffer, blocks[static_cast<size_t>(call % 8)]); });
                played.store(call + 1);
            }
        });

    for (int change = 0; played.load() < calls; ++change)
    {
        if (change % 2 == 0)
            processor->getMidiMessageProcessor()->noteOnInternalLock(1, 60 + change % 12, 1.0f);
        else
            processor->getMidiMessageProcessor()->noteOffInternalLock(1, 60 + (change - 1) % 12);
        QorlMessage fromOsc;
        fromOsc.messageCode = QorlMessageCode::oscParameterValue;
        fromOsc.intValue1 = 3;
        fromOsc.floatValue1 = static_cast<float>(change % 10) / 10.0f;
        processor->handleQorlMessage(&fromOsc);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    }
    audio.join();

    EXPECT_EQ(totals.allocations, 0);
    EXPECT_EQ(totals.locks, 0);
    EXPECT_FLOAT_EQ(processor->getParameter(4), 0.875f) << "the learned controller set the decay (112 / 128)";
}
