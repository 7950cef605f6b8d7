/*
 * Sends parameter changes out as OSC datagrams and holds back those that would loop to the own
 * receiver. noteValueFromOsc records an incoming value under its index; the next change handled
 * for that index consumes the record and compares the two. The map has no lock, so both calls
 * belong on one thread.
 */
#include "Synthesizer/OscClient.h"

#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "PeldsOSCLib/OscMessage.h"
#include "Synthesizer/OscPortText.h"
#include "Synthesizer/OscServerInterface.h"
#include "Utils/Qorl_Status.h"

#include <cstring>

namespace
{
std::uint32_t bitsOf(float value)
{
    // Comparing bits instead of floats makes the match exact: 0.0 and -0.0 differ, and a NaN
    // equals its own copy.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}
} // namespace

OscClient::OscClient(const char* port, const char* host)
{
    changePortAddress(juce::String::fromUTF8(port));
    changeIpAddress(juce::String::fromUTF8(host));
}

void OscClient::changePortAddress(const juce::String& text)
{
    juce::String canonical;
    int port = 0;
    if (OscPortText::parse(text.toRawUTF8(), port, canonical))
    {
        portText = canonical;
        portNumber = port;
    }
    else
    {
        // The rejected text stays readable, while port 0 makes transmitOscMessage drop everything.
        portText = text;
        portNumber = 0;
    }
    socket.setPort(portNumber);
}

void OscClient::changeIpAddress(const juce::String& text)
{
    hostText = text;
    socket.setAddress(text.toStdString());
}

int OscClient::handleQorlMessage(const QorlMessage* message)
{
    if (message == nullptr || message->messageCode != QorlMessageCode::parameterChanged)
        return QorlStatus::messageNotHandled;

    const auto fromOsc = valuesFromOsc.find(message->intValue1);
    if (fromOsc != valuesFromOsc.end())
    {
        const bool sameValue = fromOsc->second == bitsOf(message->floatValue1);
        // Erased even on a mismatch, so one record covers one change: with 0.5 recorded, a
        // reported 0.25 is sent, and so is a later 0.5.
        valuesFromOsc.erase(fromOsc);
        if (sameValue && isSendingToOwnReceiver())
            return 0;
    }
    const auto* path = static_cast<const char*>(message->pointerValue);
    if (path != nullptr)
        transmitOscMessage(juce::String::fromUTF8(path), message->floatValue1);
    return 0;
}

void OscClient::transmitOscMessage(const juce::String& path, float value)
{
    if (enabled == 0 || portNumber == 0)
        return;
    OSC::Message message;
    message.setAddress(("/" + path).toStdString());
    message.addFloat32(value);
    socket.sendMessage(message);
}

void OscClient::noteValueFromOsc(int index, float value)
{
    // A second value for the same index replaces the first.
    valuesFromOsc[index] = bitsOf(value);
}

bool OscClient::isSendingToOwnReceiver()
{
    if (ownReceiver == nullptr || !ownReceiver->isOscServerEnabled() || !socket.isDestinationThisMachine())
        return false;
    juce::String canonical;
    int receiverPort = 0;
    return OscPortText::parse(ownReceiver->getCurrentPortAddress().toRawUTF8(), receiverPort, canonical) &&
           receiverPort == portNumber;
}
