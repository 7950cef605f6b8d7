// The processor's state block through the settings file's text: what it holds, what a fresh
// processor restores from it, and hostile blocks and texts that must change nothing.

#include "OscPeers.h"
#include "ProcessorRig.h"

#include "Common/Presets/Vemlo_PresetManager.h"
#include "Engine/BusRecorder.h"
#include "Presets/Qorl_Preset.h"
#include "Standalone/Vemlo_StateText.h"
#include "Synthesizer/OscServer.h"
#include "Utils/Qorl_Status.h"
#include "Utils/Qorl_Utils.h"

#include <gtest/gtest.h>

namespace
{
using namespace oscpeers;

// Parses the text and packs it into the binary form that setStateInformation reads. Text that does
// not parse gives an empty block, so a typo in a test's XML shows up as a failed restore and not
// as an error here.
juce::MemoryBlock container(const juce::String& xml)
{
    juce::MemoryBlock block;
    if (auto element = juce::XmlDocument::parse(xml))
        QorlUtils::copyXmlToBinary(*element, block);
    return block;
}

TEST(ProcessorState, TheListeningReceiverIsStoredAndRestoredInAFreshProcessor)
{
    // freeUdpPort releases the port before it returns, so nothing reserves it. The assertion on
    // enableOscServer below catches the case where another program took it in between.
    const int port = freeUdpPort();
    juce::String text;
    {
        // The inner scope ends this processor before the second one is made, because both need the
        // same port.
        ProcessorRig first;
        ASSERT_EQ(first.processor->getOscServerInterface()->enableOscServer(juce::String(port).toRawUTF8()),
                  QorlStatus::oscServerStarted);
        juce::MemoryBlock block;
        first.processor->getStateInformation(block);
        const auto state = QorlUtils::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getTagName(), "stateinfo");
        EXPECT_EQ(state->getStringAttribute("oscenabled"), "1");
        EXPECT_EQ(state->getStringAttribute("oscport"), juce::String(port));
        EXPECT_EQ(state->getStringAttribute("appleremote"), "0");
        // The block crosses over as text, the form in which the settings file keeps it, so encode
        // and decode are tested along with the state itself.
        text = VemloStateText::encode(block);
    }
    // The destructor must have stopped the receiver. With the port still bound, the second
    // processor could not listen on it.
    EXPECT_FALSE(portIsBound(port));

    // Each ProcessorRig has a support folder of its own, so the port can reach this processor
    // through the text alone.
    ProcessorRig second;
    juce::MemoryBlock restored;
    ASSERT_TRUE(VemloStateText::decode(text, restored));
    second.processor->setStateInformation(restored.getData(), static_cast<int>(restored.getSize()));
    EXPECT_TRUE(second.processor->getOscServerInterface()->isOscServerEnabled());
    EXPECT_EQ(second.processor->getOscServerInterface()->getCurrentPortAddress(), juce::String(port));
    EXPECT_TRUE(oscsend(port, "/AdsrEnv1/Attack", "f", { "0.25" }));
    // The message comes from another process and arrives some time after oscsend returns, so the
    // check runs the message loop until the value is there. 0.25 is exact in binary, which makes
    // the plain comparison valid.
    EXPECT_TRUE(waitFor([&] { return second.processor->getParameter(3) == 0.25f; }));
}

TEST(ProcessorState, AStoppedReceiverIsStoredAsOffAndStopsOneThatListens)
{
    ProcessorRig rig;
    juce::MemoryBlock block;
    // Taken while the receiver is off. The same block is put back further down, when the receiver
    // is listening, to show that a stored "0" stops it and is not just ignored.
    rig.processor->getStateInformation(block);
    const auto state = QorlUtils::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getStringAttribute("oscenabled"), "0");
    EXPECT_FALSE(state->hasAttribute("oscport"));

    OscServerInterface& receiver = *rig.processor->getOscServerInterface();
    ASSERT_EQ(receiver.enableOscServer(juce::String(freeUdpPort()).toRawUTF8()), QorlStatus::oscServerStarted);
    rig.processor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_FALSE(receiver.isOscServerEnabled());
}

