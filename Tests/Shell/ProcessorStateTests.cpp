// The processor's state block through the settings file's text: what it holds, what a fresh
// processor restores from it, and hostile blocks and texts that must change nothing.

#include "OscPeers.h"
#include "ProcessorRig.h"

#include "Standalone/Vemlo_StateText.h"
#include "Synthesizer/OscServer.h"
#include "Utils/Qorl_Status.h"
#include "Utils/Qorl_Utils.h"

#include <gtest/gtest.h>

namespace
{
using namespace oscpeers;

juce::MemoryBlock container(const juce::String& xml)
{
    juce::MemoryBlock block;
    if (auto element = juce::XmlDocument::parse(xml))
        QorlUtils::copyXmlToBinary(*element, block);
    return block;
}

TEST(ProcessorState, TheListeningReceiverIsStoredAndRestoredInAFreshProcessor)
{
    const int port = freeUdpPort();
    juce::String text;
    {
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
        text = VemloStateText::encode(block);
    }
    EXPECT_FALSE(portIsBound(port));

    ProcessorRig second;
    juce::MemoryBlock restored;
    ASSERT_TRUE(VemloStateText::decode(text, restored));
    second.processor->setStateInformation(restored.getData(), static_cast<int>(restored.getSize()));
    EXPECT_TRUE(second.processor->getOscServerInterface()->isOscServerEnabled());
    EXPECT_EQ(second.processor->getOscServerInterface()->getCurrentPortAddress(), juce::String(port));
    EXPECT_TRUE(oscsend(port, "/AdsrEnv1/Attack", "f", { "0.25" }));
    EXPECT_TRUE(waitFor([&] { return second.processor->getParameter(3) == 0.25f; }));
}

TEST(ProcessorState, AStoppedReceiverIsStoredAsOffAndStopsOneThatListens)
{
    ProcessorRig rig;
    juce::MemoryBlock block;
    rig.processor->getStateInformation(block);
    const auto state = QorlUtils::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getStringAttribute("oscenabled"), "0");
    EXPECT_FALSE(state->hasAttribute("oscport"));
    EXPECT_FALSE(state->hasAttribute("currentprogramunsaved"));

    OscServerInterface& receiver = *rig.processor->getOscServerInterface();
    ASSERT_EQ(receiver.enableOscServer(juce::String(freeUdpPort()).toRawUTF8()), QorlStatus::oscServerStarted);
    rig.processor->setStateInformation(block.getData(), static_cast<int>(block.getSize()));
    EXPECT_FALSE(receiver.isOscServerEnabled());
}

// Catches a damaged block that switches the receiver, moves its port or crashes the reader.
TEST(ProcessorState, DamagedBlocksChangeNothing)
{
    ProcessorRig rig;
    OscServerInterface& receiver = *rig.processor->getOscServerInterface();
    const int port = freeUdpPort();
    ASSERT_EQ(receiver.enableOscServer(juce::String(port).toRawUTF8()), QorlStatus::oscServerStarted);

    juce::MemoryBlock noise;
    juce::Random random(3);
    for (int i = 0; i < 300; ++i)
        noise.append(&i, 1);
    random.fillBitsRandomly(noise.getData(), noise.getSize());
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
              juce::MemoryBlock b = container("<stateinfo oscenabled=\"0\"/>");
              b.setSize(b.getSize() / 2);
              return b;
          }() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        rig.processor->setStateInformation(c.block.getData(), static_cast<int>(c.block.getSize()));
        EXPECT_TRUE(receiver.isOscServerEnabled());
        EXPECT_EQ(receiver.getCurrentPortAddress(), juce::String(port));
    }
    rig.processor->setStateInformation(nullptr, 100);
    EXPECT_TRUE(receiver.isOscServerEnabled());
}

// Catches JUCE's decoder trusting the count ("-1.AAAA" asks it for 2^64 - 1 bytes).
TEST(ProcessorState, SettingsTextsWhoseCountDoesNotFitAreRefused)
{
    juce::MemoryBlock block;
    block.append("kept", 4);
    for (const char* text : { "-1.AAAA", "99999999.AAAA", "4294967297.AAAA", "", "AAAA", ".AAAA", "4.AA", "12.AAAA",
                              "1e3.AAAA", " 3.AAAA" })
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(VemloStateText::decode(text, block));
        EXPECT_EQ(block.toString(), "kept");
    }
    juce::MemoryBlock stored;
    stored.append("state", 5);
    juce::MemoryBlock decoded;
    ASSERT_TRUE(VemloStateText::decode(VemloStateText::encode(stored), decoded));
    EXPECT_EQ(decoded, stored);
}
} // namespace
