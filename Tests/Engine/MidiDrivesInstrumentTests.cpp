// MIDI buffers drive the instrument: the MIDI processor's synchronous messages reach the
// synthesizer, whose voices then play, bend and release, and a learned controller changes a
// parameter in the config the envelopes read.

#include "Engine/MidiProcessorRig.h"
#include "Engine/TestInstrument.h"
#include "Parameters/ParameterManagerBase.h"
#include "Parameters/ParameterManagerOwnerInterface.h"

#include <gtest/gtest.h>

using namespace instrument;
using juce::MidiMessage;

TEST(MidiDrivesInstrument, NotesWheelAndAllNotesOffPlayTheVoices)
{
    TestInstrument rig(2);
    MidiProcessorRig midi;
    midi.processor->addQorlSyncListener(&rig.synth);

    midi.play({ MidiMessage::noteOn(1, 64, (juce::uint8) 100), MidiMessage::pitchWheel(1, 16383) });
    rig.step(20);
    EXPECT_EQ(rig.currentNote(0), 64);
    EXPECT_EQ(rig.keyboardNote(0), 64);
    EXPECT_EQ(rig.stage(0), 3.0f) << "sustain";
    EXPECT_FLOAT_EQ(rig.keyboard(0, wheelOutput), static_cast<float>((16383.0 / 8192.0 - 1.0) / 48.0))
        << "the full wheel range is 1/48 above the centre";

    midi.processor->noteOnInternalLock(1, 67, 0.5f); // the on-screen keyboard, from the message thread
    midi.play({});
    rig.step(20);
    EXPECT_EQ(rig.currentNote(1), 67);

    midi.play({ MidiMessage::allNotesOff(1) });
    rig.step();
    EXPECT_EQ(rig.stage(0), 5.0f) << "release";
    EXPECT_EQ(rig.stage(1), 5.0f) << "release";
}

TEST(MidiDrivesInstrument, OneSubBlockDispatchesItsEventsAndRendersInsideOneAudioBlockScope)
{
    // Sits behind the synthesizer on the MIDI processor's list: sees what the note path sees.
    struct ScopeProbe : QorlMessageListener
    {
        explicit ScopeProbe(VemloSynthesizer& s) : synth(s) {}
        int handleQorlMessage(const QorlMessage*) override
        {
            ++messages;
            insideBlock = insideBlock && synth.getRenderEpoch().isBlockRunning();
            return 0;
        }
        VemloSynthesizer& synth;
        int messages = 0;
        bool insideBlock = true;
    };

    TestInstrument rig(2);
    MidiProcessorRig midi;
    ScopeProbe probe(rig.synth);
    midi.processor->addQorlSyncListener(&rig.synth);
    midi.processor->addQorlSyncListener(&probe);

    juce::MidiBuffer events;
    events.addEvent(MidiMessage::noteOn(1, 64, (juce::uint8) 100), 3);
    events.addEvent(MidiMessage::noteOn(1, 67, (juce::uint8) 100), 40); // the next sub-block's
    float left[32] {}, right[32] {};
    float* outputs[2] = { left, right };
    EXPECT_EQ(rig.synth.renderSubBlock(midi.processor.get(), events, 0, outputs, 32), 0);

    EXPECT_EQ(probe.messages, 1);
    EXPECT_TRUE(probe.insideBlock) << "the voice and sound lists the note walks stay while it walks them";
    EXPECT_EQ(rig.currentNote(0), 64) << "the note reached its voice before the sub-block rendered";
    EXPECT_EQ(rig.currentNote(1), -1);
    EXPECT_FALSE(rig.synth.getRenderEpoch().isBlockRunning());
    EXPECT_EQ(rig.synth.getRenderEpoch().getNumOverlappingBlocks(), 0u) << "one scope, not one inside another";
}

TEST(MidiDrivesInstrument, ALearnedControllerSetsTheEnvelopesSustain)
{
    struct Owner : ParameterManagerOwnerInterface
    {
        explicit Owner(QorlSynthesizerInterface& s) : synthesizer(s) {}
        QorlSynthesizerInterface* getQorlSynthesizerInterface() override { return &synthesizer; }
        QorlSynthesizerInterface& synthesizer;
    };
    // The audio processor's part: -20108 sets the parameter as a host-notifying change, through
    // the audio thread's entry (the dispatch posts it there).
    struct ProcessorStandIn : QorlMessageListener
    {
        explicit ProcessorStandIn(ParameterManagerBase& m) : manager(m) {}
        int handleQorlMessage(const QorlMessage* message) override
        {
            return message->messageCode == -20108 ? manager.setParameterFromAudioThread(message->intValue1, message->floatValue1) : 0;
        }
        ParameterManagerBase& manager;
    };

    TestInstrument rig(1);
    Owner owner(rig.synth);
    MidiProcessorRig midi;
    ParameterManagerBase manager(&owner);
    ASSERT_EQ(manager.addParametersFromCatalogue(midi.catalogue, VemloParameterInfo::numParameters, &rig.synth), 0);
    ProcessorStandIn processor(manager);
    midi.processor->addQorlSyncListener(&processor);
    midi.processor->addQorlSyncListener(&rig.synth);

    midi.processor->setMidiLearn(true);
    midi.processor->setCurrentFocusParamId(5); // "AdsrEnv1/Sustain" of the note voices, linear 0..1
    midi.controller(74, 32);
    EXPECT_EQ(rig.config(noteEnvelope).getMappedChunkValue(2), 0.25f) << "32 / 128";
    midi.controller(74, 96);
    EXPECT_EQ(rig.config(noteEnvelope).getMappedChunkValue(2), 0.75f);
    EXPECT_EQ(rig.config(noteEnvelope).getUnmappedChunkValue(2), 0.75f);
}
