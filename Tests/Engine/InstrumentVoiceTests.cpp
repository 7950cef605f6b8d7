// The instrument's three voice classes and their connection store: modules in fixed slots, the
// note lifecycle of a note voice (busy from note-on until its envelopes rest), what each voice
// hands its bus, and the set-up calls that reach every module.

#include "Common/Engine/Vemlo_ConnectionManager.h"
#include "Common/Engine/Vemlo_ConnectionStore.h"
#include "Engine/TestInstrument.h"
#include "Utils/Qorl_Status.h"

#include <gtest/gtest.h>

using namespace instrument;

namespace
{
// Builds a connection with its destination slot and pin filled in, which is what the store files
// and finds it by. The result is a raw pointer that passes to the store on insertion, even when
// the insertion is refused, so a caller must not delete it or use a refused one again.
Connection* connectionFor(long slot, long pin)
{
    Connection* connection = createConnection();
    connection->destination.setUniqueModuleId(slot);
    connection->destination.pinIndex = pin;
    return connection;
}

/** Steps until note voice `voice` is free, at most `limit` steps; returns the steps taken. */
int stepsUntilFree(TestInstrument& rig, int voice, int limit)
{
    // The note is read after each step, so a voice that is already free still costs one step and
    // returns 1. A negative current note means free; 0 is a playable note and counts as busy.
    for (int s = 1; s <= limit; ++s)
    {
        rig.step();
        if (rig.currentNote(voice) < 0)
            return s;
    }
    // A voice that never frees returns -1, which fails the caller's lower bound instead of
    // slipping under its upper one.
    return -1;
}
} // namespace

TEST(VemloConnectionStore, FilesConnectionsBySlotAndRefusesPastItsCapacity)
{
    // The store is asked of the manager, not constructed directly, so the cast also proves which
    // store type this manager makes.
    VemloConnectionManager manager(nullptr);
    auto* store = dynamic_cast<VemloConnectionStore*>(manager.createConnectionStore());
    ASSERT_NE(store, nullptr);
    Connection* first = connectionFor(7, 2);
    EXPECT_EQ(store->insertNewConnection(first), 0);
    EXPECT_EQ(store->insertNewConnection(connectionFor(7, 2)), 1) << "a second connection for the same pin";
    // Indexes 0 and 1 are taken by the two inserts above. Starting at 2 makes the returned index
    // equal i and fills the store exactly, so the next insert is the first one past capacity.
    for (int i = 2; i < VemloConnectionStore::capacity; ++i)
        ASSERT_EQ(store->insertNewConnection(connectionFor(9, i)), i);
    // The store owns what it is given: the refused connection is deleted, not leaked or filed.
    EXPECT_EQ(store->insertNewConnection(connectionFor(1, 0)), QorlStatus::indexOutOfRange);
    EXPECT_EQ(store->getNumberOfConnections(), VemloConnectionStore::capacity);

    PinIdentifier pin;
    pin.setUniqueModuleId(7);
    pin.pinIndex = 2;
    EXPECT_EQ(store->getConnection(&pin), first) << "the first inserted wins";
    // Pin 2 stays set and is also filed under slots 7 and 9, so a lookup that compared the pin
    // alone would wrongly find a connection here.
    pin.setUniqueModuleId(8);
    EXPECT_EQ(store->getConnection(&pin), nullptr);
    EXPECT_EQ(store->getConnection(nullptr), nullptr);
    // The literal 0 selects the overload that takes an index, while nullptr above can go only to
    // the one that takes a pin. Valid indexes run from 0 to capacity - 1, and the next two calls
    // try the first value beyond each end.
    EXPECT_EQ(store->getConnection(0), first);
    EXPECT_EQ(store->getConnection(VemloConnectionStore::capacity), nullptr);
    EXPECT_EQ(store->getConnection(-1), nullptr);
}

