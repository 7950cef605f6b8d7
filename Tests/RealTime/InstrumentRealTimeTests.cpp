// The render path of the whole instrument allocates nothing and takes no lock: notes arriving as
// bus messages, every kind of slot module sounding in many voices, the pitch wheel, releases,
// fadeOut, and the economy-mode and sample-rate changes that the render carries out between steps.
// Control calls that take the synthesizer's lock (parameters, switches) are made between the
// measured parts, as the message thread makes them.

#include "Configs/GeneratedConfigs/AnalogOscillatorConfig.h"
#include "Configs/GeneratedConfigs/ChorusConfig.h"
#include "Configs/GeneratedConfigs/PingPongEchoConfig.h"
#include "Configs/GeneratedConfigs/ReverbConfig.h"
#include "Configs/GeneratedConfigs/SingleFilterConfig.h"
#include "Configs/GeneratedConfigs/SynthesizerModuleConfig.h"
#include "Configs/GeneratedConfigs/WavetableLfoConfig.h"
#include "Engine/WholeInstrument.h"
#include "RealTime/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace whole;

namespace
{
/** Renders `calls` calls of 32 frames into fixed buffers; returns the largest magnitude seen. */
float renderCalls(VemloSynthesizer& synth, int calls)
{
    static float left[32], right[32];
    float* outputs[2] = { left, right };
    float largest = 0.0f;
    for (int call = 0; call < calls; ++call)
    {
        synth.renderNextBlock(outputs, 32);
        for (float sample : left)
            largest = std::fmax(largest, std::fabs(sample));
    }
    return largest;
}
} // namespace

TEST(InstrumentRealTime, RenderingTheWholeInstrumentAllocatesNothingAndTakesNoLock)
{
    if (!realtime::countingIsAvailable())
        GTEST_SKIP() << "sanitizer build: allocation counting unavailable";

    WholeInstrument rig;
    rig.makePlayable(2.0f);
    rig.set(synthesizerBlock, SynthesizerModuleConfig::voicePolyphony, 32.0f);
    // A module of every slot: both oscillator kinds, noise, feedback, both insert slots, the
    // filter, envelopes, LFO, sequencer, and three master effects.
    const int onPositions[] = { ModuleId::wavetableOscillator2,
                                ModuleId::analogOscillator2,
                                ModuleId::feedback,
                                ModuleId::fuzzDistortion1,
                                ModuleId::singleFilter,
                                ModuleId::phaserFilter2,
                                ModuleId::adsrEnvelope2,
                                ModuleId::wavetableLfo1,
                                ModuleId::sequencer1,
                                noise,
                                ModuleId::reverb1,
                                ModuleId::chorus2,
                                ModuleId::pingPongEcho3 };
    const int offPositions[] = { insert8Bypass,  filterBypass,   insert9Bypass,
                                 master17Bypass, master18Bypass, master19Bypass };
    for (int position : onPositions)
        rig.on(position);
    for (int position : offPositions)
        rig.on(position, 0);
    rig.set(ModuleId::singleFilter, SingleFilterConfig::freq, 2000.0f);           // Hz
    rig.set(ModuleId::analogOscillator2, AnalogOscillatorConfig::waveType, 3.0f); // pulse
    rig.set(ModuleId::analogOscillator2, AnalogOscillatorConfig::coarseTune, 1.0f);
    rig.set(ModuleId::analogOscillator2, AnalogOscillatorConfig::fineTune, 1.0f);
    rig.set(ModuleId::analogOscillator2, AnalogOscillatorConfig::pulseWidth, 0.3f);
    rig.set(ModuleId::wavetableLfo1, WavetableLfoConfig::rate1, 3.0f); // Hz
    rig.set(ModuleId::reverb1, ReverbConfig::inputMix, 0.5f);
    rig.set(ModuleId::chorus2, ChorusConfig::inputMix, 0.5f);
    rig.set(ModuleId::pingPongEcho3, PingPongEchoConfig::inputMix, 0.5f);
    renderCalls(rig.synth(), 4);

    float largest = 0.0f;
    realtime::AllocationAndLockTotals totals;

    totals.measure(
        [&]
        {
            for (int note = 48; note < 80; ++note)
                rig.noteOn(note, 0.8f);
            largest = std::fmax(largest, renderCalls(rig.synth(), 1500));
            rig.synth().pitchWheelHasMoved(0, 12000);
            for (int note = 48; note < 64; ++note)
                rig.noteOff(note);
            renderCalls(rig.synth(), 300);
            rig.synth().fadeOut();
            renderCalls(rig.synth(), 10);
        });

    rig.set(synthesizerBlock, SynthesizerModuleConfig::econMode, 1.0f); // economy mode, carried out by the next step
    totals.measure([&] { largest = std::fmax(largest, renderCalls(rig.synth(), 300)); });
    rig.set(synthesizerBlock, SynthesizerModuleConfig::econMode, 0.0f);
    rig.synth().setCurrentPlaybackSampleRate(88200.0);
    totals.measure(
        [&]
        {
            renderCalls(rig.synth(), 10); // cuts every note, new rates everywhere
            for (int note = 60; note < 64; ++note)
                rig.noteOn(note, 0.8f);
            renderCalls(rig.synth(), 300);
        });

    EXPECT_EQ(totals.allocations, 0);
    EXPECT_EQ(totals.locks, 0);
    EXPECT_GT(largest, 0.01f) << "the path really sounded";
    EXPECT_TRUE(std::isfinite(largest));
}
