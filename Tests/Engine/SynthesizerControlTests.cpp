// The synthesizer's control operations on a small instrument: parameter routing and the side
// effects of the synthesizer-level block, bus messages, sample rate, tempo, cable forwarding, module
// switches by layer, the values polled by the editor, and who deletes the parameter blocks.

#include "Configs/GeneratedConfigs/ArpeggiatorConfig.h"
#include "Engine/TestInstrument.h"
#include "Messaging/Qorl_Message.h"
#include "Utils/Qorl_Status.h"

#include "Engine/CountedConfig.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace instrument;

namespace
{
// Fed in as a parameter value. NaN compares unequal even to itself, so the tests check what the
// synthesizer holds afterwards and never compare with this constant.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
using Block = SynthesizerModuleConfig;

// Finds a module in one note voice through the slot stored in its identifier. Slots are numbered
// per layer, so uniqueId must belong to the note layer: an id of another layer would give whatever
// sits in that slot here. The index is not checked, so voice must be one the rig has.
ModuleBase* noteModule(TestInstrument& rig, int voice, int uniqueId)
{
    return rig.noteVoices[static_cast<size_t>(voice)]->getModuleAtSlot(rig.id(uniqueId)->moduleSlot);
}

// Filled by position, so the member order is part of every test row: { -20106, 1, 60, 0.5f } gives
// code -20106, intValue1 1, intValue2 60, floatValue1 0.5, and floatValue2 stays 0.
struct Fields
{
    int code = 0;
    int intValue1 = 0;
    int intValue2 = 0;
    float floatValue1 = 0.0f;
    float floatValue2 = 0.0f;
};

/** Delivers one message with these fields, as the bus does, and returns the listener's result. */
int send(QorlSynthesizer& synth, const Fields& f)
{
    // The message lives on the stack, so the pointer handed over is valid only during the call.
    QorlMessage m;
    m.messageCode = f.code;
    m.intValue1 = f.intValue1;
    m.intValue2 = f.intValue2;
    m.floatValue1 = f.floatValue1;
    m.floatValue2 = f.floatValue2;
    return synth.handleQorlMessage(&m);
}
} // namespace

