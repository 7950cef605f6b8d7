/*
 * Keeps two lists, modulation destinations and sources, and passes each event to every entry of
 * the list concerned. Cable messages from the synthesizer enter through handleQorlMessage, which
 * unpacks them into ConnectionAdded or ConnectionRemoved; highlighting and refreshing are called
 * directly. The manager doesn't pick the socket a cable belongs to: destinations get the cable or
 * its ids and decide for themselves.
 */
#include "Editor/Qorl_GUIConnectionManager.h"

#include "Connections/CableIdentifier.h"
#include "Editor/Qorl_GUIConnectionListener.h"
#include "Editor/Qorl_GUIConnectionSourceListener.h"
#include "Messaging/Qorl_Message.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Utils/Qorl_Status.h"

namespace
{
/** Calls `call` on each entry, re-reading the list at every step (operator[] answers null past the
    end, so a list that shrank during a call ends the walk early instead of reading past it). */
template <typename Listener, typename Call> void forEach(const juce::Array<Listener*>& list, Call&& call)
{
    for (int i = 0; i < list.size(); ++i)
        if (Listener* listener = list[i])
            call(*listener);
}
} // namespace

void QorlGUIConnectionManager::addListener(QorlGUIConnectionListener* listener)
{
    // Duplicates are refused so that one cable event reaches a socket once.
    if (listener != nullptr)
        destinations.addIfNotAlreadyThere(listener);
}

void QorlGUIConnectionManager::removeListener(QorlGUIConnectionListener* listener)
{
    // The list holds plain pointers it doesn't own, so a listener must be removed before it is
    // destroyed. Removing one that isn't listed does nothing.
    destinations.removeFirstMatchingValue(listener);
}

void QorlGUIConnectionManager::addSourceListener(GUIConnectionSourceListener* listener)
{
    if (listener != nullptr)
        sources.addIfNotAlreadyThere(listener);
}

void QorlGUIConnectionManager::removeSourceListener(GUIConnectionSourceListener* listener)
{
    sources.removeFirstMatchingValue(listener);
}

int QorlGUIConnectionManager::handleQorlMessage(const QorlMessage* message)
{
    if (message == nullptr)
        return QorlStatus::ok;
    // The cast checks nothing, so the pointer is used only after the message code shows that it is
    // a cable.
    auto* cable = static_cast<CableIdentifier*>(message->pointerValue);
    // The amount popup is requested only when intValue2 is exactly 1. A removal also needs the
    // destination identifier, because the module id is read through it. Destinations then receive
    // three plain numbers, not the record, so they needn't keep a pointer to a cable that is going
    // away.
    if (message->messageCode == QorlMessageCode::userCableMade && cable != nullptr)
        ConnectionAdded(cable, message->intValue2 == 1);
    else if (message->messageCode == QorlMessageCode::userCableRemoved && cable != nullptr &&
             cable->destinationIdentifier != nullptr)
        ConnectionRemoved(cable->destinationIdentifier->uniqueModuleId, cable->destinationPinIndex, cable->sourceTag);
    return QorlStatus::ok;
}

void QorlGUIConnectionManager::ConnectionAdded(CableIdentifier* cable, bool showAmountPopup)
{
    forEach(destinations, [&](QorlGUIConnectionListener& d) { d.ConnectionAdded(cable, showAmountPopup); });
}

void QorlGUIConnectionManager::ConnectionRemoved(int destinationModuleId, int destinationInput, int socket)
{
    forEach(destinations,
            [&](QorlGUIConnectionListener& d) { d.ConnectionRemoved(destinationModuleId, destinationInput, socket); });
}

void QorlGUIConnectionManager::updateAll()
{
    forEach(destinations, [](QorlGUIConnectionListener& d) { d.update(); });
}

void QorlGUIConnectionManager::highlightDestinations(bool on)
{
    forEach(destinations, [on](QorlGUIConnectionListener& d) { d.highlight(on); });
}

void QorlGUIConnectionManager::HighlightSource(const ModuleIdentifierBase* module, int output)
{
    forEach(sources, [&](GUIConnectionSourceListener& s) { s.highlight(module, output); });
}

void QorlGUIConnectionManager::unHighlightSource(const ModuleIdentifierBase* module, int output)
{
    forEach(sources, [&](GUIConnectionSourceListener& s) { s.unHighlight(module, output); });
}

void QorlGUIConnectionManager::unHighlightAllSources()
{
    forEach(sources, [](GUIConnectionSourceListener& s) { s.unHighlight(); });
}