TEST(InstrumentVoices, EveryInputPinHasOneConnectionAndEveryVoiceTheSameCables)
{
    TestInstrument rig(3);
    // The expected count is summed from the identifiers of the note voice's three modules. It is
    // the number of input pins, not of cables, so a pin without a cable has a connection too.
    const int inputs = rig.id(noteKeyboard)->numberOfInputs + rig.id(noteEnvelope)->numberOfInputs
                       + rig.id(noteOutputBus)->numberOfInputs;
    for (VemloSynthesizerVoice* voice : rig.noteVoices)
    {
        ConnectionStore* store = voice->getConnectionManager()->getConnectionStore();
        ASSERT_NE(dynamic_cast<VemloConnectionStore*>(store), nullptr);
        EXPECT_EQ(store->getNumberOfConnections(), inputs);
        EXPECT_EQ(voice->getConnectionManager()->getNextCableId(), 3) << "the three note-voice cables, ids 0..2";
    }
    EXPECT_NE(dynamic_cast<VemloConnectionStore*>(rig.programVoice->getConnectionManager()->getConnectionStore()), nullptr);
    EXPECT_EQ(dynamic_cast<VemloConnectionStore*>(rig.effectVoice->getConnectionManager()->getConnectionStore()), nullptr)
        << "the effect voice keeps the generic store";
}

// Each call that offers the module must be refused, so it stays with the test's unique_ptr
// throughout. The refusals are told apart by status: a bad or taken slot gives indexOutOfRange, a
// missing module or missing set-up gives nullArgument.
TEST(InstrumentVoices, AddingAModuleIsRefusedOutsideTheSlotsOrOnATakenSlot)
{
    TestInstrument rig(1);
    VemloSynthesizerVoice& voice = *rig.noteVoices[0];
    ModuleFactory factory;
    std::unique_ptr<ModuleBase> module(factory.createNewModule(15));
    EXPECT_EQ(voice.addNewModule(module.get(), rig.id(noteEnvelope)), QorlStatus::indexOutOfRange) << "slot 2 is taken";
    std::unique_ptr<ModuleIdentifierBase> outside(createIdentifierOfKind(15));
    outside->moduleSlot = VemloSynthesizerVoice::numberOfModuleSlots;
    EXPECT_EQ(voice.addNewModule(module.get(), outside.get()), QorlStatus::indexOutOfRange);
    EXPECT_EQ(voice.addNewModule(nullptr, rig.id(noteEnvelope)), QorlStatus::nullArgument);
    EXPECT_EQ(voice.addNewModule(15), nullptr) << "no module without its identifier";

    // The module and identifier are the same as in the first call, but this voice was never
    // initialised, so the answer changes from indexOutOfRange to nullArgument.
    VemloSynthesizerVoice bare(nullptr);
    EXPECT_EQ(bare.addNewModule(module.get(), rig.id(noteEnvelope)), QorlStatus::nullArgument) << "before initalizeInternal";
}

TEST(InstrumentVoices, ANoteVoiceIsBusyUntilItsEnvelopesRestAfterTheRelease)
{
    // Notes 0 and 127 are the ends of the MIDI range. Note 0 matters most, since a busy test
    // written as note > 0 would take its voice for a free one.
    for (int note : { 60, 0, 127 })
    {
        SCOPED_TRACE(note);
        TestInstrument rig(1);
        rig.synth.noteOn(1, note, 0.8f);
        rig.step(20);
        EXPECT_EQ(rig.currentNote(0), note);
        EXPECT_EQ(rig.stage(0), 3.0f) << "sustain";
        EXPECT_EQ(rig.keyboardNote(0), note);

        rig.synth.noteOff(1, note, true);
        rig.step();
        EXPECT_EQ(rig.stage(0), 5.0f) << "release";
        EXPECT_EQ(rig.currentNote(0), note) << "still busy while the envelope releases";
        // A 10 ms release is about 14 blocks of 64 samples at 88.2 kHz.
        const int steps = stepsUntilFree(rig, 0, 40);
        // The exact count is left open because one block of the release has already run and the
        // envelope decides when it rests. The lower bound shows that the voice was not freed at
        // the note-off.
        EXPECT_GT(steps, 5);
        EXPECT_LT(steps, 30);
    }
}