// Each row gets its own two-voice rig, so a row that expects unison mode 1 sees the untouched
// starting value and not the result of an earlier row.
TEST(SynthesizerControl, TheSynthesizerLevelBlockHasItsSideEffects)
{
    struct Case
    {
        const char* name;
        int parameter;
        // The two values are chosen independently, not derived from each other by the parameter's
        // range, so a check can tell which one the side effect used.
        float normalised;
        float mapped;
        std::function<void(TestInstrument&)> check;
    };
    // Economy mode is on for a truncated value of exactly 1: 1.9 becomes 1 and gives 32 samples
    // per render, while 2.0 stays 2 and gives the normal 64.
    const Case cases[] = {
        { "unison count, mapped and truncated", Block::numUnisonVoices, 0.1f, 2.9f, [](TestInstrument& r) { EXPECT_EQ(r.synth.getUnisonMode(), 2); } },
        { "unison on is stored only", Block::unisonOn, 1.0f, 1.0f, [](TestInstrument& r) { EXPECT_EQ(r.synth.getUnisonMode(), 1); } },
        { "detune, normalised", Block::globalDetune, 0.4f, 40.0f,
          [](TestInstrument& r) {
              // Detune follows the normalised 0.4; using the mapped value would give 40. Voice 1
              // is read to show that it goes beyond the first voice.
              EXPECT_EQ(r.synth.getDetuneAmount(), 0.4f);
              EXPECT_EQ(noteModule(r, 1, noteEnvelope)->getDetuneAmount(), 0.4f);
          } },
        { "master tune, mapped", Block::masterTune, 0.5f, 1.5f,
          [](TestInstrument& r) {
              // The opposite of detune: the mapped 1.5 counts here, not the normalised 0.5.
              EXPECT_EQ(r.synth.getGlobalTune(), 1.5f);
              EXPECT_EQ(noteModule(r, 0, noteKeyboard)->getGlobalTune(), 1.5f);
          } },
        { "economy mode", Block::econMode, 1.0f, 1.0f, [](TestInstrument& r) { EXPECT_EQ(r.noteVoices[0]->getSamplesPerRender(), 32); } },
        { "economy mode truncated", Block::econMode, 1.0f, 1.9f, [](TestInstrument& r) { EXPECT_EQ(r.noteVoices[0]->getSamplesPerRender(), 32); } },
        { "economy mode 2 is normal mode", Block::econMode, 1.0f, 2.0f, [](TestInstrument& r) { EXPECT_EQ(r.noteVoices[0]->getSamplesPerRender(), 64); } },
        { "master volume has no side effect", Block::masterVolume, 0.5f, 0.6f, [](TestInstrument& r) { EXPECT_EQ(r.synth.getUnisonMode(), 1); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestInstrument rig(2);
        // The rig's set takes the mapped value before the normalised one, the reverse of the order
        // in the table.
        EXPECT_EQ(rig.set(synthesizerBlock, c.parameter, c.mapped, c.normalised), 0);
        rig.step(); // economy mode reaches the voices at the next step
        // The block stores the value as given, before any truncation: a unison count of 2.9 reads
        // back as 2.9 although the mode becomes 2.
        EXPECT_EQ(rig.config(synthesizerBlock).getMappedChunkValue(c.parameter), c.mapped);
        EXPECT_EQ(rig.config(synthesizerBlock).getUnmappedChunkValue(c.parameter), c.normalised);
        c.check(rig);
    }
}

TEST(SynthesizerControl, RefusedOrIgnoredValuesChangeNothing)
{
    TestInstrument rig(2);
    // A known finite value first, so that a later write that got through would show.
    rig.set(synthesizerBlock, Block::masterVolume, 0.7f);
    // Once NaN, the master-volume glide would never recover.
    EXPECT_EQ(rig.set(synthesizerBlock, Block::masterVolume, notANumber), 0);
    // The write returns 0 even when the value is dropped, so only the stored value shows that it
    // was ignored.
    EXPECT_EQ(rig.config(synthesizerBlock).getMappedChunkValue(Block::masterVolume), 0.7f);
    EXPECT_EQ(rig.set(synthesizerBlock, Block::masterVolume, std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(rig.config(synthesizerBlock).getMappedChunkValue(Block::masterVolume), 0.7f);

    // Layers run from 0 to 3, so 4 is the first one out of range. The parameter and values are
    // those that would set unison mode 2, which makes a leaked side effect visible in the next
    // check.
    EXPECT_EQ(rig.synth.setParameter(synthesizerBlock, Block::numUnisonVoices, 0.1f, 2.9f, 4),
              QorlStatus::layerOutOfRange);
    EXPECT_EQ(rig.synth.getUnisonMode(), 1) << "no side effect of a write that did not happen";
    EXPECT_EQ(rig.synth.setParameter(synthesizerBlock, 40, 0.1f, 2.9f, ModuleDefs::synthesizerLayer),
              QorlStatus::indexOutOfRange);
    // Unlike the master volume, a NaN count does have an effect: the mode drops from 1 to 0.
    // Converting NaN to int is undefined in C++, so it has to be caught before the truncation.
    EXPECT_EQ(rig.set(synthesizerBlock, Block::numUnisonVoices, notANumber), 0);
    EXPECT_EQ(rig.synth.getUnisonMode(), 0) << "a NaN count is none";
}

// Two keys are held when the voice count changes, so both the sounding voices and the memory of
// held keys are put to the test.
TEST(SynthesizerControl, APolyphonyChangeStopsEverythingAndForgetsTheHeldKeys)
{
    TestInstrument rig(4);
    send(rig.synth, { -20106, 1, 60, 0.5f });
    send(rig.synth, { -20106, 1, 64, 0.5f });
    rig.step(3);
    ASSERT_EQ(rig.currentNotes(), (std::vector<int> { 60, 64, -1, -1 }));
    rig.set(synthesizerBlock, Block::voicePolyphony, 8.0f);
    rig.step();
    // The gate output tells the states apart: 2 while a note is held, 3 after a note off, 4 when
    // it is cut.
    EXPECT_EQ(rig.keyboard(0, gateOutput), 4.0f) << "cut without release";
    EXPECT_EQ(rig.keyboard(1, gateOutput), 4.0f);
    // Many more steps, because a remembered key would only show up as a note started again later.
    rig.step(40);
    EXPECT_EQ(rig.currentNotes(), (std::vector<int> { -1, -1, -1, -1 })) << "nothing restarts: the held keys are forgotten";
    // The count follows the parameter, although the rig was built with four voices.
    EXPECT_EQ(rig.synth.getNumberOfVoice(), 8);
}

// In the parameter messages intValue1 is the module id, intValue2 the parameter index and
// floatValue2 the mapped value. The codes do not follow the layer order: -20104 is layer 1 and
// -20103 is layer 2.
TEST(SynthesizerControl, BusMessagesReachTheirOperations)
{
    struct Case
    {
        const char* name;
        Fields m;
        // A message the synthesizer leaves to others returns messageNotHandled, not 0, so the
        // sender can tell the two apart.
        int result;
        std::function<void(TestInstrument&)> check;
    };
    const Case cases[] = {
        { "note on through the arpeggiator", Fields { -20106, 1, 60, 0.5f }, 0,
          [](TestInstrument& r) { EXPECT_EQ(r.currentNote(0), 60); } },
        { "pitch wheel", Fields { -20109, 0, 0 }, 0,
          [](TestInstrument& r) { EXPECT_FLOAT_EQ(r.programKeyboardOutput(wheelOutput), -1.0f / 48.0f); } },
        { "layer 0 parameter", Fields { -20102, noteEnvelope, 0, 0.1f, 0.2f }, 0,
          [](TestInstrument& r) { EXPECT_EQ(r.config(noteEnvelope).getMappedChunkValue(0), 0.2f); } },
        { "layer 1 parameter", Fields { -20104, ModuleId::wavetableLfo1, 1, 0.1f, 0.2f }, 0,
          [](TestInstrument& r) { EXPECT_EQ(r.config(ModuleId::wavetableLfo1).getMappedChunkValue(1), 0.2f); } },
        { "layer 2 parameter", Fields { -20103, ModuleId::reverb1, 1, 0.1f, 0.2f }, 0,
          [](TestInstrument& r) { EXPECT_EQ(r.config(ModuleId::reverb1).getMappedChunkValue(1), 0.2f); } },
        { "layer 3 parameter", Fields { -20105, arpeggiatorBlock, ArpeggiatorConfig::enabled, 1.0f, 2.0f }, 0,
          [](TestInstrument& r) { EXPECT_EQ(r.config(arpeggiatorBlock).getMappedChunkValue(ArpeggiatorConfig::enabled), 2.0f); } },
        { "a learned controller value is the processor's", Fields { -20108, 5, 0, 0.5f }, QorlStatus::messageNotHandled,
          [](TestInstrument&) {} },
        { "parameter changed", Fields { -20112 }, QorlStatus::messageNotHandled, [](TestInstrument&) {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestInstrument rig(2);
        EXPECT_EQ(send(rig.synth, c.m), c.result);
        // One step before the check, since some rows read the output of a rendered module instead
        // of a stored value.
        rig.step();
        c.check(rig);
    }
    // Note off needs a sounding note first, with a step between the two messages, so it does not
    // fit the one-message table.
    TestInstrument rig(1);
    EXPECT_EQ(rig.synth.handleQorlMessage(nullptr), QorlStatus::nullArgument);
    send(rig.synth, { -20106, 1, 60, 0.5f });
    rig.step();
    send(rig.synth, { -20107, 1, 60 });
    rig.step();
    EXPECT_EQ(rig.keyboard(0, gateOutput), 3.0f) << "note off through the arpeggiator";
}

// The rig starts at 88200, so the first row sets the rate already in use and the note must survive
// it.
TEST(SynthesizerControl, ANewSampleRateCutsTheNotesAndReachesEveryVoice)
{
    struct Case
    {
        const char* name;
        double rate;
        bool cut;
        // The rate expected in the note and program voices after the call; for ignored input it is
        // the old one.
        double noteRate;
    };
    const Case cases[] = {
        { "the stored rate changes nothing", 88200.0, false, 88200.0 },
        { "a new rate", 96000.0, true, 96000.0 },
        { "NaN is ignored", std::numeric_limits<double>::quiet_NaN(), false, 88200.0 },
        { "zero is ignored", 0.0, false, 88200.0 },
        { "a negative rate is ignored", -44100.0, false, 88200.0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestInstrument rig(2);
        rig.synth.noteOn(1, 60, 1.0f);
        rig.step();
        rig.synth.setCurrentPlaybackSampleRate(c.rate);
        rig.step();
        // Gate 2 means the note is still held, 4 that it was cut.
        EXPECT_EQ(rig.keyboard(0, gateOutput), c.cut ? 4.0f : 2.0f);
        EXPECT_EQ(rig.synth.getSampleRate(), c.noteRate);
        // The note was played on voice 0; voice 1 is read to show that a voice without a note gets
        // the rate too.
        EXPECT_EQ(noteModule(rig, 1, noteEnvelope)->sampleRate, c.noteRate);
        EXPECT_EQ(rig.programVoice->getModuleAtSlot(rig.id(programKeyboard)->moduleSlot)->sampleRate, c.noteRate);
        // For example, 96000 in the note voices means 48000 here.
        EXPECT_EQ(rig.effectVoice->getModuleAtSlot(rig.id(effectInputBus)->moduleSlot)->sampleRate, 0.5 * c.noteRate)
            << "the effect voice runs at half the rate";
    }
}

// A tempo of -1 in the table means that none has been taken yet; the modules then still hold their
// own starting value of 120.
TEST(SynthesizerControl, TheTempoFollowsThePresetUnlessTheHostSyncs)
{
    struct Case
    {
        const char* name;
        bool ignoreHostSync;
        float externHostSync;
        float presetBpm;
        double tempo;
    };
    const Case cases[] = {
        { "host sync ignored", true, 1.0f, 140.0f, 140.0 },
        { "host sync off", false, 0.0f, 140.0f, 140.0 },
        { "host sync on: nothing changes", false, 1.0f, 140.0f, -1.0 },
        { "below 5 the tempo is 5", true, 0.0f, 0.0f, 5.0 },
        { "a tempo that is not a number is not taken", true, 0.0f, notANumber, -1.0 },
        { "the modules get it rounded to float", true, 0.0f, 123.456789f, static_cast<double>(123.456789f) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestInstrument rig(2);
        rig.synth.setIgnoreHostSync(c.ignoreHostSync);
        rig.set(synthesizerBlock, Block::externHostSync, c.externHostSync);
        rig.set(synthesizerBlock, Block::presetBpm, c.presetBpm);
        // Called after both parameters are stored, because the decision depends on the sync switch
        // as well as on the preset tempo.
        rig.synth.upDateBpmIfNeeded();
        EXPECT_EQ(rig.synth.getCurrentBpm(), c.tempo);
        const double moduleBpm = c.tempo > 0 ? c.tempo : 120.0;
        EXPECT_EQ(noteModule(rig, 1, noteEnvelope)->getCurrentBpm(), moduleBpm);
        EXPECT_EQ(rig.effectVoice->getModuleAtSlot(rig.id(effectInputBus)->moduleSlot)->getCurrentBpm(), moduleBpm);
    }
    TestInstrument rig(1);
    // The floor also holds for a tempo set directly: 2 becomes 5, in the modules as well.
    rig.synth.setCurrentBpm(2.0);
    EXPECT_EQ(rig.synth.getCurrentBpm(), 5.0);
    EXPECT_EQ(noteModule(rig, 0, noteKeyboard)->getCurrentBpm(), 5.0);

    // A tempo below the floor is compared once limited: handed over once, not again at every block.
    rig.synth.setIgnoreHostSync(true);
    rig.set(synthesizerBlock, 6, 0.0f);
    rig.synth.upDateBpmIfNeeded();
    noteModule(rig, 0, noteKeyboard)->setCurrentBpm(77.0); // a mark the next hand-over would overwrite
    // The tempo of 0 is limited to 5, which equals the tempo already held, so nothing is handed
    // over and 77 survives. Comparing the raw 0 with 5 would find a difference each time and
    // overwrite the mark.
    rig.synth.upDateBpmIfNeeded();
    EXPECT_EQ(noteModule(rig, 0, noteKeyboard)->getCurrentBpm(), 77.0);
}

TEST(SynthesizerControl, CablesAreMadeScaledAndRemovedInEveryVoiceOfTheLayer)
{
    TestInstrument rig(3);
    // Velocity of the keyboard follow into output-bus value 8, and that pin onto output channel 8.
    const CableIdentifier made = rig.synth.connectSourceToDestination(rig.id(noteKeyboard), 3, rig.id(noteOutputBus), 8);
    // Cable ids count from 0 in each voice, so the three existing cables have 0 to 2.
    EXPECT_EQ(made.cableId, 3) << "after the three cables of the instrument";
    EXPECT_EQ(made.sourceIdentifier, rig.id(noteKeyboard));
    EXPECT_EQ(made.destinationPinIndex, 8);
    rig.synth.connectSourceToExternalBuffer(rig.id(noteOutputBus), 8, 8);
    rig.synth.setSourceCableAmount(made, 0.5f);
    // One note for each of the three voices. Each pass expects 0.8 x 0.5 = 0.4, however many notes
    // are already held.
    for (int v = 0; v < 3; ++v)
    {
        SCOPED_TRACE(v);
        rig.synth.noteOn(1, 60 + v, 0.8f);
        rig.step();
        EXPECT_FLOAT_EQ(rig.noteBus.values[8], 0.4f) << "velocity x amount";
    }
    rig.synth.disconnectSourceToDestination(made);
    // The bus keeps its last values until the next step renders it without the cable.
    rig.step();
    EXPECT_EQ(rig.noteBus.values[8], 0.0f);

    // A refused connection reports its status in the cableId field. Since 0 is also a valid cable
    // id, the result alone does not show that nothing was made; the id counters checked after the
    // loop do.
    struct Refused
    {
        const char* name;
        int source;
        int destination;
        int cableId;
    };
    for (const Refused& r : { Refused { "layers differ", noteKeyboard, programOutputBus, QorlStatus::indexOutOfRange },
                              Refused { "a parameter block has no voice", synthesizerBlock, arpeggiatorBlock, 0 } })
    {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(rig.synth.connectSourceToDestination(rig.id(r.source), 0, rig.id(r.destination), 0).cableId, r.cableId);
    }
    EXPECT_EQ(rig.synth.connectSourceToDestination(nullptr, 0, rig.id(noteOutputBus), 0).cableId, QorlStatus::nullArgument);
    // Three cables of the instrument plus the one made above. Removing that cable did not give its
    // id back, and the connection to the external buffer took none.
    EXPECT_EQ(rig.noteVoices[0]->getConnectionManager()->getNextCableId(), 4) << "nothing more was made";
    EXPECT_EQ(rig.programVoice->getConnectionManager()->getNextCableId(), 1);
}

TEST(SynthesizerControl, ModulesAreSwitchedInEveryVoiceOfTheirLayer)
{
    TestInstrument rig(3);
    rig.synth.setModuleOnOff(rig.id(noteEnvelope), 0);
    for (VemloSynthesizerVoice* voice : rig.noteVoices)
    {
        // Starts at the opposite of the expected value, so a getter that wrote nothing would fail
        // the check.
        int on = 1;
        voice->getModuleOnOff(rig.id(noteEnvelope), on);
        EXPECT_EQ(on, 0);
    }
    EXPECT_EQ(rig.synth.getModuleOnOff(rig.id(noteEnvelope)), 0);
    // This keyboard and the note keyboard share a slot number, so a switch that went by slot
    // without the layer would turn off both.
    rig.synth.setModuleOnOff(rig.id(programKeyboard), 0);
    EXPECT_EQ(rig.synth.getModuleOnOff(rig.id(programKeyboard)), 0);
    EXPECT_EQ(rig.synth.getModuleOnOff(rig.id(noteKeyboard)), 1) << "the same slot in another layer stays on";
    EXPECT_EQ(rig.synth.setModuleOnOff(rig.id(synthesizerBlock), 1), 0);
    EXPECT_EQ(rig.synth.getModuleOnOff(rig.id(synthesizerBlock)), 0) << "layer 3 has no voice";
    EXPECT_EQ(rig.synth.getModuleOnOff(nullptr), 0);
}

TEST(SynthesizerControl, GettersOfTheInterface)
{
    TestInstrument rig(2);
    struct Voices
    {
        float polyphony;
        int count;
    };
    // The count is truncated and limited to 0 to 32: 8.7 gives 8, 100 gives 32, and -2 and NaN
    // give 0.
    for (const Voices& v : { Voices { 8.7f, 8 }, Voices { 100.0f, 32 }, Voices { -2.0f, 0 }, Voices { notANumber, 0 } })
    {
        SCOPED_TRACE(v.polyphony);
        rig.set(synthesizerBlock, Block::voicePolyphony, v.polyphony);
        EXPECT_EQ(rig.synth.getNumberOfVoice(), v.count);
    }
    EXPECT_EQ(rig.synth.getCurrentSound(), rig.sound);
    // The rig has one sound, with id 0, so these are the nearest ids on either side of the valid
    // range.
    for (int id : { 1, -1 })
    {
        rig.synth.setCurrentSoundId(id);
        EXPECT_EQ(rig.synth.getCurrentSound(), nullptr) << id;
    }
    rig.synth.setCurrentSoundId(0);
    // Valid positions end one below numModulePositions, so this is the first index past the end.
    EXPECT_EQ(rig.synth.getModuleIdentifier(ModuleDefs::numModulePositions), nullptr);
    EXPECT_EQ(rig.synth.getModuleIdentifier(-1), nullptr);
    EXPECT_EQ(rig.synth.getModuleIdentifier(programKeyboard)->uniqueModuleId, programKeyboard);
    EXPECT_EQ(rig.synth.getSythesizierVoiceNoteOnTime(5), 0.0f);
    // The last row of the loop left the polyphony at 0 voices; without this no voice could take
    // the note.
    rig.set(synthesizerBlock, Block::voicePolyphony, 2.0f);
    rig.synth.noteOn(1, 60, 1.0f);
    EXPECT_EQ(rig.synth.getSythesizierVoiceNoteOnTime(0), 1.0f);

    // Built without a rig, so these are the values the synthesizer has before any sound or
    // parameter reaches it.
    VemloSynthesizer fresh(nullptr);
    EXPECT_EQ(fresh.getDetuneAmount(), 0.0f) << "starts at a defined value";
    EXPECT_EQ(fresh.getUnisonMode(), 1);
    EXPECT_EQ(fresh.getNoteStealingAlgo(), 4);
    EXPECT_EQ(fresh.getMainVolume(), 0.5f);
    EXPECT_FALSE(fresh.getTestTone440On());
    EXPECT_EQ(fresh.getCurrentSound(), nullptr);
}

TEST(SynthesizerControl, TheEditorReadsThePublishedValuesByIndex)
{
    // The using declarations make the two publishing methods callable from the test without a
    // running instrument.
    struct Publishing : VemloSynthesizer
    {
        Publishing() : VemloSynthesizer(nullptr) {}
        using VemloSynthesizer::publishBusValue;
        using VemloSynthesizer::publishVoiceValue;
    } synth;
    // The voice comes first, then the value's place among the ten of that voice: 33 + 10 * 3 + 7 =
    // index 70 of bus 0. publishBusValue takes the bus before the index, while the getter takes
    // the index before the bus.
    synth.publishVoiceValue(3, 7, 0.25f);
    synth.publishBusValue(1, 12, 0.5f);
    synth.publishBusValue(2, 1, 0.75f);
    EXPECT_EQ(synth.getOutputBusValue(33 + 10 * 3 + 7, 0), 0.25f) << "the level of envelope 3 of voice 3";
    EXPECT_EQ(synth.getOutputBusValue(12, 1), 0.5f);
    EXPECT_EQ(synth.getOutputBusValue(1, 2), 0.75f);
    // With ten values for each of 32 voices, the voice values fill 33 to 352, so 32 and 353 lie
    // just outside them.
    for (int index : { 32, 353, -1 })
        EXPECT_EQ(synth.getOutputBusValue(index, 0), 0.0f) << index;
    EXPECT_EQ(synth.getOutputBusValue(33, 1), 0.0f);
    EXPECT_EQ(synth.getOutputBusValue(0, 3), 0.0f);
}

TEST(SynthesizerControl, TheSynthesizerDeletesTheParameterBlocksItTookOver)
{
    // Declared outside the inner scope, as are the identifiers, because the blocks refer to them
    // and are deleted when the synthesizer goes.
    int deletions = 0;
    std::unique_ptr<ModuleIdentifierBase> identifiers[4];
    auto soundWithBlocks = [&]() {
        auto* sound = new VemloSynthesizerSound();
        for (int i = 0; i < 4; ++i)
        {
            identifiers[i].reset(createIdentifierOfKind(ModuleKind::synthesizerModule));
            identifiers[i]->uniqueModuleId = ModuleDefs::firstIdOfLayer[ModuleDefs::synthesizerLayer] + i;
            // The block is created with a bare new and handed on by pointer; the test itself never
            // deletes one, so each counted deletion comes from the code under test.
            sound->addModuleConfig(new CountedConfig(identifiers[i].get(), deletions), 3);
        }
        return sound;
    };
    {
        // The inner scope ends the synthesizer's life before the final count is read.
        VemloSynthesizer synth(nullptr);
        synth.addSound(soundWithBlocks());
        synth.configure();
        // Configuring with the same sound must not delete the blocks, since they are the very ones
        // it is about to use again.
        synth.configure(synth.getCurrentSound());
        EXPECT_EQ(deletions, 0) << "the same blocks again";
        auto* second = soundWithBlocks();
        synth.addSound(second);
        synth.configure(second);
        // Only the first sound's four blocks are gone; the second four are now in use.
        EXPECT_EQ(deletions, 4) << "the blocks it held are replaced";
    }
    // Four from the replacement and four from the destructor. Fewer would be a leak, more a double
    // deletion.
    EXPECT_EQ(deletions, 8) << "every block, the arpeggiator's included";
}
