// The note path of the synthesizer on the audio thread allocates nothing and takes no lock: notes
// and the pitch wheel as the MIDI dispatch delivers them, the arpeggiator stepping, stealing,
// unison and mono play, a stop and restart asked for by the message thread, render steps of the
// voices. Parameter changes through the audio thread's entry (learned controllers) allocate
// nothing and take no lock either.

#include "Engine/TestInstrument.h"
#include "Messaging/Qorl_Message.h"
#include "RealTime/AllocationCounter.h"

#include <gtest/gtest.h>


using namespace instrument;

namespace
{
void note(TestInstrument& rig, int code, int key)
{
    QorlMessage m;
    m.messageCode = code;
    m.intValue1 = 1;
    m.intValue2 = key;
    m.floatValue1 = 0.7f;
    rig.synth.handleQorlMessage(&m);
}
} // namespace

TEST(SynthesizerCoreRealTime, NotesArpeggiatorAndRenderStepsAllocateNothingAndTakeNoLock)
{
    if (!realtime::countingIsAvailable())
        GTEST_SKIP() << "sanitizer build: allocation counting unavailable";

    TestInstrument rig(4);
    rig.set(arpeggiatorBlock, 9, 2.0f);       // up
    rig.set(arpeggiatorBlock, 1, 1.0f, 1.0f); // 20 steps a second
    rig.set(arpeggiatorBlock, 4, 0.99f);      // each note lasts until the next
    rig.set(arpeggiatorBlock, 5, 1.0f);       // one octave up
    rig.step();

    std::vector<int> playing, arpeggio;
    realtime::AllocationAndLockTotals totals;

    totals.measure([&] {
        for (int key = 40; key < 50; ++key) // more keys than voices: stealing
            note(rig, -20106, key);
        rig.step(10);
    });
    playing = rig.currentNotes();
    totals.measure([&] {
        rig.synth.pitchWheelHasMoved(0, 12000);
        for (int key = 40; key < 50; ++key)
            note(rig, -20107, key);
        rig.step(10);
    });

    rig.set(synthesizerBlock, 2, 3.0f); // unison 3, set between the measured parts
    totals.measure([&] {
        note(rig, -20106, 60);
        rig.step(5);
        note(rig, -20107, 60);
        rig.step(5);
    });

    rig.set(arpeggiatorBlock, 8, 2.0f); // the arpeggiator on
    totals.measure([&] {
        note(rig, -20106, 60);
        note(rig, -20106, 64);
        note(rig, -20106, 67);
        rig.step(400); // about 6 steps at 69 blocks a step
    });
    arpeggio = rig.currentNotes();
    rig.synth.getArpeggiator().stopAllPlayingNotes(0); // a preset load on the message thread
    rig.synth.getArpeggiator().startAllPlayingNotes(0);
    totals.measure([&] {
        rig.step(); // carries out the stop and restart
        note(rig, -20106, 72);
        rig.step(200);
    });

    rig.set(arpeggiatorBlock, 8, 0.0f);
    rig.set(synthesizerBlock, 0, 1.0f); // mono
    totals.measure([&] {
        rig.step();
        note(rig, -20106, 48);
        note(rig, -20106, 52);
        rig.step(3);
        note(rig, -20107, 52);
        note(rig, -20107, 48);
        rig.step(20);
    });

    EXPECT_EQ(totals.allocations, 0);
    EXPECT_EQ(totals.locks, 0);
    // The path really ran: the last four keys hold the four voices, and the arpeggio sounded.
    EXPECT_EQ(playing, (std::vector<int> { 48, 49, 46, 47 }));
    EXPECT_NE(arpeggio, (std::vector<int> { -1, -1, -1, -1 }));

    // Learned controllers: the audio thread's entry, inside the sub-block's scope.
    int parameterAllocations = 0, parameterLocks = 0;
    {
        const realtime::ScopedAllocationAndLockCounter counter;
        const QorlSynthesizer::AudioBlockScope block(rig.synth);
        auto learned = [&rig](int uniqueId, int parameter, float mapped, float normalised = 0.0f)
        { rig.synth.setParameterFromAudioThread(uniqueId, parameter, normalised, mapped, layerOf(uniqueId)); };
        learned(synthesizerBlock, 0, 4.0f); // a voice-count change stops and restarts the arpeggiator
        learned(synthesizerBlock, 3, 0.5f, 0.5f);
        learned(synthesizerBlock, 8, 1.01f);
        learned(synthesizerBlock, 10, 1.0f); // economy mode, asked of the next step
        learned(arpeggiatorBlock, 8, 2.0f);
        parameterAllocations = counter.allocations();
        parameterLocks = counter.locks();
    }
    EXPECT_EQ(parameterAllocations, 0);
    EXPECT_EQ(parameterLocks, 0);
    EXPECT_EQ(rig.synth.getRenderEpoch().getNumOverlappingBlocks(), 0u);
}