TEST(InstrumentVoices, TheBlockThatFreesAVoiceStillDeliversItsAudio)
{
    TestInstrument rig(1);
    float ones[maximumSamplesPerRender];
    for (float& sample : ones)
        sample = 1.0f;
    // Constant ones stand in for the voice's audio, so the bus shows whether the voice contributed
    // without depending on any real sound.
    rig.noteVoices[0]->setVoiceOutputBus(ones, 0);
    rig.noteVoices[0]->setVoiceOutputBus(ones, 1);
    // With the envelope switched off every stage reads 0: the voice frees itself in the first block
    // after the release, and never while the note is held.
    rig.synth.setModuleOnOff(rig.id(noteEnvelope), 0);
    rig.synth.noteOn(1, 64, 1.0f);
    rig.step(3);
    EXPECT_EQ(rig.currentNote(0), 64);
    rig.synth.noteOff(1, 64, true);
    rig.step();
    EXPECT_EQ(rig.currentNote(0), -1);
    // Note voices add into the bus and this one has been busy for four blocks. A value of 1 rather
    // than 4 therefore relies on the bus starting each step from zero.
    EXPECT_EQ(rig.noteBus.audio[0][0], 1.0f);
    EXPECT_EQ(rig.noteBus.audio[1][63], 1.0f);
    rig.step();
    EXPECT_EQ(rig.noteBus.audio[0][0], 0.0f) << "a free voice adds nothing";
}

TEST(InstrumentVoices, ASwitchedOffModuleIsNotRun)
{
    TestInstrument rig(1);
    // The switch goes off before the note-on, so no earlier run for this note can have left a gate
    // value in the keyboard's outputs.
    rig.synth.setModuleOnOff(rig.id(noteKeyboard), 0);
    rig.synth.noteOn(1, 60, 1.0f);
    rig.step(5);
    EXPECT_EQ(rig.keyboard(0, gateOutput), 0.0f);
    EXPECT_EQ(rig.stage(0), 0.0f) << "the envelope never saw a gate";
    EXPECT_EQ(rig.synth.getModuleOnOff(rig.id(noteKeyboard)), 0);
    rig.synth.setModuleOnOff(rig.id(noteKeyboard), 1);
    EXPECT_EQ(rig.synth.getModuleOnOff(rig.id(noteKeyboard)), 1);
}

TEST(InstrumentVoices, ABusPinFollowsItsCablesAcrossRecablingAndSwitchChanges)
{
    // A module keeps from block to block how each pin is reached (one tap, none, or a sum): a new
    // cable, a removed one and a switch change must each show at the next block all the same.
    TestInstrument rig(1);
    // Reads the first value of bus pin 2 afresh at each call, so it shows the state after the
    // latest step.
    auto busValue = [&rig] { return rig.noteVoices[0]->getOutputBusChannel(rig.id(noteOutputBus), 2)[0]; };
    rig.synth.noteOn(1, 60, 0.8f);
    // Twenty blocks bring the envelope to sustain, where its stage stays constant. Later changes
    // at the pin then come from cables and switches alone and can be compared exactly.
    rig.step(20);
    const float envelopeOnly = busValue();
    ASSERT_NE(envelopeOnly, 0.0f) << "the envelope's stage";

    // This cable ends on the pin the envelope already feeds, which turns a single source into a
    // sum.
    const CableIdentifier gate = rig.synth.connectSourceToDestination(rig.id(noteKeyboard), gateOutput, rig.id(noteOutputBus), 2);
    ASSERT_GE(gate.cableId, 0);
    rig.synth.setSourceCableAmount(gate, 1.0f);
    rig.step();
    const float both = busValue();

    // Silencing the envelope isolates the gate's share, so the sum can be checked without knowing
    // either cable's value in advance.
    rig.synth.setModuleOnOff(rig.id(noteEnvelope), 0);
    rig.step();
    const float gateOnly = busValue();
    ASSERT_NE(gateOnly, 0.0f);
    EXPECT_EQ(both, envelopeOnly + gateOnly) << "the new cable is summed with the old one";

    rig.synth.setModuleOnOff(rig.id(noteEnvelope), 1);
    rig.step();
    EXPECT_EQ(busValue(), both) << "the envelope counts again once it is back on";

    rig.synth.disconnectSourceToDestination(gate);
    rig.step();
    EXPECT_EQ(busValue(), envelopeOnly) << "the removed cable no longer counts";
}