// Catches a damaged block that switches the receiver, moves its port or crashes the reader.
TEST(ProcessorState, DamagedBlocksChangeNothing)
{
    ProcessorRig rig;
    // The receiver listens on a known port before the first case, so being switched off and being
    // moved would both show.
    OscServerInterface& receiver = *rig.processor->getOscServerInterface();
    const int port = freeUdpPort();
    ASSERT_EQ(receiver.enableOscServer(juce::String(port).toRawUTF8()), QorlStatus::oscServerStarted);

    juce::MemoryBlock noise;
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    juce::Random random(3);
    // The loop only brings the block to 300 bytes; fillBitsRandomly then overwrites what was
    // appended.
    for (int i = 0; i < 300; ++i)
        noise.append(&i, 1);
    random.fillBitsRandomly(noise.getData(), noise.getSize());
    // Several of these carry a request that would show if it were obeyed: the wrong root holds
    // oscenabled="0", which would stop the receiver, and 70000 lies above 65535, the highest UDP
    // port.
    const struct
    {
        const char* name;
        juce::MemoryBlock block;
    } cases[] = {
        { "empty", {} },
        { "noise", noise },
        { "another root", container("<Vemlo_Preset oscenabled=\"0\"/>") },
        { "enabled without a port", container("<stateinfo oscenabled=\"1\"/>") },
        { "a port out of range", container("<stateinfo oscenabled=\"1\" oscport=\"70000\"/>") },
        { "a port that is a name", container("<stateinfo oscenabled=\"1\" oscport=\"osc\"/>") },
        { "the container cut short",
          []
          {
              // The whole container would switch the receiver off, so a reader that accepts the
              // remaining half is caught by the checks below.
              juce::MemoryBlock b = container("<stateinfo oscenabled=\"0\"/>");
              b.setSize(b.getSize() / 2);
              return b;
          }() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The receiver is not restarted between cases. Once one case has changed it, the following
        // ones fail too, so the first failing name is the one to look at.
        rig.processor->setStateInformation(c.block.getData(), static_cast<int>(c.block.getSize()));
        EXPECT_TRUE(receiver.isOscServerEnabled());
        EXPECT_EQ(receiver.getCurrentPortAddress(), juce::String(port));
    }
    // A null pointer with a size above zero: the size alone must not lead to a read.
    rig.processor->setStateInformation(nullptr, 100);
    EXPECT_TRUE(receiver.isOscServerEnabled());
}

// Catches JUCE's decoder trusting the count ("-1.AAAA" asks it for 2^64 - 1 bytes).
TEST(ProcessorState, SettingsTextsWhoseCountDoesNotFitAreRefused)
{
    // Filled beforehand, so that the loop can tell a refusal that leaves the target alone from one
    // that clears or resizes it.
    juce::MemoryBlock block;
    block.append("kept", 4);
    // The text is a byte count, a dot and characters of six bits each. "AAAA" carries 24 bits, or
    // 3 bytes, so a count of 12 does not fit, and " 3.AAAA" is refused for its leading space
    // although 3 would. 4294967297 is 2^32 + 1, which becomes 1 when cut to 32 bits.
    for (const char* text : { "-1.AAAA", "99999999.AAAA", "4294967297.AAAA", "", "AAAA", ".AAAA", "4.AA", "12.AAAA",
                              "1e3.AAAA", " 3.AAAA" })
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(VemloStateText::decode(text, block));
        EXPECT_EQ(block.toString(), "kept");
    }
    // The round trip shows that decode does not pass the loop above by refusing everything.
    juce::MemoryBlock stored;
    stored.append("state", 5);
    juce::MemoryBlock decoded;
    ASSERT_TRUE(VemloStateText::decode(VemloStateText::encode(stored), decoded));
    EXPECT_EQ(decoded, stored);
}
} // namespace

namespace
{
// Index of the parameter that the first test sets through /AdsrEnv1/Attack.
constexpr int attack1 = 3;

/** Processors made one after another in one support folder, as the application makes them
    between runs. */
class ProcessorStateWithPresets : public ::testing::Test
{
protected:
    static std::unique_ptr<VemloAudioProcessor> make()
    {
        std::unique_ptr<VemloAudioProcessor> made(static_cast<VemloAudioProcessor*>(createPluginFilter()));
        // Gives the messages that the start leaves for the message thread time to arrive, so that
        // they cannot overwrite what a test sets next.
        pumpMessageThread(50);
        return made;
    }
    static juce::MemoryBlock stateOf(VemloAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation(block);
        return block;
    }
    // Null when the block holds no readable document, hence the ASSERT_NE in the tests before they
    // use the result.
    static std::unique_ptr<juce::XmlElement> documentOf(const juce::MemoryBlock& block)
    {
        return QorlUtils::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    }
    static void restore(VemloAudioProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation(block.getData(), static_cast<int>(block.getSize()));
        // Pumps again after the restore, so that work it leaves to the message thread is done
        // before a test looks at the result.
        pumpMessageThread(50);
    }

