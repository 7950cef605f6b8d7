// Cables and connections: the summing rule, amount curves by pin types, switches, removal, refused
// connects, and the retiring of lists a block may still read.

#include "Connections/ConnectionManagerBase.h"
#include "Misc/ValueCurves.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/AdsrEnvelopeIdentifier.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/KeyboardFollowIdentifier.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/SingleFilterIdentifier.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/VcaIdentifier.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/WavetableLfoIdentifier.h"
#include "Modules/ModuleBase.h"
#include "Support/ProbeModule.h"
#include "Voice/ModuleManagerBase.h"
#include "Voice/ModuleStore.h"
#include "Voice/SynthesizerVoice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
/** A generic voice holding probe modules under real identifiers, so pins carry real types. */
struct ProbeVoice
{
    // The managers have to exist before add is called, as add goes through both the module manager
    // and the connection manager.
    ProbeVoice() { voice.createManagers(); }

    // Puts a probe into the voice under the given identifier. The order matters: the module is
    // tied to its identifier first, the store then returns the slot, and only after that are the
    // connections made, for an identifier that already carries its slot. The identifier belongs to
    // this struct from here on, while the new module is handed to the store and the test gets a
    // mere reference.
    ProbeModule& add(ModuleIdentifierBase* identifier)
    {
        identifiers.emplace_back(identifier);
        auto* module = new ProbeModule();
        module->moduleIdentifier = identifier;
        // A source that is off contributes nothing to its cables, so every probe starts switched
        // on.
        module->setModuleOnOff(1);
        identifier->moduleSlot = voice.getModuleManager()->getModuleStore()->insertNewModule(module);
        voice.getConnectionManager()->addNewModulesConnections(identifier);
        return *module;
    }

    ConnectionManagerBase& manager() { return *voice.getConnectionManager(); }

    SynthesizerVoice voice;
    std::vector<std::unique_ptr<ModuleIdentifierBase>> identifiers;
};
} // namespace

// The two values give 1.0 * 0.5 + 2.0 * 0.25 = 1.0. A value source has one number per block, so
// this total must appear on all 64 samples and not only on the first.
TEST(Connections, ValueSourcesIntoABlockInputAddTheirTotalToEverySample)
{
    ProbeVoice v;
    auto* follow = createKeyboardFollowIdentifier(); // value outputs
    auto* vca = createVcaIdentifier();               // input 0 is a block
    ProbeModule& source = v.add(follow);
    ProbeModule& destination = v.add(vca);
    source.setOutput(2, 1.0f);
    source.setOutput(3, 2.0f);
    const long a = v.manager().connectSourceToDestination(follow, 2, vca, 0);
    const long b = v.manager().connectSourceToDestination(follow, 3, vca, 0);
    v.manager().setSourceCableAmount(a, 0.5f);
    v.manager().setSourceCableAmount(b, 0.25f);
    v.voice.doModules();
    for (int i = 0; i < 64; ++i)
        ASSERT_FLOAT_EQ(destination.sums[0][i], 1.0f) << i;
}

TEST(Connections, BlockAndValueSourcesIntoOneBlockInputAllAddUp)
{
    // Two block sources sample by sample, then the total of two value sources on every sample: a
    // sum that replaced instead of adding would lose one or the other.
    ProbeVoice v;
    auto* firstBlock = createVcaIdentifier();
    auto* secondBlock = createVcaIdentifier();
    auto* values = createKeyboardFollowIdentifier();
    auto* vca = createVcaIdentifier();
    ProbeModule& ramp = v.add(firstBlock);
    ProbeModule& constant = v.add(secondBlock);
    ProbeModule& follow = v.add(values);
    ProbeModule& destination = v.add(vca);
    for (int i = 0; i < 64; ++i)
        ramp.outputs[0][i] = static_cast<float>(i + 1);
    constant.setOutput(0, 8.0f);
    follow.setOutput(2, 1.0f);
    follow.setOutput(3, 2.0f);
    // Block and value sources take turns in this list, so the result must not depend on cables of
    // one sort being connected together.
    const struct
    {
        ModuleIdentifierBase* source;
        int pin;
        float amount;
    } cables[] = { { firstBlock, 0, 0.5f }, { values, 2, 0.5f }, { secondBlock, 0, 0.25f }, { values, 3, 0.25f } };
    for (const auto& c : cables)
        v.manager().setSourceCableAmount(v.manager().connectSourceToDestination(c.source, c.pin, vca, 0), c.amount);

    // The constant block adds 8.0 * 0.25 = 2.0 and the two values add 0.5 + 0.5 = 1.0. With the
    // ramp at half its height, sample 0 comes to 0.5 + 3.0 = 3.5 and sample 63 to 32.0 + 3.0 =
    // 35.0.
    v.voice.doModules();
    for (int i = 0; i < 64; ++i)
        ASSERT_FLOAT_EQ(destination.sums[0][i], 0.5f * static_cast<float>(i + 1) + 2.0f + 1.0f) << i;
}

