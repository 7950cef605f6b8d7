// The processor's state block: the `stateinfo` document in the binary XML container, written at
// shutdown and read at start. Only the OSC receiver is restored; the sender starts off.

#include "Standalone/Vemlo_AudioProcessor.h"

#include "Synthesizer/OscPortText.h"
#include "Synthesizer/OscServer.h"
#include "Utils/Qorl_Utils.h"

namespace
{
const char* const rootTag = "stateinfo";
const char* const oscEnabledAttribute = "oscenabled";
const char* const oscPortAttribute = "oscport";
const char* const appleRemoteAttribute = "appleremote";
const char* const missing = "error";
} // namespace

void VemloAudioProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    juce::XmlElement state(rootTag);
    const bool listening = oscServer->isOscServerEnabled();
    state.setAttribute(oscEnabledAttribute, listening ? 1 : 0);
    if (listening)
        state.setAttribute(oscPortAttribute, oscServer->getCurrentPortAddress());
    state.setAttribute(appleRemoteAttribute, appleRemoteMode);
    QorlUtils::copyXmlToBinary(state, destination);
}

void VemloAudioProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    const std::unique_ptr<juce::XmlElement> state = QorlUtils::getXmlFromBinary(data, sizeInBytes);
    if (state == nullptr || !state->hasTagName(rootTag))
        return;

    if (state->getBoolAttribute(oscEnabledAttribute, false))
    {
        // A port that is not one (a damaged block) leaves the receiver as it is, like a missing one.
        const juce::String port = state->getStringAttribute(oscPortAttribute, missing);
        int portNumber = 0;
        juce::String canonical;
        if (port != missing && OscPortText::parse(port.toRawUTF8(), portNumber, canonical))
        {
            if (oscServer->isOscServerEnabled())
                oscServer->disableOscServer();
            oscServer->enableOscServer(port.toRawUTF8()); // a port that cannot be opened leaves it off
        }
    }
    else if (oscServer->isOscServerEnabled())
    {
        oscServer->disableOscServer();
    }
}