    /** Saves a library preset "Pad" with the attack at 0.25 and plays on with 0.75; returns the
        preset's identifier text and, in `state`, the processor's state block. */
    juce::String saveLibraryPreset(juce::MemoryBlock& state, int oscPort = 0)
    {
        // The two attack values mark where a sound came from: 0.25 is in the preset's file, 0.75
        // only in the state block. The processor ends when this method returns, which frees the
        // OSC port for the next one.
        auto first = make();
        first->SetParameterFromEditor(attack1, 0.25f);
        EXPECT_EQ(first->getPresetManager()->saveAsCurrentPreset("Pad", "User"), 0);
        first->SetParameterFromEditor(attack1, 0.75f);
        if (oscPort != 0)
            first->getOscServerInterface()->enableOscServer(juce::String(oscPort).toRawUTF8());
        // Has to follow the second attack value and the start of the receiver, since the block
        // records both.
        state = stateOf(*first);
        return first->getPresetManager()->getCurrentPreset()->uid.toString();
    }

    // Belongs to the fixture, so it outlives the processors made in a test body and is shared by
    // them: a preset saved by one is found by the next.
    ScopedSupportHome home;
};

TEST_F(ProcessorStateWithPresets, TheSoundItsLibraryPresetAndTheReceiverComeBackInAFreshProcessor)
{
    const int port = freeUdpPort();
    juce::MemoryBlock state;
    const juce::String uid = saveLibraryPreset(state, port);
    const auto document = documentOf(state);
    ASSERT_NE(document, nullptr);
    juce::StringArray attributes; // in the order they are written
    for (int i = 0; i < document->getNumAttributes(); ++i)
        attributes.add(document->getAttributeName(i));
    // There is no currentprogram among the names: the sound itself travels as the Vemlo_Preset
    // child element.
    EXPECT_EQ(attributes.joinIntoString(","), "currentprogramunsaved,oscenabled,oscport,appleremote");
    // Moving the attack to 0.75 after saving does not raise this flag. It is 1 for a sound that
    // was not saved to the library, as OfTwoSoundsInABlockTheSecondWins asserts.
    EXPECT_EQ(document->getStringAttribute("currentprogramunsaved"), "0");
    EXPECT_EQ(document->getStringAttribute("oscport"), juce::String(port));
    ASSERT_EQ(document->getNumChildElements(), 1);
    EXPECT_TRUE(document->getChildElement(0)->hasTagName("Vemlo_Preset"));

    auto second = make();
    // Without this, a start that already gave 0.75 would let the check after the restore pass for
    // nothing.
    EXPECT_NE(second->getParameter(attack1), 0.75f);
    restore(*second, state);
    const QorlPreset* current = second->getPresetManager()->getCurrentPreset();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->name, "Pad");
    EXPECT_EQ(current->uid.toString(), uid);
    EXPECT_FALSE(second->getPresetManager()->isCurrentPresetUnsaved());
    EXPECT_EQ(second->getParameter(attack1), 0.75f); // the state's sound, not the file's
    EXPECT_TRUE(second->getOscServerInterface()->isOscServerEnabled());
    EXPECT_EQ(second->getOscServerInterface()->getCurrentPortAddress(), juce::String(port));
}