// Input 1 of the VCA takes one value per block. The ramp runs from 1 to 64, so half its first
// sample is 0.5, while the mean would give 16.25 and the last sample 32. The element after the
// first must stay 0, which shows that no block was summed into a value input.
TEST(Connections, BlockSourceIntoAValueInputTakesItsFirstSampleOnly)
{
    ProbeVoice v;
    auto* vcaSource = createVcaIdentifier();
    auto* vcaDestination = createVcaIdentifier();
    ProbeModule& source = v.add(vcaSource);
    ProbeModule& destination = v.add(vcaDestination);
    for (int i = 0; i < 64; ++i)
        source.outputs[0][i] = static_cast<float>(i + 1);
    const long id = v.manager().connectSourceToDestination(vcaSource, 0, vcaDestination, 1);
    v.manager().setSourceCableAmount(id, 0.5f);
    v.voice.doModules();
    EXPECT_FLOAT_EQ(destination.sums[1][0], 0.5f);
    EXPECT_FLOAT_EQ(destination.sums[1][1], 0.0f);
}

// Takes one cable through four states: connected but not scaled, scaled, source off, source on
// again. Nothing sets the amount a second time, so the 0.75 at the end shows that the cable kept
// it while its source was silent.
TEST(Connections, CablesFollowTheirAmountAndTheSourceSwitch)
{
    ProbeVoice v;
    auto* vcaSource = createVcaIdentifier();
    auto* vcaDestination = createVcaIdentifier();
    ProbeModule& source = v.add(vcaSource);
    ProbeModule& destination = v.add(vcaDestination);
    source.setOutput(0, 1.0f);
    const long id = v.manager().connectSourceToDestination(vcaSource, 0, vcaDestination, 0);

    v.voice.doModules();
    EXPECT_FLOAT_EQ(destination.sums[0][10], 0.0f) << "a new cable contributes nothing until scaled";

    v.manager().setSourceCableAmount(id, 0.75f);
    v.voice.doModules();
    EXPECT_FLOAT_EQ(destination.sums[0][10], 0.75f);

    source.setModuleOnOff(0);
    v.voice.doModules();
    EXPECT_FLOAT_EQ(destination.sums[0][10], 0.0f) << "a switched-off source is silent";

    source.setModuleOnOff(1);
    v.voice.doModules();
    EXPECT_FLOAT_EQ(destination.sums[0][10], 0.75f) << "switching back on restores the cable";
}

// Connecting the same two pins twice makes two cables, each with its own id and amount. After the
// first is removed, 0.5 must remain: 1.5 would mean that nothing was removed, and 0 that the
// second call had taken the wrong cable.
TEST(Connections, RemovingACableTwiceLeavesTheOthersInPlace)
{
    ProbeVoice v;
    auto* vcaSource = createVcaIdentifier();
    auto* vcaDestination = createVcaIdentifier();
    ProbeModule& source = v.add(vcaSource);
    ProbeModule& destination = v.add(vcaDestination);
    source.setOutput(0, 1.0f);
    const long first = v.manager().connectSourceToDestination(vcaSource, 0, vcaDestination, 0);
    const long second = v.manager().connectSourceToDestination(vcaSource, 0, vcaDestination, 0);
    EXPECT_EQ(second, first + 1) << "cable ids grow one by one";
    v.manager().setSourceCableAmount(first, 1.0f);
    v.manager().setSourceCableAmount(second, 0.5f);

    EXPECT_EQ(v.manager().disconnectSourceToDestination(first), 0);
    // A cable that is already gone counts as removed, so the repeated call returns 0 like the
    // first.
    EXPECT_EQ(v.manager().disconnectSourceToDestination(first), 0);
    v.voice.doModules();
    EXPECT_FLOAT_EQ(destination.sums[0][0], 0.5f);
    EXPECT_EQ(v.manager().getRenderEpoch().getNumRetired(), 0u) << "nothing is kept once no block runs";
}

