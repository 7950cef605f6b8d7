#include "Messaging/Qorl_MessageBroadcaster.h"

void QorlMessageBroadcaster::deliverTo(const juce::Array<QorlMessageListener*>& listeners,
                                       const QorlMessage& message)
{
    // The length is read again at every step: a listener added during delivery is reached too.
    for (int i = 0; i < listeners.size(); ++i)
    {
        QorlMessageListener* listener = listeners.getUnchecked(i);
        if (listener != nullptr && listener->isListenerActive())
            listener->handleQorlMessage(&message);
    }
}

void QorlMessageBroadcaster::handleMessage(const juce::Message& message)
{
    if (const auto* qorlMessage = dynamic_cast<const QorlMessage*>(&message))
        deliverTo(asyncListeners, *qorlMessage);
}

int QorlMessageBroadcaster::addQorlSyncListener(QorlMessageListener* listener)
{
    if (listener == nullptr)
        return QorlStatus::nullListener;
    syncListeners.add(listener);
    return 0;
}

int QorlMessageBroadcaster::removeQorlSyncListener(QorlMessageListener* listener)
{
    if (listener == nullptr)
        return QorlStatus::nullListener;
    const int index = syncListeners.indexOf(listener);
    if (index >= 0)
        syncListeners.remove(index);
    return 0;
}

int QorlMessageBroadcaster::addQorlASyncListener(QorlMessageListener* listener)
{
    if (listener == nullptr)
        return QorlStatus::nullListener;
    asyncListeners.add(listener);
    return 0;
}

int QorlMessageBroadcaster::removeQorlASyncListener(QorlMessageListener* listener)
{
    if (listener == nullptr)
        return QorlStatus::nullListener;
    const int index = asyncListeners.indexOf(listener);
    if (index >= 0)
        asyncListeners.remove(index);
    return 0;
}

int QorlMessageBroadcaster::postQorlMessage(QorlMessage* message, int mode)
{
    if (mode < 0 || mode > 2)
        return QorlStatus::invalidPostingMode;
    if (message == nullptr)
        return QorlStatus::nullArgument;

    if (mode == 0)
    {
        deliverTo(syncListeners, *message);
        delete message;
        return 0;
    }

    if (mode == 1)
    {
        postMessage(message); // the queue holds the reference and releases it after delivery
        return 0;
    }

    // Mode 2: the message thread may deliver and release the posted message while the synchronous
    // delivery still runs here, so the synchronous listeners work on a copy taken before posting.
    QorlMessage copy;
    copy.copyFieldsFrom(*message);
    postMessage(message);
    deliverTo(syncListeners, copy);
    return 0;
}