TEST(InstrumentVoices, ALegatoChangeMovesTheNoteWithoutRestartingTheEnvelopes)
{
    TestInstrument rig(1);
    rig.synth.noteOn(1, 60, 0.5f);
    rig.step(20);
    const int time = rig.noteOnTime(0);
    // The change goes straight to the voice with gate value 2, the held state. The keyboard module
    // moves to 67 while the voice stays registered under note 60 with its original start time, so
    // the two note numbers differ after a legato change.
    rig.noteVoices[0]->setKeyboardFollowMidiNoteNumber(67, 1.0f, 2);
    rig.step();
    EXPECT_EQ(rig.keyboard(0, gateOutput), 2.0f) << "no block of gate 1";
    EXPECT_EQ(rig.keyboardNote(0), 67);
    EXPECT_EQ(rig.keyboard(0, velocityOutput), 1.0f);
    EXPECT_EQ(rig.stage(0), 3.0f) << "still in sustain";
    EXPECT_EQ(rig.currentNote(0), 60);
    EXPECT_EQ(rig.noteOnTime(0), time);
    EXPECT_TRUE(rig.noteVoices[0]->getNoteOnSwitch());
}

TEST(InstrumentVoices, TheModulationVoiceFollowsTheLastNotePlayed)
{
    TestInstrument rig(2);
    rig.synth.noteOn(1, 60, 0.5f);
    rig.synth.noteOn(1, 72, 0.9f);
    rig.step(2);
    EXPECT_EQ(rig.programKeyboardOutput(gateOutput), 2.0f);
    // Note 72 lies 12 semitones above note 60, and 12 / 48 gives 0.25.
    EXPECT_NEAR(rig.programKeyboardOutput(pitchOutput), 12.0f / 48.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rig.programBus.values[22], rig.programKeyboardOutput(pitchOutput)) << "its bus carries the pitch";
    // Note 60 is still held on the other voice, yet the modulation voice's gate goes to 3
    // (released): it follows the last note, not whether any key is down.
    rig.synth.noteOff(1, 72, true);
    rig.step();
    EXPECT_EQ(rig.programKeyboardOutput(gateOutput), 3.0f);
    rig.synth.noteOn(1, 48, 0.5f);
    rig.synth.allNotesOff(0, false);
    rig.step();
    EXPECT_EQ(rig.keyboard(0, gateOutput), 4.0f) << "cut, not released";
}

TEST(InstrumentVoices, EachVoiceHandsItsBusItsOwnChannels)
{
    TestInstrument rig(1);
    float blocks[2][maximumSamplesPerRender];
    float values[26];
    for (int i = 0; i < maximumSamplesPerRender; ++i)
    {
        // The ramp makes positions readable: sample 5 holds 6 and sample 31 holds 32. Likewise
        // values[k] is 100 + k, so a channel handed to the wrong place shows its own number.
        blocks[0][i] = 1.0f + static_cast<float>(i);
        blocks[1][i] = -1.0f;
    }
    for (int k = 0; k < 26; ++k)
        values[k] = 100.0f + static_cast<float>(k);

    VemloSynthesizerVoice& note = *rig.noteVoices[0];
    note.setVoiceOutputBus(blocks[0], 0);
    note.setVoiceOutputBus(blocks[1], 1);
    for (int k = 2; k < 26; ++k)
        note.setVoiceOutputBus(&values[k], k);
    // A free voice adds nothing to its bus, so the note voice needs a sounding note before it is
    // rendered directly.
    rig.synth.noteOn(1, 60, 1.0f);
    TestBus bus;
    // The preset 10 separates adding from copying: adding sample 5 gives 10 + 6 = 16, copying
    // gives 6.
    bus.audio[0][5] = 10.0f;
    note.renderNextBlock(bus.channels, nullptr);
    EXPECT_EQ(bus.audio[0][5], 16.0f) << "added into the bus";
    EXPECT_EQ(bus.audio[1][63], -1.0f);
    EXPECT_EQ(bus.values[2], 102.0f);
    EXPECT_EQ(bus.values[18], 118.0f);
    EXPECT_EQ(bus.values[19], 0.0f) << "channels above 18 are not handed on";

    VemloProgramVoice& program = *rig.programVoice;
    program.setVoiceOutputBus(blocks[0], 0);
    program.setVoiceOutputBus(blocks[1], 1);
    for (int k = 2; k < 25; ++k)
        program.setVoiceOutputBus(&values[k], k);
    TestBus programBus;
    programBus.audio[0][5] = 10.0f;
    program.renderNextBlock(programBus.channels, nullptr);
    EXPECT_EQ(programBus.audio[0][5], 6.0f) << "copied, not added";
    EXPECT_EQ(programBus.audio[1][0], 0.0f) << "channel 1 is not handed on";
    EXPECT_EQ(programBus.values[24], 124.0f);
    EXPECT_EQ(programBus.values[25], 0.0f);

    VemloEffectVoice& effect = *rig.effectVoice;
    effect.setVoiceOutputBus(blocks[0], 0);
    effect.setVoiceOutputBus(blocks[1], 1);
    // With 32 samples set, indexes 0 to 31 are written, and the 7 preset at index 40 must survive.
    effect.setNumberOfSamplesPerRender(32);
    TestBus effectBus;
    effectBus.audio[0][40] = 7.0f;
    effect.renderNextBlock(effectBus.channels, nullptr);
    EXPECT_EQ(effectBus.audio[0][31], 32.0f);
    EXPECT_EQ(effectBus.audio[1][31], -1.0f);
    EXPECT_EQ(effectBus.audio[0][40], 7.0f) << "32 samples at the device rate";
}