// Catches a reader that matches the block's names with letter case, as no stored document is read.
TEST_F(ProcessorStateWithPresets, NamesInAnotherLetterCaseAreReadAsTheirs)
{
    const int port = freeUdpPort();
    juce::MemoryBlock state;
    saveLibraryPreset(state, port);
    const auto document = documentOf(state);
    ASSERT_NE(document, nullptr);
    // Rebuilds the document with the root and the attribute names in capitals and the sound's tag
    // in small letters; the values stay as they were.
    juce::XmlElement shouted("STATEINFO");
    for (int i = 0; i < document->getNumAttributes(); ++i)
        shouted.setAttribute(document->getAttributeName(i).toUpperCase(), document->getAttributeValue(i));
    // A deep copy, because addChildElement takes ownership of what it is given and the original
    // child still belongs to `document`.
    auto* sound = new juce::XmlElement(*document->getChildElement(0));
    sound->setTagName("vemlo_preset");
    shouted.addChildElement(sound);

    auto second = make();
    restore(*second, container(shouted.toString()));
    EXPECT_EQ(second->getPresetManager()->getCurrentPreset()->name, "Pad");
    EXPECT_EQ(second->getParameter(attack1), 0.75f);
    EXPECT_TRUE(second->getOscServerInterface()->isOscServerEnabled());
    EXPECT_EQ(second->getOscServerInterface()->getCurrentPortAddress(), juce::String(port));
}

TEST_F(ProcessorStateWithPresets, ABlockNamingALibraryPresetLoadsItUnlessItHoldsASound)
{
    juce::MemoryBlock saved;
    const juce::String uid = saveLibraryPreset(saved);
    const auto savedDocument = documentOf(saved);
    ASSERT_NE(savedDocument, nullptr);

    // Holds no sound of its own, only the preset's identifier, so the attack has to come from the
    // library file.
    auto named = juce::parseXML("<stateinfo oscenabled=\"0\"/>");
    named->setAttribute("currentprogram", uid);
    auto processor = make();
    restore(*processor, container(named->toString()));
    EXPECT_EQ(processor->getPresetManager()->getCurrentPreset()->name, "Pad");
    EXPECT_EQ(processor->getParameter(attack1), 0.25f); // the file's sound

    // Holds the sound with 0.75 and also names the preset whose file has 0.25, so the attack
    // afterwards tells which of the two was used.
    juce::XmlElement both(*savedDocument);
    both.setAttribute("currentprogram", uid);
    auto other = make();
    restore(*other, container(both.toString()));
    EXPECT_EQ(other->getParameter(attack1), 0.75f); // only the sound it holds
}

TEST_F(ProcessorStateWithPresets, OfTwoSoundsInABlockTheSecondWins)
{
    auto source = make();
    source->SetParameterFromEditor(attack1, 0.25f);
    const auto firstSound = documentOf(stateOf(*source));
    source->SetParameterFromEditor(attack1, 0.5f);
    const auto secondSound = documentOf(stateOf(*source));
    // Ends the source before the next processor is made, in keeping with the fixture's one after
    // another.
    source.reset();
    ASSERT_NE(firstSound, nullptr);
    ASSERT_NE(secondSound, nullptr);
    ASSERT_EQ(firstSound->getStringAttribute("currentprogramunsaved"), "1"); // the start's new sound

    // Children are appended, so 0.25 is read before 0.5. A reader that stops at the first sound
    // would leave the attack at 0.25.
    juce::XmlElement twice("stateinfo");
    twice.setAttribute("currentprogramunsaved", 1);
    twice.setAttribute("oscenabled", 0);
    twice.addChildElement(new juce::XmlElement(*firstSound->getChildElement(0)));
    twice.addChildElement(new juce::XmlElement(*secondSound->getChildElement(0)));
    auto processor = make();
    restore(*processor, container(twice.toString()));
    EXPECT_EQ(processor->getParameter(attack1), 0.5f);
    EXPECT_TRUE(processor->getPresetManager()->isCurrentPresetUnsaved());
}

TEST_F(ProcessorStateWithPresets, TheFirstPresetIsLoadedWhenTheProcessorIsMade)
{
    auto processor = make();
    EXPECT_NE(processor->getPresetManagerInterface(), nullptr);
    ASSERT_NE(processor->getPresetManager()->getCurrentPreset(), nullptr);

    // A block with nothing to restore keeps the sound the start gave.
    const float attack = processor->getParameter(attack1);
    // "error" matches no preset and there is no sound element, so neither way of restoring a sound
    // applies.
    restore(*processor, container("<stateinfo oscenabled=\"0\" currentprogram=\"error\"/>"));
    EXPECT_EQ(processor->getParameter(attack1), attack);
}
} // namespace
