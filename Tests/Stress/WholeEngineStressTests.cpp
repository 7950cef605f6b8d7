// The whole engine renders on one thread, the way the audio callback drives it (MIDI events with
// learned controllers, then the render, in sub-blocks), while the message thread changes it the
// way the editor and preset loads do: user cables made (also across layers, also refused ones),
// rescaled and removed, module switches, a slot changing its oscillator, parameters by index
// (also out of range and not finite), controller maps and keyboard notes. Built with
// ThreadSanitizer in CI, where any unsynchronised access is a failure; bounded in time, never
// synchronised by sleeps.

#include "Configs/GeneratedConfigs/SingleFilterConfig.h"
#include "Configs/GeneratedConfigs/SynthesizerModuleConfig.h"
#include "Configs/GeneratedConfigs/WavetableLfoConfig.h"
#include "Engine/WholeEngine.h"
#include "Synthesizer/Arpeggiator.h"

#include "Support/StressDuration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <iterator>
#include <limits>
#include <thread>
#include <vector>

using namespace whole;

namespace
{
struct Pin
{
    int uniqueId;
    int pin;
};

// Sources of every layer, some of which no layer but their own can reach, and pins past the end.
const Pin sources[] = { { noteKeyboard, 0 },
                        { noteKeyboard, 1 },
                        { noteKeyboard, 2 },
                        { ModuleId::adsrEnvelope2, 0 },
                        { ModuleId::wavetableOscillator2, 0 },
                        { ModuleId::analogOscillator2, 1 },
                        { ModuleId::wavetableLfo1, 0 },
                        { ModuleId::wavetableLfo2, 1 },
                        { ModuleId::sequencer1, 0 },
                        { noise, 0 },
                        { ModuleId::reverb1, 0 },
                        { modulationKeyboard, 3 },
                        { ModuleId::wavetableLfo1, 7 } };
// Inputs of every layer: oscillator pitch, filter, amplifier, LFO rate, reverb, and a parameter block.
const Pin destinations[] = { { ModuleId::wavetableOscillator2, 0 },
                             { ModuleId::analogOscillator2, 0 },
                             { ModuleId::analogOscillator2, 1 },
                             { ModuleId::singleFilter, 1 },
                             { amplifier, 2 },
                             { ModuleId::wavetableLfo1, 1 },
                             { ModuleId::sequencer1, 0 },
                             { ModuleId::reverb1, 2 },
                             { ModuleId::chorus2, 1 },
                             { synthesizerBlock, 0 },
                             { ModuleId::analogOscillator2, 9 } };
// Positions switched on and off: oscillators, envelope, LFO, sequencer, noise, insert, filter,
// master effects.
const int switchable[] = { ModuleId::adsrEnvelope2,
                           ModuleId::wavetableOscillator2,
                           ModuleId::analogOscillator2,
                           ModuleId::fuzzDistortion1,
                           ModuleId::singleFilter,
                           ModuleId::wavetableLfo1,
                           ModuleId::wavetableLfo2,
                           ModuleId::sequencer1,
                           noise,
                           ModuleId::reverb1,
                           ModuleId::chorus2,
                           ModuleId::pingPongEcho3 };

constexpr float hostileValues[] = { 0.0f,
                                    0.3f,
                                    1.0f,
                                    1.7f,
                                    -0.4f,
                                    std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::infinity(),
                                    -std::numeric_limits<float>::infinity() };
} // namespace