TEST(InstrumentVoices, SetUpCallsReachTheModulesOfTheRightVoices)
{
    TestInstrument rig(2);
    // The same identifier serves every note voice, because the module is looked up by its slot in
    // the chosen voice.
    auto noteModule = [&](int v, int id) { return rig.noteVoices[static_cast<size_t>(v)]->getModuleAtSlot(rig.id(id)->moduleSlot); };
    ModuleBase* programModule = rig.programVoice->getModuleAtSlot(rig.id(programKeyboard)->moduleSlot);
    ModuleBase* effectModule = rig.effectVoice->getModuleAtSlot(rig.id(effectInputBus)->moduleSlot);

    rig.synth.setGlobalTune(1.5f);
    EXPECT_EQ(noteModule(1, noteEnvelope)->getGlobalTune(), 1.5f);
    // These calls bypass the synth, so the checks show that the two voices themselves do not pass
    // the tune on to their modules.
    rig.programVoice->setGlobalTune(1.5f);
    rig.effectVoice->setGlobalTune(1.5f);
    EXPECT_EQ(programModule->getGlobalTune(), 1.0f) << "the modulation voice is not tuned";
    EXPECT_EQ(effectModule->getGlobalTune(), 1.0f);

    rig.synth.setDetuneAmount(0.25f);
    EXPECT_EQ(noteModule(0, noteKeyboard)->getDetuneAmount(), 0.25f);

    // Economy mode halves both block length and rate for the note voices: 32 samples at 44.1 kHz
    // last as long as 64 at 88.2 kHz.
    rig.synth.setAudioEngineEcoMode(1);
    rig.step(); // carried out at the next step
    EXPECT_EQ(rig.noteVoices[0]->getSamplesPerRender(), 32);
    EXPECT_EQ(noteModule(0, noteEnvelope)->samplesPerRender, 32);
    EXPECT_EQ(noteModule(0, noteEnvelope)->sampleRate, 44100.0);
    EXPECT_EQ(programModule->sampleRate, 44100.0);
    EXPECT_EQ(effectModule->econMode, 1);
    EXPECT_EQ(effectModule->sampleRate, 44100.0) << "the effect voice keeps the device rate";
    EXPECT_EQ(effectModule->samplesPerRender, 32);
    rig.synth.setAudioEngineEcoMode(0);
    rig.step();
    EXPECT_EQ(rig.noteVoices[0]->getSamplesPerRender(), 64);
    EXPECT_EQ(noteModule(0, noteEnvelope)->sampleRate, 88200.0);

    // The oversized request is cut to the buffer length before it reaches the modules, so voice
    // and modules agree on the block size.
    rig.noteVoices[0]->setNumberOfSamplesPerRender(1000);
    EXPECT_EQ(rig.noteVoices[0]->getSamplesPerRender(), maximumSamplesPerRender) << "never past the 64-sample buffers";
    EXPECT_EQ(noteModule(0, noteEnvelope)->samplesPerRender, maximumSamplesPerRender);
}
