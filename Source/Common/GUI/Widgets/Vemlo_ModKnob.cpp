/*
 * Joins one knob and its modulation sockets into a single control and hands state down to them.
 * Both public constructors only choose the kind of knob and delegate to the private one, which
 * takes ownership and creates the sockets. The number of sockets is fixed from then on, and
 * setTopleft() picks its layout from that number and the size style.
 */
#include "Common/GUI/Widgets/Vemlo_ModKnob.h"

#include "Common/GUI/Widgets/Vemlo_Knob.h"
#include "Common/GUI/Widgets/Vemlo_SyncKnob.h"
#include "GUI/Widgets/Qorl_ConnectionTarget.h"

VemloModKnob::VemloModKnob(juce::String name, QorlEditorInterface* editor, int parameterIndex,
                           ModuleIdentifierBase* destination, int destinationInput, int knobSize, int socketCount,
                           bool bipolar)
    : VemloModKnob(std::make_unique<VemloKnob>(name, editor, parameterIndex, knobSize, bipolar), editor, destination,
                   destinationInput, knobSize, socketCount)
{
}

// The tempo-synced knob is kept through the VemloKnob pointer, so the rest of the class treats
// both kinds alike.
VemloModKnob::VemloModKnob(juce::String name, QorlEditorInterface* editor, int parameterIndex, int syncParameterIndex,
                           ModuleIdentifierBase* destination, int destinationInput, int knobSize, int socketCount,
                           bool bipolar)
    : VemloModKnob(std::make_unique<VemloSyncKnob>(name, editor, parameterIndex, syncParameterIndex, knobSize, bipolar),
                   editor, destination, destinationInput, knobSize, socketCount)
{
}

VemloModKnob::VemloModKnob(std::unique_ptr<VemloKnob> ownKnob, QorlEditorInterface* editor,
                           ModuleIdentifierBase* destination, int destinationInput, int knobSize, int socketCount)
    : knob(std::move(ownKnob)), size(knobSize)
{
    // The name is read through the member because ownKnob has been moved from and is null by now.
    setName(knob->getName());
    addAndMakeVisible(*knob);
    // The count is clamped, so 0 gives one socket and 5 gives three. The default case in
    // setTopleft() depends on this when it indexes three sockets.
    for (int socket = 0; socket < juce::jlimit(1, 3, socketCount); ++socket)
    {
        sockets.push_back(std::make_unique<ConnectionTarget>(editor, destination, destinationInput, socket));
        addAndMakeVisible(*sockets.back());
    }
}

VemloModKnob::~VemloModKnob()
{
    // The sockets first: an open amount popup belongs to a socket and may be hosted anywhere.
    sockets.clear();
    knob.reset();
}

int VemloModKnob::containerSizeOf(int knobSize)
{
    // This is the knob's own size plus 20, which leaves 10 pixels on either side: 25 + 20 = 45, 33
    // + 20 = 53, 38 + 20 = 58. Any other style gets 45.
    return knobSize == 2 ? 53 : knobSize == 3 ? 58 : 45;
}

void VemloModKnob::setTopleft(int x, int y)
{
    // For d = 45, half is 22 and row is 29, so the sockets end 2 pixels above the bottom edge. One
    // socket stands at x = 15, two at 25 and 5, three at 3, 15 and 28.
    const int d = containerSizeOf(size), half = d / 2, row = d - 16;
    setBounds(x, y, d, d);
    knob->setTopleft(10, 0);
    switch (sockets.size())
    {
    case 1:
        sockets[0]->setTopleft(half - 7, row);
        break;
    case 2:
        sockets[0]->setTopleft(half + 3, row);
        sockets[1]->setTopleft(half - 17, row);
        break;
    default:
        sockets[0]->setTopleft(3, row);
        sockets[1]->setTopleft(half - 7, row);
        sockets[2]->setTopleft(d - 17, row);
        break;
    }
}

void VemloModKnob::setOpacity(float value)
{
    // A value that arrives while frozen is dropped, not kept for later, so it must be sent again
    // after the freeze ends.
    if (ignoreChange)
        return;
    knob->setOpacity(value);
    for (auto& socket : sockets)
        socket->setOpacity(value);
}

void VemloModKnob::setEnablement(bool enabled)
{
    if (ignoreChange)
        return;
    knob->setEnablement(enabled);
    for (auto& socket : sockets)
        socket->setEnablement(enabled);
}

void VemloModKnob::setQorlPopupDisplayEnabled(bool enabled, juce::Component* host)
{
    // Unlike opacity and enablement, this is passed on even while ignoreChange is set.
    knob->setQorlPopupDisplayEnabled(enabled, host);
    for (auto& socket : sockets)
        socket->setPopupDisplayEnabled(enabled, host);
}

void VemloModKnob::setRange(float minimum, float maximum, float interval)
{
    knob->setRange((double)minimum, (double)maximum, (double)interval);
}

void VemloModKnob::setOpenAmountPopupPosition(int mode)
{
    for (auto& socket : sockets)
        socket->setOpenAmountPopupPosition(mode);
}
