// Playing the whole engine the way the audio callback drives it allocates nothing and takes no lock
// on the audio thread, from the very first block of a new audio thread on: MIDI notes and keyboard
// notes held by the arpeggiator, the pitch wheel, and learned controllers setting parameters
// through the parameter manager, with listeners registered for the arpeggiator's notices and the
// MIDI processor's asynchronous messages, while the message thread makes, rescales, moves and
// removes user cables. Every block is counted; only the audio thread is.

#include "Configs/GeneratedConfigs/AdsrEnvelopeConfig.h"
#include "Configs/GeneratedConfigs/ArpeggiatorConfig.h"
#include "Configs/GeneratedConfigs/WavetableLfoConfig.h"
#include "Engine/WholeEngine.h"
#include "RealTime/AllocationCounter.h"
#include "Synthesizer/Arpeggiator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

struct CountingListener : QorlMessageListener
{
    int handleQorlMessage(const QorlMessage*) override
    {
        count.fetch_add(1);
        return 0;
    }
    std::atomic<int> count { 0 };
};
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

    // The on-screen keyboard's kind of listener: the audio thread queues what they are told.
    CountingListener arpeggioNotices, midiNotices;
    engine.synth().getArpeggiator().addQorlASyncListener(&arpeggioNotices);
    engine.midi->addQorlASyncListener(&midiNotices);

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

    // Two audio threads one after the other, as two device starts make them, each counted from its
    // first block; this thread, the message thread, makes one change for every few blocks played
    // meanwhile. A multiple of the 16 controller blocks, so that the last block plays the
    // controller's last value.
    constexpr int calls = 768;
    constexpr int secondDeviceStart = 384;
    std::atomic<int> played { 0 };
    realtime::AllocationAndLockTotals totals;
    float largest = 0.0f;
    auto play = [&](int first, int last)
    {
        float left[blockFrames], right[blockFrames];
        for (int call = first; call < last; ++call)
        {
            juce::MidiBuffer& events = call == 2            ? keysDown
                                       : call == calls - 20 ? keysUp
                                                            : blocks[static_cast<size_t>(call % 16)];
            totals.measure([&] { engine.processBlock(events, left, right, blockFrames); });
            for (float sample : left)
                largest = std::fmax(largest, std::fabs(sample));
            played.store(call + 1);
        }
    };
    std::thread audio(
        [&]
        {
            std::thread(play, 0, secondDeviceStart).join();
            std::thread(play, secondDeviceStart, calls).join();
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
    EXPECT_GT(arpeggioNotices.count.load(), 0) << "the notices were queued and delivered";
    EXPECT_GT(midiNotices.count.load(), 0);
    std::uint64_t overlaps = synth.getRenderEpoch().getNumOverlappingBlocks();
    for (const auto* voices : { &synth.getNoteVoices(), &synth.getModulationVoices(), &synth.getEffectVoices() })
        for (int v = 0; v < voices->size(); ++v)
            overlaps += (*voices)[v]->getRenderEpoch()->getNumOverlappingBlocks();
    EXPECT_EQ(overlaps, 0u) << "every epoch had one block at a time";
    engine.synth().getArpeggiator().removeQorlASyncListener(&arpeggioNotices);
    engine.midi->removeQorlASyncListener(&midiNotices);
    float learned = 0.0f;
    ASSERT_EQ(engine.parameters->getMappedParameter(sustain, learned), 0);
    EXPECT_FLOAT_EQ(learned, 0.75f) << "the learned controller set the sustain (96 / 128)";
}