TEST(WholeEngineStress, CablesSwitchesSlotsParametersMapsAndNotesChangeWhileTheEngineRenders)
{
    WholeEngine engine;
    engine.instrument.makePlayable(2.0f);
    for (int position : { ModuleId::wavetableOscillator2, ModuleId::wavetableLfo1, ModuleId::sequencer1, noise })
        engine.instrument.on(position);
    engine.instrument.set(ModuleId::wavetableLfo1, WavetableLfoConfig::rate1, 3.0f); // LFO 1 rate Hz
    engine.instrument.set(ModuleId::wavetableLfo1, WavetableLfoConfig::level, 1.0f); // LFO 1 level

    // Controllers 1 and 2 move the parameters of whichever map is loaded.
    juce::Array<ParameterToMidiCC> mapA, mapB;
    mapA.add({ 0.0f, 1.0f, 5, ParameterToMidiCC::presetMapping, 1 });
    mapA.add({ 0.2f, 0.8f, 120, ParameterToMidiCC::presetMapping, 1 });
    mapB.add({ 0.0f, 1.0f, engine.parameterIndex(ModuleId::singleFilter, SingleFilterConfig::freq),
               ParameterToMidiCC::presetMapping, 2 });
    mapB.add({ 1.0f, 0.0f, 599, ParameterToMidiCC::presetMapping, 1 });
    // The synthesizer-level block's side effects on the audio thread: detune, tune, voice count.
    for (int parameter : { 3, 8, 0 })
        mapB.add(
            { 0.0f, 1.0f, engine.parameterIndex(synthesizerBlock, parameter), ParameterToMidiCC::presetMapping, 2 });
    engine.midi->loadPresetMapping(&mapA);

    // The audio thread's MIDI, made here: making events allocates, playing them must not.
    std::vector<juce::MidiBuffer> blocks(16);
    for (int b = 0; b < 16; ++b)
    {
        blocks[b].addEvent(juce::MidiMessage::controllerEvent(1, 1 + b % 2, 8 * b), 0);
        blocks[b].addEvent(juce::MidiMessage::pitchWheel(1, 1024 * b), 20);
        if (b % 4 == 0)
            blocks[b].addEvent(juce::MidiMessage::noteOn(1, 60 + b, (juce::uint8)100), 40);
        if (b % 4 == 2)
            blocks[b].addEvent(juce::MidiMessage::noteOff(1, 58 + b), 40);
    }

    std::atomic<bool> stop { false };
    std::atomic<long> calls { 0 };
    std::atomic<bool> finite { true };
    std::thread renderer(
        [&]
        {
            std::vector<float> left(100), right(100);
            long call = 0;
            while (!stop.load())
            {
                const int frames = 1 + static_cast<int>((call * 37) % 100);
                engine.processBlock(blocks[static_cast<size_t>(call % 16)], left.data(), right.data(), frames);
                for (int i = 0; i < frames; ++i)
                    if (!std::isfinite(left[static_cast<size_t>(i)]) || !std::isfinite(right[static_cast<size_t>(i)]))
                        finite.store(false);
                calls.store(++call);
            }
        });
    VemloSynthesizer& synth = engine.synth();
    const StressDuration duration(201);
    int round = 0, made = 0, refused = 0;
    bool analogSelected = false;
    while (duration.keepGoing(round))
    {
        ++round;
        switch (round % 9)
        {
        case 0:
        {
            const Pin& from = sources[static_cast<size_t>(round / 9) % std::size(sources)];
            const Pin& to = destinations[static_cast<size_t>(round / 7) % std::size(destinations)];
            const int status = synth.GUIMakeConnection(engine.id(from.uniqueId), from.pin, engine.id(to.uniqueId),
                                                       to.pin, 0.1f * static_cast<float>(round % 11), round % 5, false);
            ++(status == 0 ? made : refused);
            if (synth.getNumUserCables() > 12)
                synth.GUIRemoveConnection(synth.getUserCable(0));
            break;
        }
        case 1:
            if (synth.getNumUserCables() > 0)
                synth.setSourceCableAmountFromGUI(synth.getUserCable(round % synth.getNumUserCables()),
                                                  hostileValues[round % std::size(hostileValues)]);
            break;
        case 2:
            if (round % 90 == 2)
                synth.RemoveAllUserConnections();
            else if (synth.getNumUserCables() > 0)
                synth.GUIRemoveConnection(synth.getUserCable(round % synth.getNumUserCables()));
            break;
        case 3:
            engine.instrument.on(switchable[static_cast<size_t>(round / 9) % std::size(switchable)], round % 2);
            break;
        case 4:
        {
            // Oscillator slot 2 shows its other alternative, as the preset manager changes it.
            const int from = analogSelected ? 12 : 8, to = analogSelected ? 8 : 12;
            synth.changeModule(engine.id(from), engine.id(to));
            engine.instrument.on(from, 0);
            engine.instrument.on(to, 1);
            analogSelected = !analogSelected;
            break;
        }
        case 5:
            engine.parameters->setParameter(round % 610 - 5, hostileValues[(round / 9) % std::size(hostileValues)]);
            break;
        case 6:
            engine.midi->loadPresetMapping(round % 18 == 6 ? &mapB : &mapA);
            break;
        case 7:
            if (round % 36 < 18)
                engine.midi->noteOnInternalLock(1, 48 + round % 24, 0.8f);
            else
                engine.midi->noteOffInternalLock(1, 48 + (round - 18) % 24);
            break;
        default:
            engine.dispatchPendingMessages();
            if (round % 90 == 8)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(1); // the queued -20112 reports
            break;
        }
        // A player's changes come far slower than render calls: one round per call at most keeps
        // the hand-over queues from filling.
        const long seen = calls.load();
        while (calls.load() == seen && duration.beforeLimit())
            std::this_thread::yield();
    }
    stop.store(true);
    renderer.join();
    engine.dispatchPendingMessages();

    EXPECT_GE(round, duration.requiredRounds());
    EXPECT_GT(made, 0);
    EXPECT_GT(refused, 0);
    EXPECT_TRUE(finite.load());
    EXPECT_EQ(synth.getArpeggiator().getNumRefusedRequests(), 0u);
    EXPECT_EQ(engine.midi->getNumDroppedKeyboardNotes(), 0u);
    EXPECT_EQ(synth.getRenderEpoch().getNumOverlappingBlocks(), 0u);
}
