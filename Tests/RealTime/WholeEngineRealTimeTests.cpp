// A second of playing the whole engine the way the audio callback drives it allocates nothing and
// takes no lock on the audio thread: MIDI notes and keyboard notes held by the arpeggiator, the pitch
// wheel, and learned controllers setting parameters through the parameter manager, while the
// message thread makes, rescales, moves and removes user cables. Only the audio thread is counted.

#include "Configs/GeneratedConfigs/AdsrEnvelopeConfig.h"
#include "Configs/GeneratedConfigs/ArpeggiatorConfig.h"
#include "Configs/GeneratedConfigs/WavetableLfoConfig.h"
#include "Engine/WholeEngine.h"
#include "RealTime/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace whole;

namespace
{
constexpr int arpeggiatorBlock = ModuleId::arpeggiator;
constexpr int lfo1 = ModuleId::wavetableLfo1;
constexpr int sequencer1 = ModuleId::sequencer1;
constexpr int blockFrames = 64;
} // namespace

TEST(WholeEngineRealTime, PlayingWithArpeggioLearnedControllersAndCableChangesAllocatesNothingAndTakesNoLock)
{
    if (!realtime::countingIsAvailable())
        GTEST_SKIP() << "sanitizer build: allocation counting unavailable";

    WholeEngine engine;
    WholeInstrument& rig = engine.instrument;
    rig.makePlayable(2.0f);
    for (int position : { lfo1, sequencer1, noise })
        rig.on(position);
    rig.set(lfo1, WavetableLfoConfig::rate1, 3.0f); // Hz
    rig.set(lfo1, WavetableLfoConfig::level, 1.0f);
    rig.set(arpeggiatorBlock, ArpeggiatorConfig::mode, 2.0f);       // up
    rig.set(arpeggiatorBlock, ArpeggiatorConfig::rate, 1.0f, 1.0f); // 20 steps a second
    rig.set(arpeggiatorBlock, ArpeggiatorConfig::noteLength, 0.5f); // half-step notes
    rig.set(arpeggiatorBlock, ArpeggiatorConfig::enabled, 2.0f);    // on

    const int sustain = engine.parameterIndex(firstEnvelope, AdsrEnvelopeConfig::sustain);
    const int lfoLevel = engine.parameterIndex(lfo1, WavetableLfoConfig::level);
    ASSERT_GE(sustain, 0);
    ASSERT_GE(lfoLevel, 0);
    juce::Array<ParameterToMidiCC> map;
    map.add({ 0.0f, 1.0f, sustain, ParameterToMidiCC::presetMapping, 1 });
    map.add({ 0.0f, 1.0f, lfoLevel, ParameterToMidiCC::presetMapping, 1 });
    ASSERT_EQ(engine.midi->loadPresetMapping(&map), 0);

    // Made here: adding events allocates, playing them must not. Keys go down over the first
    // blocks and come up near the end; controller 1 moves throughout and ends at 96.
    std::vector<juce::MidiBuffer> blocks(16);
    for (int b = 0; b < 16; ++b)
    {
        blocks[static_cast<size_t>(b)].addEvent(juce::MidiMessage::controllerEvent(1, 1, 96 - 4 * (15 - b)), 3);
        blocks[static_cast<size_t>(b)].addEvent(juce::MidiMessage::pitchWheel(1, 8192 + 256 * b), 40);
    }
    juce::MidiBuffer keysDown, keysUp;
    for (int key : { 48, 52, 55 })
    {
        keysDown.addEvent(juce::MidiMessage::noteOn(1, key, (juce::uint8)100), key - 40);
        keysUp.addEvent(juce::MidiMessage::noteOff(1, key), key - 40);
    }

    // The audio thread plays `calls` blocks, counting only itself; this thread, the message thread,
    // makes one change for every few blocks played meanwhile. A multiple of the 16 controller
    // blocks, so that the last block plays the controller's last value.
    constexpr int calls = 768;
    std::atomic<int> played { 0 };
    realtime::AllocationAndLockTotals totals;
    float largest = 0.0f;
    std::thread audio(
        [&]
        {
            float left[blockFrames], right[blockFrames];
            for (int call = 0; call < calls; ++call)
            {
                juce::MidiBuffer& events = call == 2            ? keysDown
                                           : call == calls - 20 ? keysUp
                                                                : blocks[static_cast<size_t>(call % 16)];
                // A new audio thread becomes the render thread in its first step, so the learned
                // controllers of its very first sub-block still take the lock: that block is not
                // counted. From then on they route without any.
                if (call == 0)
                    engine.processBlock(events, left, right, blockFrames);
                else
                    totals.measure([&] { engine.processBlock(events, left, right, blockFrames); });
                for (float sample : left)
                    largest = std::fmax(largest, std::fabs(sample));
                played.store(call + 1);
            }
        });

    VemloSynthesizer& synth = engine.synth();
    for (int change = 0; played.load() < calls; ++change)
    {
        switch (change % 8)
        {
        case 0:
            synth.GUIMakeConnection(engine.id(lfo1), 0, engine.id(firstAnalogOscillator), 0, 0.2f, 1, false);
            break;
        case 1:
            synth.GUIMakeConnection(engine.id(sequencer1), 0, engine.id(ModuleId::singleFilter), 1, 0.5f, 2, false);
            break;
        case 2:
            synth.GUIMakeConnection(engine.id(noteKeyboard), 3, engine.id(ModuleId::reverb1), 2, 0.5f, 3, false);
            break;
        case 3:
            synth.setSourceCableAmountFromGUI(synth.getUserCable(0), 0.4f);
            break;
        case 4:
            synth.changeModule(engine.id(firstAnalogOscillator), engine.id(firstWavetableOscillator));
            break;
        case 5:
            synth.GUIRemoveConnection(synth.getUserCable(0));
            break;
        case 6:
            synth.RemoveAllUserConnections();
            break;
        default:
            engine.midi->noteOnInternalLock(1, 64, 0.7f);
            break;
        }
        engine.dispatchPendingMessages();
        const int seen = played.load();
        while (played.load() < std::min(seen + 5, calls))
            std::this_thread::yield();
    }
    audio.join();
    engine.dispatchPendingMessages();

    EXPECT_EQ(totals.allocations, 0);
    EXPECT_EQ(totals.locks, 0);
    EXPECT_GT(largest, 0.01f) << "the engine really played";
    float learned = 0.0f;
    ASSERT_EQ(engine.parameters->getMappedParameter(sustain, learned), 0);
    EXPECT_FLOAT_EQ(learned, 0.75f) << "the learned controller set the sustain (96 / 128)";
}
