#pragma once

#include "Messaging/Qorl_MessageListener.h"

#include <juce_core/juce_core.h>

class CableIdentifier;
class GUIConnectionSourceListener;
class ModuleIdentifierBase;
class QorlGUIConnectionListener;

/** The editor's registry of modulation sockets: the destinations (each told of every cable made or
    removed) and the sources (lit while a connected destination is hovered). The only road by which
    sockets learn of cables: the synthesizer reports each one synchronously (-20115, -20116) and the
    manager passes it on inside that call.

    Owned by value by the editor, built before any socket and registered there as a synchronous
    listener of the synthesizer; sockets register in their constructors and remove themselves in
    their destructors. Lists hold no duplicates and own nothing. Message thread only. A walk re-reads
    the list at each step, so a socket that adds or removes sockets from inside a call (an amount
    popup runs a modal loop) never makes it read a freed entry. */
class QorlGUIConnectionManager : public QorlMessageListener
{
public:
    QorlGUIConnectionManager() = default;
    ~QorlGUIConnectionManager() = default;

    /** Adds a destination unless it is there already. */
    void addListener(QorlGUIConnectionListener* listener);
    /** Removes its first occurrence; nothing when absent. */
    void removeListener(QorlGUIConnectionListener* listener);
    void addSourceListener(GUIConnectionSourceListener* listener);
    void removeSourceListener(GUIConnectionSourceListener* listener);

    /** -20115: ConnectionAdded(the cable in pointerValue, intValue2 == 1); -20116: ConnectionRemoved
        with the destination's unique module id, input and socket tag of the cable in pointerValue;
        a message without a cable, and every other code, is ignored. Returns 0. [message], inside the
        synthesizer's cable operation. */
    int handleQorlMessage(const QorlMessage* message) override;

    /** Every destination's ConnectionAdded, in registration order. */
    void ConnectionAdded(CableIdentifier* cable, bool showAmountPopup);
    /** Every destination's ConnectionRemoved. */
    void ConnectionRemoved(int destinationModuleId, int destinationInput, int socket);
    /** Every destination's update(). */
    void updateAll();
    /** Every destination's highlight(on). */
    void highlightDestinations(bool on);
    /** Every source's highlight(module, output). */
    void HighlightSource(const ModuleIdentifierBase* module, int output);
    /** Every source's unHighlight(module, output). */
    void unHighlightSource(const ModuleIdentifierBase* module, int output);
    /** Every source's unHighlight(). */
    void unHighlightAllSources();

    int getNumListeners() const noexcept { return destinations.size(); }
    int getNumSourceListeners() const noexcept { return sources.size(); }

private:
    juce::Array<QorlGUIConnectionListener*> destinations;
    juce::Array<GUIConnectionSourceListener*> sources;

    JUCE_DECLARE_NON_COPYABLE(QorlGUIConnectionManager)
};
