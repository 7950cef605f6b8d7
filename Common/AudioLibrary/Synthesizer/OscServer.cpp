#include "Synthesizer/OscServer.h"

#include "Messaging/Qorl_MessageCodes.h"
#include "Synthesizer/OscPortText.h"
#include "Utils/Qorl_Status.h"

#include <cmath>

OscServer::OscServer(const char* port) : portText(port) {}

OscServer::~OscServer()
{
    serverThread.reset(); // no handler runs after this
    cancelPendingUpdate();
}

void OscServer::addParameterToOscServer(juce::String path, int index, float minimum, float maximum)
{
    if (index < 0)
        return;
    auto* address = parameterAddresses.add(new OscParameterAddress());
    address->server = this;
    address->index = index;
    address->path = std::move(path);
    address->minimum = minimum;
    address->maximum = maximum;
}

int OscServer::enableOscServer(const char* port)
{
    int portNumber = 0;
    juce::String canonical;
    if (!OscPortText::parse(port, portNumber, canonical))
        return QorlStatus::oscPortNotAvailable;

    serverThread.reset();
    cancelPendingUpdate();
    makeSlots();

    serverThread = std::make_unique<OscServerThread>(canonical.toRawUTF8(), &OscServer::error);
    if (!serverThread->isServerCreated())
        return QorlStatus::oscPortNotAvailable;

    portText = canonical;
    for (auto* address : parameterAddresses)
        serverThread->addMethod(("/" + address->path).toRawUTF8(), "f", &OscServer::oscToParamHandler, address);
    serverThread->start();
    return QorlStatus::oscServerStarted;
}

void OscServer::disableOscServer()
{
    if (serverThread != nullptr)
        serverThread->stop();
    cancelPendingUpdate();
    dropReceivedValues();
}

bool OscServer::isOscServerEnabled()
{
    return serverThread != nullptr && serverThread->isServerThreadActive();
}

int OscServer::changePortAddress(const char* port)
{
    int portNumber = 0;
    juce::String canonical;
    if (!OscPortText::parse(port, portNumber, canonical))
        return QorlStatus::oscPortNotAvailable;
    serverThread.reset();
    return enableOscServer(canonical.toRawUTF8());
}

void OscServer::makeSlots()
{
    int count = 0;
    for (auto* address : parameterAddresses)
        count = juce::jmax(count, address->index + 1);
    slots = std::make_unique<ValueSlot[]>(static_cast<size_t>(count));
    numSlots = count;
    queuedIndices = std::make_unique<QorlSpscRing<int>>(juce::jmax(count, 1));
}

void OscServer::error(int, const char*, const char*) {}

int OscServer::oscToParamHandler(const char*, const char*, lo_arg** arguments, int count, lo_message, void* userData)
{
    // The method is registered for the argument types "f": liblo calls this only with one float argument.
    const auto* address = static_cast<const OscParameterAddress*>(userData);
    if (address == nullptr || count < 1)
        return 0;
    const float value = arguments[0]->f;
    if (!std::isfinite(value))
        return 0; // handled: a NaN or an infinity reaches no parameter
    address->server->storeReceivedValue(address->index, juce::jlimit(address->minimum, address->maximum, value));
    return 0;
}

void OscServer::storeReceivedValue(int index, float value) noexcept
{
    ValueSlot& slot = slots[static_cast<size_t>(index)];
    slot.value.store(value);
    // Only the first value since the last delivery queues the index; later ones overwrite it.
    if (!slot.queued.exchange(true))
        queuedIndices->push(index);
    triggerAsyncUpdate(); // posts at most one message until it has been handled
}

void OscServer::dropReceivedValues()
{
    int index = 0;
    while (queuedIndices != nullptr && queuedIndices->pop(index))
        slots[static_cast<size_t>(index)].queued.store(false);
}

int OscServer::deliverReceivedValues()
{
    if (queuedIndices == nullptr)
        return 0;
    // At most one round of every slot per call, so a flood cannot hold the message thread here.
    int delivered = 0;
    int index = 0;
    while (delivered < numSlots && queuedIndices->pop(index))
    {
        ValueSlot& slot = slots[static_cast<size_t>(index)];
        // Cleared before the value is read: a value stored after this queues the index again.
        slot.queued.store(false);
        QorlMessage message;
        message.messageCode = QorlMessageCode::oscParameterValue;
        message.intValue1 = index;
        message.intValue2 = 0;
        message.floatValue1 = slot.value.load();
        handleMessage(message); // the asynchronous listeners, here on the message thread
        ++delivered;
    }
    if (delivered == numSlots)
        triggerAsyncUpdate(); // more may be queued: the rest comes on a later turn of the loop
    return delivered;
}