// The table calls the static mapping with bare type numbers. The second half sends an amount of
// 1.0 through a real cable from an envelope to a filter input and expects the 92 of the first
// case, so the cable must have found the types of its two pins by itself.
TEST(Connections, AmountsFollowTheCurveOfTheirPinTypes)
{
    struct Case
    {
        const char* name;
        int sourceType, destinationType;
        float x, expected;
    };
    // x is the amount as set, expected the amount after mapping, which may lie far outside 0..1: a
    // plain source into a pitch input turns 0.5 into 6. The lfo case takes its expected number
    // from mapValue and so follows that curve if it is ever changed.
    const Case cases[] = {
        { "envelope into a frequency input", 4, 6, 1.0f, 92.0f },
        { "lfo into a plain input is logarithmic", 5, 0, 0.5f, mapValue(1.0f, 1, 0.5f) },
        { "pitch wheel maps everything to zero", 6, 5, 1.0f, 0.0f },
        { "plain source into a pitch input", 0, 5, 0.5f, 6.0f },
        { "key follow into a rate input", 2, 8, 1.0f, 24.0f },
        { "unknown types map to zero", 9, 0, 1.0f, 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(ConnectionManagerBase::mapConnectionAmount(c.sourceType, c.destinationType, c.x), c.expected);
    }

    ProbeVoice v;
    auto* envelope = createAdsrEnvelopeIdentifier();
    auto* filter = createSingleFilterIdentifier();
    v.add(envelope);
    v.add(filter);
    const long id = v.manager().connectSourceToDestination(envelope, 0, filter, 1);
    v.manager().setSourceCableAmount(id, 1.0f);
    // The store finds a connection by the input it feeds, named by the slot of the receiving
    // module and the pin number.
    PinIdentifier frequencyInput;
    frequencyInput.setUniqueModuleId(filter->moduleSlot);
    frequencyInput.pinIndex = 1;
    Connection* connection = v.manager().getConnectionStore()->getConnection(&frequencyInput);
    ASSERT_NE(connection, nullptr);
    ASSERT_EQ(connection->getNumSourceCables(), 1);
    EXPECT_FLOAT_EQ(connection->getSourceCable(0)->getAmount(), 92.0f) << "the cable maps by its own pin types";
}

// A refusal has to return a negative number and leave no trace: the next id is still 0 afterwards,
// and no connection holds a cable.
TEST(Connections, ConnectsToPinsThatDoNotExistAreRefusedAndMakeNothing)
{
    ProbeVoice v;
    auto* lfo = createWavetableLfoIdentifier();
    auto* vca = createVcaIdentifier();
    v.add(lfo);
    v.add(vca);
    struct Case
    {
        const char* name;
        int sourcePin, destinationPin;
    };
    // Each case spoils one end and keeps the other at pin 0, so a refusal comes from the pin that
    // the case names.
    for (const Case& c : { Case { "source pin past the outputs", 2, 0 }, { "negative source pin", -1, 0 },
                           { "destination pin without connection", 0, 2 }, { "negative destination pin", 0, -3 } })
    {
        SCOPED_TRACE(c.name);
        EXPECT_LT(v.manager().connectSourceToDestination(lfo, c.sourcePin, vca, c.destinationPin), 0);
    }
    EXPECT_LT(v.manager().connectSourceToDestination(nullptr, 0, vca, 0), 0);
    EXPECT_EQ(v.manager().getNextCableId(), 0) << "no id was spent on a refused cable";
    // A connection can exist without any cable, so the cables are counted and not the connections.
    for (int i = 0; i < v.manager().getConnectionStore()->getNumberOfConnections(); ++i)
        EXPECT_EQ(v.manager().getConnectionStore()->getConnection(i)->getNumSourceCables(), 0);
}

// Connects and disconnects while a block is marked as running. The block may still be reading the
// lists that these calls replace, so they are retired and not freed. The counts are lower bounds,
// since the rule is that replaced lists wait, not how many of them one change replaces.
TEST(Connections, ListsRetiredDuringABlockAreFreedOnlyAfterIt)
{
    ProbeVoice v;
    auto* vcaSource = createVcaIdentifier();
    auto* vcaDestination = createVcaIdentifier();
    v.add(vcaSource);
    v.add(vcaDestination);
    RenderEpoch& epoch = v.manager().getRenderEpoch();

    // The scope marks a block for as long as it lives. It sits in a unique_ptr so that reset can
    // end the block in the middle of the test.
    auto block = std::make_unique<RenderEpochScope>(epoch); // a block is running on the audio thread
    const long id = v.manager().connectSourceToDestination(vcaSource, 0, vcaDestination, 0);
    EXPECT_GE(epoch.getNumRetired(), 1u) << "the replaced tap list waits for the block";
    v.manager().disconnectSourceToDestination(id);
    // Collecting with the block still open must free nothing, which the count after it confirms.
    epoch.collect();
    EXPECT_GE(epoch.getNumRetired(), 2u) << "the removed cable waits too";
    block.reset();
    epoch.collect();
    EXPECT_EQ(epoch.getNumRetired(), 0u);
}

// uniqueModuleId counts all modules of the voice, instance only those of one kind: the two modules
// of kind 15 are instances 0 and 1, and the first of kind 5 starts at 0 again although its id is
// 2.
TEST(ModuleStore, NumbersModulesInInsertionOrderAndRunsThemInThatOrder)
{
    SynthesizerVoice voice;
    voice.createManagers();
    ModuleIdentifierBase* first = voice.addNewModule(15);
    ModuleIdentifierBase* second = voice.addNewModule(15);
    ModuleIdentifierBase* third = voice.addNewModule(5);
    // The identifiers that addNewModule returns are released by the caller, here through these
    // pointers.
    std::unique_ptr<ModuleIdentifierBase> owned[] = { std::unique_ptr<ModuleIdentifierBase>(first),
                                                      std::unique_ptr<ModuleIdentifierBase>(second),
                                                      std::unique_ptr<ModuleIdentifierBase>(third) };
    EXPECT_EQ(first->uniqueModuleId, 0);
    EXPECT_EQ(second->uniqueModuleId, 1);
    EXPECT_EQ(third->uniqueModuleId, 2);
    EXPECT_EQ(first->instance, 0);
    EXPECT_EQ(second->instance, 1);
    EXPECT_EQ(third->instance, 0);
    ASSERT_NE(voice.getModule(2), nullptr);
    EXPECT_EQ(voice.getModule(2)->moduleIdentifier, third);
    EXPECT_EQ(voice.getModule(3), nullptr);

    // Removing leaves a gap: module 2 is still found under 2 and does not move down to 1, so
    // numbers held elsewhere keep their meaning.
    voice.removeModule(1);
    EXPECT_EQ(voice.getModule(1), nullptr);
    EXPECT_NE(voice.getModule(2), nullptr) << "removing keeps the others and their numbers";
    EXPECT_EQ(voice.addNewModule(48), nullptr) << "a kind without a module adds nothing";
}

// Takes a voice from free to playing and back. It plays as long as it holds a note, and it gives
// the note up after a block in which channel 2 reads zero; the audio of that block is still mixed
// in.
TEST(GenericNoteVoice, RendersWhileItHoldsANoteAndFreesItselfWhenChannelTwoReadsZero)
{
    ProbeVoice v;
    auto* bus = createVcaIdentifier();
    ProbeModule& output = v.add(bus);
    output.setOutput(0, 0.25f); // channel 0: the audio
    output.outputs[1][0] = 1.0f; // channel 2: the envelope state, still sounding
    // The audio is bound through the module's pin, the envelope state through the probe's own
    // buffer. Writing one float to outputs[1][0] is therefore enough to end the note.
    v.voice.connectSourceToExternalBuffer(bus, 0, 0);
    v.voice.setVoiceOutputBus(output.outputs[1], 2);

    // These buffers are not cleared between the calls, and the voice adds to them: left[0] is 0
    // while the voice is free, 0.25 after the first sounding block and 0.5 after the second.
    float left[32] {}, right[32] {};
    float* outputs[] = { left, right };
    v.voice.renderNextBlock(outputs, nullptr);
    EXPECT_EQ(left[0], 0.0f) << "a free voice adds nothing";

    // A free voice is marked by -1, so 0 must not be taken for "no note".
    v.voice.setCurrentNote(0); // note 0 is a note like any other
    v.voice.renderNextBlock(outputs, nullptr);
    EXPECT_FLOAT_EQ(left[31], 0.25f);
    EXPECT_FLOAT_EQ(right[31], 0.25f) << "channel 0 goes to both outputs";
    EXPECT_EQ(v.voice.getCurrentNote(), 0);

    output.outputs[1][0] = 0.0f; // the envelope came to rest
    v.voice.renderNextBlock(outputs, nullptr);
    EXPECT_FLOAT_EQ(left[0], 0.5f) << "the last block is still delivered";
    EXPECT_EQ(v.voice.getCurrentNote(), -1);
    // By now the voice is free and was never given a channel, yet it answers yes for channel 7.
    EXPECT_TRUE(v.voice.isPlayingChannel(7));
}
