// Note allocation on a small instrument: free voices first, then the oldest note stolen, unison,
// mono and legato play with its stack of held keys, the pitch wheel. Notes go straight to the
// synthesizer's note operations here, as the arpeggiator hands them on.

#include "Configs/GeneratedConfigs/SynthesizerModuleConfig.h"
#include "Engine/TestInstrument.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace instrument;

namespace
{
// Each test case builds its own TestInstrument, so note-on times, held keys and parameters never
// carry over. Block parameters are set first and a step runs before the first note, then notes go
// in through noteOn and noteOff. Which voice holds which note can be read at once, while keyboard,
// wheel and envelope outputs are read after a further step, because they are published when a
// block runs. A current note of -1 marks a voice without a note.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST(NoteAllocation, FreeVoicesFirstThenTheOldestNoteIsStolen)
{
    struct Case
    {
        const char* name;
        float polyphony;
        bool stealing;
        std::vector<int> notes;
        std::vector<int> expected; // current note of voices 0..3
    };
    // With polyphony 2.5, indices 0, 1 and 2 are below the limit and 3 is not, so the fourth note,
    // 65, takes voice 0 from 60. A comparison with NaN is false for every index, which leaves no
    // voice to free or to steal.
    const Case cases[] = {
        { "free voices in order", 4, true, { 60, 62, 64 }, { 60, 62, 64, -1 } },
        { "the fifth note takes the oldest", 4, true, { 60, 62, 64, 65, 67 }, { 67, 62, 64, 65 } },
        { "the sixth takes the next oldest", 4, true, { 60, 62, 64, 65, 67, 69 }, { 67, 69, 64, 65 } },
        { "without stealing the note is dropped", 4, false, { 60, 62, 64, 65, 67 }, { 60, 62, 64, 65 } },
        { "polyphony below the voices", 2, true, { 60, 62, 64 }, { 64, 62, -1, -1 } },
        { "voice i plays while i is below the polyphony", 2.5f, true, { 60, 62, 64, 65 }, { 65, 62, 64, -1 } },
        { "polyphony past the voices", 40, true, { 60, 62, 64, 65, 67 }, { 67, 62, 64, 65 } },
        { "polyphony 0", 0, true, { 60 }, { -1, -1, -1, -1 } },
        { "NaN polyphony admits no voice", notANumber, true, { 60 }, { -1, -1, -1, -1 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestInstrument rig(4);
        rig.set(synthesizerBlock, SynthesizerModuleConfig::voicePolyphony, c.polyphony);
        rig.step();
        rig.synth.setNoteStealingEnabled(c.stealing);
        // No note is released in between, so once the admitted voices are full only stealing can
        // make room.
        for (int note : c.notes)
            rig.synth.noteOn(1, note, 0.7f);
        EXPECT_EQ(rig.currentNotes(), c.expected);
    }
}

TEST(NoteAllocation, OnEqualNoteOnTimesTheLowerIndexIsStolen)
{
    struct Case
    {
        std::vector<int> times;
        int stolen;
    };
    // In { 5, 3, 3, 7 } the smallest time, 3, is shared by voices 1 and 2, and the lower index 1
    // is expected.
    for (const Case& c : { Case { { 5, 3, 3, 7 }, 1 }, Case { { 2, 2, 2, 2 }, 0 }, Case { { 9, 8, 7, 7 }, 2 } })
    {
        SCOPED_TRACE(c.stolen);
        TestInstrument rig(4);
        for (size_t v = 0; v < 4; ++v)
        {
            // Times are written directly because unison passes, for instance, get consecutive
            // times and would not produce a tie. The note 40 marks the voice as occupied, so the
            // search has no free voice to prefer.
            rig.noteVoices[v]->setCurrentNote(40);
            rig.noteVoices[v]->setVoiceNoteOnTime(c.times[v]);
        }
        EXPECT_EQ(rig.synth.findFreeVoice(rig.sound, true, 0), rig.noteVoices[static_cast<size_t>(c.stolen)]);
        // The same four occupied voices with stealing off: the search must report that it found
        // none.
        EXPECT_EQ(rig.synth.findFreeVoice(rig.sound, false, 0), nullptr);
    }
}

TEST(NoteAllocation, AStolenVoiceRestartsWithoutARelease)
{
    TestInstrument rig(2);
    rig.synth.noteOn(1, 60, 1.0f);
    rig.synth.noteOn(1, 62, 1.0f);
    rig.step(20);
    // Stage 3 must be reached before the steal, otherwise the stage 1 checked below could be left
    // over from the first note's own start.
    ASSERT_EQ(rig.stage(0), 3.0f);
    rig.synth.noteOn(1, 64, 1.0f);
    rig.step();
    EXPECT_EQ(rig.currentNote(0), 64);
    EXPECT_EQ(rig.keyboard(0, gateOutput), 1.0f) << "a fresh gate, no release first";
    EXPECT_EQ(rig.stage(0), 1.0f) << "the envelope starts again";
    // The stolen voice takes a new time, which makes voice 1 the oldest and next in line.
    EXPECT_GT(rig.noteOnTime(0), rig.noteOnTime(1));
}

TEST(NoteAllocation, UnisonStartsSeveralVoicesWithConsecutiveNoteOnTimes)
{
    struct Case
    {
        const char* name;
        float polyphony;
        int unison;
        std::vector<int> expected; // current note of voices 0..7
    };
    // With polyphony 2 and unison 3, the passes take voice 0, then voice 1, then voice 0 again,
    // because its time is by then the oldest.
    const Case cases[] = {
        { "three voices for one note", 8, 3, { 60, 60, 60, -1, -1, -1, -1, -1 } },
        { "a third pass steals the note's own first voice", 2, 3, { 60, 60, -1, -1, -1, -1, -1, -1 } },
        { "unison 0 starts no note voice", 8, 0, { -1, -1, -1, -1, -1, -1, -1, -1 } },
        { "negative unison", 8, -3, { -1, -1, -1, -1, -1, -1, -1, -1 } },
        { "unison past 32 runs 32 passes", 8, 1000, { 60, 60, 60, 60, 60, 60, 60, 60 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestInstrument rig(8);
        rig.set(synthesizerBlock, SynthesizerModuleConfig::voicePolyphony, c.polyphony);
        rig.step();
        rig.synth.setUnisonMode(c.unison);
        rig.synth.noteOn(1, 60, 0.5f);
        EXPECT_EQ(rig.currentNotes(), c.expected);

        std::vector<int> times;
        for (size_t v = 0; v < c.expected.size(); ++v)
            if (c.expected[v] >= 0)
                times.push_back(rig.noteOnTime(static_cast<int>(v)));
        // Voice order is not time order after a steal: in the polyphony 2 case voice 0 holds the
        // third pass and voice 1 the second. Sorting lets the check look for gaps of one.
        std::sort(times.begin(), times.end());
        for (size_t i = 1; i < times.size(); ++i)
            EXPECT_EQ(times[i], times[i - 1] + 1) << "one pass after the other";
        if (c.unison > 32)
        {
            // The count starts at 1 on a new instrument, so the eight voices end with times 25 to
            // 32.
            EXPECT_EQ(times.back(), 32) << "32 passes in all";
        }

        rig.step();
        EXPECT_EQ(rig.programKeyboardOutput(gateOutput), 1.0f) << "the modulation voice follows the note in every case";
        rig.synth.noteOff(1, 60, true);
        rig.step();
        for (size_t v = 0; v < c.expected.size(); ++v)
            if (c.expected[v] >= 0)
            {
                EXPECT_EQ(rig.keyboard(static_cast<int>(v), gateOutput), 3.0f) << "every unison voice is released";
                EXPECT_FALSE(rig.noteVoices[v]->getNoteOnSwitch());
            }
        // The list is empty for unison 0 and -3, so the modulation voice's release gate is checked
        // only where a note voice played.
        if (!times.empty())
        {
            EXPECT_EQ(rig.programKeyboardOutput(gateOutput), 3.0f);
        }
    }
}

TEST(NoteAllocation, MonoAndLegatoPlayFollowTheStackOfHeldKeys)
{
    struct Event
    {
        bool on;
        int note;
        int expectedNote;  // the note voice 0's keyboard follow plays after the event
        float expectedGate; // the gate it publishes in the next block
    };
    struct Case
    {
        const char* name;
        float legato;
        int unison;
        std::vector<Event> events;
    };
    // In the third case 64 leaves the stack while 67 sounds, so releasing 67 falls back to 60 and
    // not to 64. In the last case a key stacked twice would survive its single release, and the
    // gate would not reach 3.
    const Case cases[] = {
        { "legato", 1, 1, { { true, 60, 60, 1 }, { true, 64, 64, 2 }, { false, 64, 60, 2 }, { false, 60, 60, 3 } } },
        { "without legato each change retriggers", 0, 1,
          { { true, 60, 60, 1 }, { true, 64, 64, 1 }, { false, 64, 60, 1 }, { false, 60, 60, 3 } } },
        { "releasing a key below the top leaves the voice", 1, 1,
          { { true, 60, 60, 1 }, { true, 64, 64, 2 }, { true, 67, 67, 2 }, { false, 64, 67, 2 }, { false, 67, 60, 2 },
            { false, 60, 60, 3 } } },
        { "a key that is not held releases the one note", 1, 1, { { true, 60, 60, 1 }, { false, 62, 60, 3 } } },
        { "with unison the key is stacked once and its release ends the note", 1, 2,
          { { true, 60, 60, 1 }, { false, 60, 60, 3 } } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestInstrument rig(4);
        // Polyphony 1 selects mono play. The rig still has four voices, so a note that strays to
        // voice 1 would show.
        rig.set(synthesizerBlock, SynthesizerModuleConfig::voicePolyphony, 1.0f);
        rig.set(synthesizerBlock, SynthesizerModuleConfig::monoModeLegato, c.legato);
        rig.synth.setUnisonMode(c.unison);
        rig.step();
        for (size_t e = 0; e < c.events.size(); ++e)
        {
            const Event& event = c.events[e];
            SCOPED_TRACE(testing::Message() << "event " << e);
            if (event.on)
                rig.synth.noteOn(1, event.note, 0.5f);
            else
                rig.synth.noteOff(1, event.note, true);
            // One block per event, so that each gate is seen before the next event replaces it.
            rig.step();
            EXPECT_EQ(rig.keyboardNote(0), event.expectedNote);
            EXPECT_EQ(rig.keyboard(0, gateOutput), event.expectedGate);
            // Keys are struck at 0.5 here, so an output of 1 cannot be the velocity passed to
            // noteOn.
            if (e > 0 && event.expectedGate == 2.0f)
            {
                EXPECT_EQ(rig.keyboard(0, velocityOutput), 1.0f) << "a mono change plays at full velocity";
            }
            EXPECT_EQ(rig.currentNotes()[1], -1) << "mono play uses voice 0 only";
        }
        // Every event list ends in a release, and these blocks give the envelope time to finish,
        // after which the voice gives up its note.
        rig.step(40);
        EXPECT_EQ(rig.currentNote(0), -1) << "the last release frees the voice";
    }
}

TEST(NoteAllocation, ThePitchWheelReachesEveryVoice)
{
    TestInstrument rig(3);
    for (int note : { 60, 64, 67 })
        rig.synth.noteOn(1, note, 1.0f);
    // The wheel moves after the notes have started, so the value has to reach voices that are
    // already playing.
    rig.synth.pitchWheelHasMoved(0, 16383);
    rig.step();
    // The centre position 8192 would give 0. The top position 16383 gives 0.99988 times the
    // factor, about 0.020831.
    const float expected = static_cast<float>((16383.0 / 8192.0 - 1.0) * 0.020833333333333);
    for (int v = 0; v < 3; ++v)
        EXPECT_FLOAT_EQ(rig.keyboard(v, wheelOutput), expected) << "voice " << v;
    EXPECT_FLOAT_EQ(rig.programKeyboardOutput(wheelOutput), expected);
}
