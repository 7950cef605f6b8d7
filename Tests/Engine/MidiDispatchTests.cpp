// The MIDI dispatch: which bus messages each kind of event becomes, with which fields and in which
// order; the sub-block window; controller scaling; keyboard notes; and the hand-over of the
// asynchronous halves from the audio thread to the message thread.

#include "Engine/MidiProcessorRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

using juce::MidiMessage;

namespace
{
// Puts an event at a sample position inside the block through JUCE's time stamp, so one play call
// can spread events over several sub-blocks. The message is taken by value, so a temporary can be
// passed in and the stamped copy comes back.
MidiMessage at(MidiMessage message, int samplePosition)
{
    message.setTimeStamp(samplePosition);
    return message;
}
} // namespace

// Each case gets a fresh rig, so no record or queued message leaks into the next one. The
// synchronous list is compared straight after play; the asynchronous list has to be empty at that
// point and fills when deliver runs.
TEST(MidiDispatch, EachKindOfEventBecomesItsMessages)
{
    // The payload stands without the 0xf0 and 0xf7 framing bytes, because createSysExMessage adds
    // them itself.
    const juce::uint8 sysexData[] = { 0x7e, 0x7f, 0x09, 0x01 };
    struct Case
    {
        const char* name;
        MidiMessage event;
        std::vector<BusRecord> synchronous;  // what the synthesizer and processor get at once
        std::vector<BusRecord> asynchronous; // what the keyboard, editor and presets get later
    };
    // The fields are code, first integer, second integer and float. For a note these are the
    // channel counted from 1, the note number and the velocity as a fraction: 100 / 127 is about
    // 0.787.
    const BusRecord noteOn { MidiCode::noteOn, 3, 60, 100 / 127.0f };
    // JUCE builds a note-on status byte even for velocity 0, so the dispatch has to recognise this
    // form as a release. The record gives no velocity, so its float field keeps its default.
    const BusRecord noteOffFromVelocityZero { MidiCode::noteOff, 4, 61 };
    const BusRecord noteOff { MidiCode::noteOff, 16, 127 };
    // The first integer is 0 although the event is sent on channel 9. The second is the raw 14-bit
    // position, 0..16383 with 8192 as the centre; it is not scaled here.
    const BusRecord wheelCentre { MidiCode::pitchWheel, 0, 8192 };
    const BusRecord wheelTop { MidiCode::pitchWheel, 0, 16383 };
    // An empty list is an expectation too: program change and bank select must not reach the
    // synchronous listeners, and the kinds with two empty lists must produce nothing on either
    // side.
    const std::vector<Case> cases = {
        { "note on", MidiMessage::noteOn(3, 60, (juce::uint8) 100), { noteOn }, { noteOn } },
        { "note on with velocity 0 is a note off", MidiMessage::noteOn(4, 61, (juce::uint8) 0),
          { noteOffFromVelocityZero }, { noteOffFromVelocityZero } },
        { "note off", MidiMessage::noteOff(16, 127), { noteOff }, { noteOff } },
        { "pitch wheel at its centre, channel not passed on", MidiMessage::pitchWheel(9, 8192), { wheelCentre }, { wheelCentre } },
        { "pitch wheel at the top", MidiMessage::pitchWheel(1, 16383), { wheelTop }, { wheelTop } },
        { "program change", MidiMessage::programChange(2, 5), {}, { { MidiCode::programChange, 5 } } },
        { "bank select is controller 0", MidiMessage::controllerEvent(1, 0, 3), {}, { { MidiCode::bankSelect, 3 } } },
        { "an unmapped controller with learn off", MidiMessage::controllerEvent(1, 7, 100), {}, {} },
        { "channel pressure", MidiMessage::channelPressureChange(1, 50), {}, {} },
        { "polyphonic aftertouch", MidiMessage::aftertouchChange(1, 60, 50), {}, {} },
        { "system exclusive", MidiMessage::createSysExMessage(sysexData, sizeof(sysexData)), {}, {} },
        { "clock", MidiMessage::midiClock(), {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MidiProcessorRig rig;
        rig.play({ c.event });
        EXPECT_TRUE(sameRecords(rig.sync.records, c.synchronous));
        EXPECT_TRUE(rig.async.records.empty()) << "the asynchronous half waits for the message thread";
        rig.deliver();
        EXPECT_TRUE(sameRecords(rig.async.records, c.asynchronous));
    }
}

// The mapping matters for the controller cases: without it a controller would yield no record, and
// the cut-off one would pass for the wrong reason. Short events must leave no record at all, not
// one with made-up values.
TEST(MidiDispatch, EventsAreCheckedBeforeTheyAreRead)
{
    // Raw bytes as a driver or a careless file hands them over: too short for their status, data
    // bytes with the top bit set, a lone data byte. Controller 3 moves parameter 9 over 0..1.
    struct Case
    {
        const char* name;
        std::vector<juce::uint8> bytes;
        std::vector<BusRecord> synchronous;
    };
    // Data bytes count by their low seven bits: 0x83 becomes 3, 0xbc becomes 60 and 0xe4 becomes
    // 100. A controller value of 0xff becomes 127 and gives 127 / 128 of the range, so it cannot
    // push a parameter past its maximum.
    const std::vector<Case> cases = {
        { "a note on of one byte", { 0x90 }, {} },
        { "a note on of two bytes", { 0x91, 0x3c }, {} },
        { "a controller of two bytes", { 0xb0, 0x03 }, {} },
        { "a pitch wheel of one byte", { 0xe0 }, {} },
        { "a program change without its number", { 0xc0 }, {} },
        { "a lone data byte", { 0x40 }, {} },
        { "a controller value of 0xff is 127, not 255", { 0xb0, 0x03, 0xff }, { { MidiCode::controllerValue, 9, 0, 127 / 128.0f } } },
        { "a controller number of 0x83 is 3", { 0xb0, 0x83, 0x40 }, { { MidiCode::controllerValue, 9, 0, 64 / 128.0f } } },
        { "a note and velocity with the top bit set", { 0x90, 0xbc, 0xe4 }, { { MidiCode::noteOn, 1, 60, 100 / 127.0f } } },
        { "a whole note on still plays", { 0x90, 0x3c, 0x64 }, { { MidiCode::noteOn, 1, 60, 100 / 127.0f } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MidiProcessorRig rig;
        rig.loadPresetMap({ mapping(9, 3, 1) });
        juce::MidiBuffer buffer;
        // The raw-data overload is used because MidiMessage's factory functions build complete
        // messages and could not express these lengths.
        buffer.addEvent(c.bytes.data(), static_cast<int>(c.bytes.size()), 0);
        rig.processor->processMidiMessageBuffer(buffer, 0, 32, true);
        EXPECT_TRUE(sameRecords(rig.sync.records, c.synchronous));
    }
}

TEST(MidiDispatch, VelocityIsTheSevenBitValueOver127)
{
    // Catches getFloatVelocity(), which differs by one unit in the last place for some velocities.
    MidiProcessorRig rig;
    // Starts at 1 because velocity 0 would arrive as a note off. The records of the 127 separate
    // play calls pile up in order, so velocity v is found at index v - 1.
    for (int velocity = 1; velocity <= 127; ++velocity)
        rig.play({ MidiMessage::noteOn(1, 60, (juce::uint8) velocity) });
    // An ASSERT, not an EXPECT: the loop below indexes by velocity and would read past the end of
    // a shorter list.
    ASSERT_EQ(rig.sync.records.size(), 127u);
    for (int velocity = 1; velocity <= 127; ++velocity)
    {
        const float expected = static_cast<float>(velocity) / 127.0f;
        const float actual = rig.sync.records[static_cast<size_t>(velocity - 1)].floatValue1;
        // Compares bits, since EXPECT_FLOAT_EQ tolerates 4 ulps and would let the one-unit
        // difference through.
        EXPECT_EQ(std::memcmp(&expected, &actual, sizeof(float)), 0) << "velocity " << velocity;
    }
}

TEST(MidiDispatch, AllNotesOffReleasesEveryNoteOfItsChannelAndNeverReachesTheMappings)
{
    // Sets two traps for controller 123: a mapping to parameter 3, and learn mode with parameter 4
    // in focus. If the event got as far as the mappings, one would show as a controller value and
    // the other as an assignment.
    MidiProcessorRig rig;
    rig.loadPresetMap({ mapping(3, 123, 1) });
    rig.processor->setMidiLearn(true);
    rig.processor->setCurrentFocusParamId(4);
    rig.clearRecords();

    // The arguments are controller number, value and channel, so this is an all-notes-off on
    // channel 5.
    rig.controller(123, 0, 5);

    std::vector<BusRecord> expected;
    for (int n = 0; n < 128; ++n)
        expected.push_back({ MidiCode::noteOff, 5, n });
    EXPECT_TRUE(sameRecords(rig.sync.records, expected)) << "128 note-offs on channel 5, notes ascending, no -20108";
    rig.deliver();
    EXPECT_TRUE(rig.async.withCode(MidiCode::assigned).empty()) << "controller 123 is never learned";
    EXPECT_EQ(rig.async.withCode(MidiCode::noteOff).size(), 128u);
}

// The window is half open: an event is handled when startSample <= position < startSample +
// numSamples. The sub-block 32 + 32 takes position 63 but leaves 64 to the next one, so
// consecutive windows neither drop nor repeat an event.
TEST(MidiDispatch, OnlyEventsInsideTheSubBlockAreHandledInBufferOrder)
{
    struct Case
    {
        const char* name;
        int startSample;
        int numSamples;
        std::vector<int> expectedNotes;
    };
    // Notes 10 + position at positions 0, 31, 32, 32, 63 and 64 (two events share 32, in that order).
    const std::vector<Case> cases = {
        { "first sub-block", 0, 32, { 10, 41 } },
        { "second sub-block: same position keeps buffer order", 32, 32, { 42, 43, 73 } },
        { "a short last sub-block", 63, 1, { 73 } },
        { "nothing at or after the end", 64, 0, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MidiProcessorRig rig;
        // The same six events go in for each case and only the window differs. With start 64 and
        // length 0 the window is empty, so even the event exactly at 64 stays unplayed.
        rig.play({ at(MidiMessage::noteOn(1, 10, (juce::uint8) 1), 0), at(MidiMessage::noteOn(1, 41, (juce::uint8) 1), 31),
                   at(MidiMessage::noteOn(1, 42, (juce::uint8) 1), 32), at(MidiMessage::noteOn(1, 43, (juce::uint8) 1), 32),
                   at(MidiMessage::noteOn(1, 73, (juce::uint8) 1), 63), at(MidiMessage::noteOn(1, 74, (juce::uint8) 1), 64) },
                 c.startSample, c.numSamples);
        std::vector<int> notes;
        // The note number is enough to identify an event here, since channel and velocity are the
        // same for all six.
        for (const auto& r : rig.sync.records)
            notes.push_back(r.intValue2);
        EXPECT_EQ(notes, c.expectedNotes);
    }
}

// The rule is min + (max - min) * value / 128. For 0.2..0.6 at 127 that is 0.2 + 0.4 * 0.9921875 =
// 0.596875, so max itself is not reached. With min above max the difference is negative and the
// same formula runs downwards: 1 - 1 * 32 / 128 = 0.75.
TEST(MidiDispatch, ControllerValuesAreScaledIntoEachMappingsRangeBy128Steps)
{
    struct Case
    {
        const char* name;
        float min, max;
        int value;
        float expected;
    };
    // Single-precision arithmetic as the dispatch does it; EXPECT_FLOAT_EQ allows 4 ulps for the
    // test's own rounding of the literal.
    const std::vector<Case> cases = {
        { "value 0 gives min", 0.2f, 0.6f, 0, 0.2f },
        { "value 127 stays below max", 0.2f, 0.6f, 127, 0.596875f },
        { "value 64 gives the middle", 0.0f, 1.0f, 64, 0.5f },
        { "an inverted range moves downwards", 0.8f, 0.2f, 127, 0.8f - 0.6f * 0.9921875f },
        { "an inverted range at value 32", 1.0f, 0.0f, 32, 0.75f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MidiProcessorRig rig;
        rig.loadPresetMap({ mapping(17, 20, 1, c.min, c.max) });
        rig.controller(20, c.value);
        // Stops the case here if nothing arrived, because the lines below read record 0.
        ASSERT_EQ(rig.sync.records.size(), 1u);
        EXPECT_EQ(rig.sync.records[0].code, MidiCode::controllerValue);
        EXPECT_EQ(rig.sync.records[0].intValue1, 17);
        EXPECT_EQ(rig.sync.records[0].intValue2, 0);
        EXPECT_FLOAT_EQ(rig.sync.records[0].floatValue1, c.expected);
    }
}

TEST(MidiDispatch, AControllerSetsEveryMappedParameterInListOrderThenBankSelect)
{
    MidiProcessorRig rig;
    // Parameter 30 stands before 12, so sorting by id would be noticed. Parameter 12 has an
    // inverted range and still lands on 0.5, as 1 - 64 / 128. Parameter 99 listens to controller 1
    // and must stay untouched.
    rig.loadPresetMap({ mapping(30, 0, 1), mapping(12, 0, 1, 1.0f, 0.0f), mapping(99, 1, 1) });
    // Flushes and discards whatever loading the map may have posted, so the exact comparisons
    // below see just the controller's own messages.
    rig.deliver();
    rig.clearRecords();
    rig.controller(0, 64);
    EXPECT_TRUE(sameRecords(rig.sync.records, { { MidiCode::controllerValue, 30, 0, 0.5f },
                                                { MidiCode::controllerValue, 12, 0, 0.5f } }));
    // Controller 0 does both jobs: it sets its mapped parameters at once and also selects a bank
    // later. The parameter values themselves are not repeated on the asynchronous side.
    rig.deliver();
    EXPECT_TRUE(sameRecords(rig.async.records, { { MidiCode::bankSelect, 64 } }));
}

TEST(MidiDispatch, KeyboardNotesSoundFromTheNextBlockBeforeItsEvents)
{
    MidiProcessorRig rig;
    // These calls only queue the notes. The next processed block drains the queue in the order the
    // notes were pushed, before it looks at its own MIDI events.
    rig.processor->noteOnInternalLock(1, 64, 0.5f);
    rig.processor->noteOffInternalLock(1, 62);
    EXPECT_TRUE(rig.sync.records.empty()) << "the message thread never runs the synthesizer's note code";

    rig.play({ MidiMessage::noteOn(2, 70, (juce::uint8) 127) });
    // A keyboard velocity is already a fraction and passes through unscaled, whereas the MIDI
    // velocity 127 is divided by 127 and gives 1.0.
    EXPECT_TRUE(sameRecords(rig.sync.records, { { MidiCode::noteOn, 1, 64, 0.5f },
                                                { MidiCode::noteOff, 1, 62 },
                                                { MidiCode::noteOn, 2, 70, 1.0f } }));
    rig.deliver();
    EXPECT_EQ(rig.async.records.size(), 3u) << "the on-screen keyboard sees keyboard notes too";
}

// Two separate bounded queues are overfilled in turn: the one for keyboard notes holds 256
// entries, the one for asynchronous messages 4096. What does not fit is counted, not waited for.
TEST(MidiDispatch, FullQueuesAreCountedAndEverythingElseStillArrives)
{
    MidiProcessorRig rig;
    for (int i = 0; i < 300; ++i)
        rig.processor->noteOnInternalLock(1, i % 128, 1.0f);
    EXPECT_EQ(rig.processor->getNumDroppedKeyboardNotes(), 300u - 256u);
    // A block without events still drains the keyboard queue, so the 256 notes that fitted all
    // sound.
    rig.play({});
    EXPECT_EQ(rig.sync.records.size(), 256u);
    // Empties the asynchronous queue of the 256 keyboard notes. Left there, they would take up
    // room and the drop count below would no longer be 5120 - 4096 = 1024.
    rig.deliver();

    // 40 all-notes-off messages queue 5120 asynchronous note-offs: more than the queue holds.
    rig.clearRecords();
    std::vector<MidiMessage> events(40, MidiMessage::allNotesOff(1));
    // All 40 messages go through in one call with no delivery in between, so the queue has no
    // chance to empty: 40 * 128 = 5120 note-offs compete for its 4096 places.
    rig.play(events);
    EXPECT_EQ(rig.sync.records.size(), 5120u) << "the synchronous deliveries never depend on the queue";
    EXPECT_EQ(rig.processor->getNumDroppedMessages(), 5120u - 4096u);
    rig.deliver();
    EXPECT_EQ(rig.async.records.size(), 4096u);
}

TEST(MidiDispatch, OnTheAudioThreadSynchronousListenersRunThereAndTheRestOnTheMessageThread)
{
    MidiProcessorRig rig;
    rig.loadPresetMap({ mapping(5, 7, 1) });
    rig.deliver();
    rig.clearRecords();
    // A real second thread plays the part of the audio thread, while the test's own thread stands
    // for the message thread.
    std::thread audio([&rig] {
        rig.play({ MidiMessage::noteOn(1, 60, (juce::uint8) 64), MidiMessage::controllerEvent(1, 7, 0),
                   MidiMessage::programChange(1, 9) });
    });
    // Joining before any record is read is what makes the plain vectors readable here without a
    // lock.
    audio.join();

    // Two records, not three: the note on and the mapped controller are synchronous, the program
    // change is not. onMessageThread runs parallel to records, so the size check also guards the
    // two indexed reads.
    ASSERT_EQ(rig.sync.records.size(), 2u);
    EXPECT_FALSE(rig.sync.onMessageThread[0]);
    EXPECT_FALSE(rig.sync.onMessageThread[1]);

    // Runs on the test's thread, which is why the asynchronous records must report the message
    // thread.
    rig.deliver();
    EXPECT_TRUE(sameRecords(rig.async.withCode(MidiCode::noteOn), { { MidiCode::noteOn, 1, 60, 64 / 127.0f } }));
    EXPECT_TRUE(sameRecords(rig.async.withCode(MidiCode::programChange), { { MidiCode::programChange, 9 } }));
    for (const bool onMessageThread : rig.async.onMessageThread)
        EXPECT_TRUE(onMessageThread);
}

// The channel starts at -1 and the setter answers 0. With channel 3 stored, a note on channel 9
// still gets through, so the setting must not be relied on to keep other channels out.
TEST(MidiDispatch, TheReceiveChannelIsStoredAndFiltersNothing)
{
    MidiProcessorRig rig;
    EXPECT_EQ(rig.processor->getMidiReceiveChannel(), -1);
    EXPECT_EQ(rig.processor->setMidiReceiveChannel(3), 0);
    EXPECT_EQ(rig.processor->getMidiReceiveChannel(), 3);
    rig.play({ MidiMessage::noteOn(9, 60, (juce::uint8) 64) });
    EXPECT_EQ(rig.sync.records.size(), 1u);
}
