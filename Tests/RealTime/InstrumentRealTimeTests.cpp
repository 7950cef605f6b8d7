// The render path of the whole instrument allocates nothing and takes no lock: notes arriving as
// bus messages, every kind of slot module sounding in many voices, the pitch wheel, releases,
// fadeOut, and the economy-mode and sample-rate changes that the render carries out between steps.
// Control calls that take the synthesizer's lock (parameters, switches) are made between the
// measured parts, as the message thread makes them.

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
    rig.set(synthesizerBlock, 0, 32.0f);
    // A module of every slot: both oscillator kinds, noise, feedback, both insert slots, the
    // filter, envelopes, LFO, sequencer, and three master effects.
    const int onPositions[] = { 8, 12, 38, 17, 25, 33, 3, 42, 47, noise, 56, 69, 77 };
    const int offPositions[] = { insert8Bypass,  filterBypass,   insert9Bypass,
                                 master17Bypass, master18Bypass, master19Bypass };
    for (int position : onPositions)
        rig.on(position);
    for (int position : offPositions)
        rig.on(position, 0);
    rig.set(25, 0, 2000.0f); // filter cutoff Hz
    rig.set(12, 0, 3.0f);    // analog oscillator 2: pulse
    rig.set(12, 1, 1.0f);
    rig.set(12, 2, 1.0f);
    rig.set(12, 4, 0.3f);
    rig.set(42, 0, 3.0f); // LFO rate Hz
    rig.set(56, 0, 0.5f); // reverb mix
    rig.set(69, 0, 0.5f); // chorus mix
    rig.set(77, 0, 0.5f); // ping-pong mix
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

    rig.set(synthesizerBlock, 10, 1.0f); // economy mode, carried out by the next step
    totals.measure([&] { largest = std::fmax(largest, renderCalls(rig.synth(), 300)); });
    rig.set(synthesizerBlock, 10, 0.0f);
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
