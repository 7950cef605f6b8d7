// The target socket's cables under a drag: the live cable of a hover, the cable put back when the
// pointer leaves, and the drag that takes a socket's own cable out.

#include "GUI/Widgets/Qorl_ConnectionTarget.h"

#include "Common/Engine/Vemlo_Synthesizer.h"
#include "Connections/CableIdentifier.h"
#include "Editor/Qorl_EditorInterface.h"
#include "Editor/Qorl_GUIConnectionManager.h"
#include "GUI/Widgets/Qorl_ConnectionSource.h"

void ConnectionTarget::connect(ModuleIdentifierBase* source, int output, float newAmount)
{
    auto* synth = synthesizer();
    if (synth == nullptr || source == nullptr)
        return;
    // Frees the socket first, as it holds one cable at most. `newAmount` is a copy, so it survives
    // even when the caller passed the member `amount` and the removal changes that.
    disconnect();
    synth->GUIMakeConnection(source, output, destinationModule, destinationInput, newAmount, socketIndex, false);
}

void ConnectionTarget::disconnect()
{
    auto* synth = synthesizer();
    // Neither `connected` nor `cable` is cleared here; that is left to the synthesizer's report.
    if (connected && cable != nullptr && synth != nullptr)
        synth->GUIRemoveConnection(cable);
}

void ConnectionTarget::saveAndDisconnect()
{
    if (!connected || cable == nullptr)
        return;
    // Source, pin and amount are copied before the removal, because afterwards the cable can no
    // longer be asked for them.
    displacedSource = cable->userSourceIdentifier;
    displacedOutput = cable->userSourcePinIndex;
    displacedAmount = amount;
    displacedCableSaved = true;
    disconnect();
}

bool ConnectionTarget::isInterestedInDragSource(const SourceDetails& details)
{
    return details.description == juce::var(ConnectionSource::dragDescription) ||
           details.description == juce::var(dragDescription);
}

// Makes the hovering cable for real. If the socket holds A at 0.4 and B is dragged in, A is saved
// with 0.4 and B connected at 1. Leaving removes B and reconnects A at 0.4; dropping keeps B and
// forgets A.
void ConnectionTarget::itemDragEnter(const SourceDetails& details)
{
    if (!isInterestedInDragSource(details))
        return;
    dragInside = true;
    auto* origin = details.sourceComponent.get();
    if (details.description == juce::var(ConnectionSource::dragDescription))
    {
        if (auto* source = dynamic_cast<ConnectionSource*>(origin))
        {
            saveAndDisconnect();
            connect(source->getModuleIdentifier(), source->getOutput(), 1.0f);
            liveConnected = true;
        }
    }
    else if (origin == this)
    {
        // False from the start of the socket's own drag until the pointer has left once, so the
        // cable returns only on re-entry and not while the pointer is still on its way out.
        if (restoreOwnArmed)
        {
            connect(lastConnectionSource, lastConnectionOutput, amount);
            liveConnected = true;
            restoreOwnArmed = false;
            suppressDrag = true;
        }
    }
    else if (auto* other = dynamic_cast<ConnectionTarget*>(origin))
    {
        ModuleIdentifierBase* source = nullptr;
        int output = 0;
        other->getLastConnectionAndZero(source, output);
        // Null when the origin has no cable to hand over; this socket then keeps the one it has.
        if (source != nullptr)
        {
            saveAndDisconnect();
            connect(source, output, 1.0f); // a moved cable arrives with amount 1
            liveConnected = true;
        }
    }
    repaint();
}

void ConnectionTarget::itemDragExit(const SourceDetails& details)
{
    // A drop has already cleared `dragInside`, so an exit after it cannot undo the connection just
    // made.
    if (!dragInside)
        return;
    dragInside = false;
    if (details.description == juce::var(dragDescription) && details.sourceComponent.get() == this)
        restoreOwnArmed = true;
    if (liveConnected)
    {
        disconnect();
        if (displacedCableSaved)
        {
            connect(displacedSource, displacedOutput, displacedAmount);
            displacedCableSaved = false;
            displacedSource = nullptr;
            displacedOutput = 0;
        }
    }
    repaint();
}

void ConnectionTarget::itemDropped(const SourceDetails&)
{
    // The live cable stays as it is.
    dragInside = false;
    liveConnected = false;
    restoreOwnArmed = true;
    suppressDrag = false;
    displacedCableSaved = false;
}

void ConnectionTarget::mouseDrag(const juce::MouseEvent&)
{
    if (suppressDrag)
        return;
    closeAmountPopup();
    if (!connected || cable == nullptr)
        return;
    // Recorded before the cable is removed: re-entering this socket or hovering over another one
    // rebuilds the connection from these two fields.
    lastConnectionSource = cable->userSourceIdentifier;
    lastConnectionOutput = cable->userSourcePinIndex;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    // Drag events keep arriving while the pointer moves, so one that finds a drag already running
    // must not start a second.
    if (container == nullptr || container->isDragAndDropActive())
        return;
    // Cleared before the drag starts, since the pointer is still over this socket and an enter
    // would otherwise put the cable straight back.
    restoreOwnArmed = false;
    container->startDragging(dragDescription, this, juce::ScaledImage(createSnapshot()), false);
    // Only a drag that really started takes the cable out of the socket.
    if (!container->isDragAndDropActive())
    {
        restoreOwnArmed = true;
        return;
    }
    // Comes after startDragging because the drag image is drawn in the colour of the cable that is
    // removed here.
    disconnect();
    if (editor != nullptr)
        if (auto* manager = editor->getGUIConnectionManager())
            manager->highlightDestinations(true);
}
