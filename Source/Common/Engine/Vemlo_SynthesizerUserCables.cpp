#include "Common/Engine/Vemlo_Synthesizer.h"

#include "Messaging/Qorl_InPlaceMessage.h"
#include "Messaging/Qorl_MessageCodes.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Utils/Qorl_Status.h"

#include <algorithm>

// The player's modulation cables. A voice cables only its own modules, so a source in another layer
// is replaced by the output of the destination layer that carries the source's value: the input
// buses and the modulation voice's keyboard follow, bound to the shared buses by the graph
// building. The list keeps, for each cable, the source as the player chose it, so that the cable
// can be remade from it (a slot changing its module) and shown in the editor.

namespace
{
constexpr int noteKeyboardFollow = 1;
constexpr int programKeyboardFollow = 41;
constexpr int wavetableOscillatorKind = 17;
constexpr int analogOscillatorKind = 18;
// Wavetable oscillator n sits at 6 + n, analog oscillator n at 10 + n (n = 1..4).
constexpr int firstWavetableOscillator = 7;
constexpr int lastWavetableOscillator = 10;
constexpr int oscillatorAlternativeDistance = 4;

/** The input bus of each voice layer: note voices, modulation voice, effect voice. */
constexpr int inputBusOfLayer[3] = { 0, 40, 54 };
constexpr int noRoute = -1;

/** Sources that reach other layers, by unique id range: the input bus output that carries the
    first id of the range in each destination layer; the n-th id takes the n-th output. */
struct SourceRange
{
    int firstId;
    int lastId;
    int firstOutputInLayer[3];
};
constexpr SourceRange routedSources[] = {
    { 2, 6, { noRoute, 7, 7 } },     // envelope levels 1..5
    { 7, 10, { noRoute, 12, 12 } },  // wavetable oscillators 1..4
    { 11, 14, { noRoute, 12, 12 } }, // analog oscillators 1..4: the same outputs
    { 42, 46, { 7, noRoute, 24 } },  // LFOs 1..5
    { 47, 51, { 2, noRoute, 19 } },  // step sequencers 1..5
    { 52, 52, { 0, noRoute, 29 } },  // noise
};
/** The effect voice's input bus outputs that carry the modulation voice's keyboard follow, which
    follows the same notes as the note voices' one, by keyboard-follow output. */
constexpr int effectKeyboardOutputs[5] = { 30, 31, noRoute, 32, noRoute };

/** Where a source of another layer is wired in `destinationLayer` (0..2). The buses carry output 0
    of the routed sources, so their pin only matters for the keyboard follow. */
int routeAcrossLayers(int sourceId, int sourcePin, int destinationLayer, int& routedId, int& routedPin) noexcept
{
    if (sourceId == noteKeyboardFollow)
    {
        if (destinationLayer == 1)
        {
            routedId = programKeyboardFollow;
            routedPin = sourcePin;
            return QorlStatus::ok;
        }
        if (destinationLayer == 2 && sourcePin >= 0 && sourcePin < 5 && effectKeyboardOutputs[sourcePin] != noRoute)
        {
            routedId = inputBusOfLayer[2];
            routedPin = effectKeyboardOutputs[sourcePin];
            return QorlStatus::ok;
        }
        return QorlStatus::layerOutOfRange;
    }
    for (const SourceRange& range : routedSources)
        if (sourceId >= range.firstId && sourceId <= range.lastId)
        {
            const int first = range.firstOutputInLayer[destinationLayer];
            if (first == noRoute)
                return QorlStatus::layerOutOfRange;
            routedId = inputBusOfLayer[destinationLayer];
            routedPin = first + (sourceId - range.firstId);
            return QorlStatus::ok;
        }
    return QorlStatus::layerOutOfRange;
}

bool isOscillatorSlotChange(const ModuleIdentifierBase& from, const ModuleIdentifierBase& to) noexcept
{
    return (from.moduleKind == wavetableOscillatorKind && to.moduleKind == analogOscillatorKind) ||
           (from.moduleKind == analogOscillatorKind && to.moduleKind == wavetableOscillatorKind);
}

/** The other alternative of the oscillator slot of `oscillatorId`. */
int otherOscillatorAlternative(int oscillatorId) noexcept
{
    return oscillatorId <= lastWavetableOscillator ? oscillatorId + oscillatorAlternativeDistance
                                                   : oscillatorId - oscillatorAlternativeDistance;
}

bool hasUserSource(const CableIdentifier& cable, const ModuleIdentifierBase& module) noexcept
{
    return cable.userSourceIdentifier != nullptr && cable.userSourceIdentifier->uniqueModuleId == module.uniqueModuleId;
}

/** Oscillator inputs 0 and 1 (pitch and frequency) move with the slot; the others stay. */
bool endsAtMovingOscillatorInput(const CableIdentifier& cable, const ModuleIdentifierBase& oscillator) noexcept
{
    return cable.destinationIdentifier != nullptr &&
           cable.destinationIdentifier->uniqueModuleId == oscillator.uniqueModuleId &&
           (cable.destinationPinIndex == 0 || cable.destinationPinIndex == 1);
}
} // namespace

bool VemloSynthesizer::isOwnIdentifier(const ModuleIdentifierBase* identifier) noexcept
{
    return identifier != nullptr && getModuleIdentifier(identifier->uniqueModuleId) == identifier;
}

int VemloSynthesizer::getInputBusChannel(int destinationLayer, const ModuleIdentifierBase* source, int sourcePin,
                                         const ModuleIdentifierBase*, int, const ModuleIdentifierBase*& routedSource,
                                         int& routedPin)
{
    if (source == nullptr)
        return QorlStatus::nullArgument;
    // The parameter blocks have no voice, so nothing can be wired into them.
    if (destinationLayer < 0 || destinationLayer > 2)
        return QorlStatus::layerOutOfRange;
    if (source->moduleType == destinationLayer)
    {
        routedSource = source;
        routedPin = sourcePin;
        return QorlStatus::ok;
    }
    int routedId = -1, pin = -1;
    const int status = routeAcrossLayers(source->uniqueModuleId, sourcePin, destinationLayer, routedId, pin);
    const ModuleIdentifierBase* routed = getModuleIdentifier(routedId);
    if (status != QorlStatus::ok || routed == nullptr)
        return QorlStatus::layerOutOfRange;
    routedSource = routed;
    routedPin = pin;
    return QorlStatus::ok;
}

int VemloSynthesizer::GUIMakeConnection(const ModuleIdentifierBase* source, int sourcePin,
                                        const ModuleIdentifierBase* destination, int destinationPin, float amount,
                                        int sourceTag, bool showPopup)
{
    if (source == nullptr || destination == nullptr)
        return QorlStatus::nullArgument;
    // Presets and the editor can ask for anything: only this instrument's positions and pins that
    // its modules have reach the voices.
    if (!isOwnIdentifier(source) || !isOwnIdentifier(destination) || sourcePin < 0 ||
        sourcePin >= source->numberOfOutputs || destinationPin < 0 || destinationPin >= destination->numberOfInputs)
        return QorlStatus::indexOutOfRange;

    const ModuleIdentifierBase* wired = nullptr;
    int wiredPin = -1;
    const int routing =
        getInputBusChannel(destination->moduleType, source, sourcePin, destination, sourceTag, wired, wiredPin);
    if (routing != QorlStatus::ok)
        return routing;

    CableIdentifier made = connectSourceToDestination(wired, wiredPin, destination, destinationPin);
    if (made.cableId < 0)
        return made.cableId; // the voices refused it: nothing was made
    made.sourceTag = sourceTag;
    made.amount = amount;
    made.userSourceIdentifier = const_cast<ModuleIdentifierBase*>(source);
    made.userSourcePinIndex = sourcePin;

    userCables.push_back(std::make_unique<CableIdentifier>(made));
    CableIdentifier* stored = userCables.back().get();
    setSourceCableAmount(*stored, amount);
    postCableMessage(QorlMessageCode::userCableMade, stored, showPopup);
    return QorlStatus::ok;
}

int VemloSynthesizer::GUIRemoveConnection(CableIdentifier* cable)
{
    // The listeners of -20116 read the destination; a cable naming no modules names no cable.
    if (cable == nullptr || cable->sourceIdentifier == nullptr || cable->destinationIdentifier == nullptr)
        return QorlStatus::nullArgument;
    CableIdentifier removed(*cable);
    disconnectSourceToDestination(removed);
    const auto entry = std::find_if(userCables.begin(), userCables.end(),
                                    [cable](const std::unique_ptr<CableIdentifier>& c) { return c.get() == cable; });
    if (entry != userCables.end())
        userCables.erase(entry);
    postCableMessage(QorlMessageCode::userCableRemoved, &removed, false);
    return QorlStatus::ok;
}

int VemloSynthesizer::setSourceCableAmountFromGUI(CableIdentifier* cable, float amount)
{
    if (cable == nullptr)
        return QorlStatus::nullArgument;
    cable->amount = amount;
    return setSourceCableAmount(*cable, amount);
}

CableIdentifier* VemloSynthesizer::getCableIdentifier(const ModuleIdentifierBase* destination, int destinationPin,
                                                      int sourceTag)
{
    if (destination == nullptr)
        return nullptr;
    for (const auto& cable : userCables)
        if (cable->destinationIdentifier != nullptr &&
            cable->destinationIdentifier->uniqueModuleId == destination->uniqueModuleId &&
            cable->destinationPinIndex == destinationPin && cable->sourceTag == sourceTag)
            return cable.get();
    return nullptr;
}

int VemloSynthesizer::RemoveAllUserConnections()
{
    // By index: a listener may still change the list while it hears of a removal.
    for (size_t i = 0; i < userCables.size(); ++i)
    {
        CableIdentifier removed(*userCables[i]);
        disconnectSourceToDestination(removed);
        postCableMessage(QorlMessageCode::userCableRemoved, &removed, false);
    }
    userCables.clear();
    return QorlStatus::ok;
}

int VemloSynthesizer::changeModule(const ModuleIdentifierBase* oldModule, const ModuleIdentifierBase* newModule)
{
    if (oldModule == nullptr || newModule == nullptr)
        return QorlStatus::nullArgument;

    // Named by layer and id before anything moves: a remade cable goes to the end of the list and
    // must not be moved again, and none may be passed over as the list shifts.
    struct CableKey
    {
        int layer;
        int cableId;
    };
    std::vector<CableKey> fromOldModule;
    for (const auto& cable : userCables)
        if (hasUserSource(*cable, *oldModule) && cable->destinationIdentifier != nullptr)
            fromOldModule.push_back({ cable->destinationIdentifier->moduleType, cable->cableId });
    for (const CableKey& key : fromOldModule)
    {
        CableIdentifier* cable = findUserCable(key.layer, key.cableId);
        if (cable == nullptr)
            continue; // a listener removed it meanwhile
        const CableIdentifier moved(*cable);
        GUIRemoveConnection(cable);
        GUIMakeConnection(newModule, moved.userSourcePinIndex, moved.destinationIdentifier, moved.destinationPinIndex,
                          moved.amount, moved.sourceTag, false);
    }

    if (!isOscillatorSlotChange(*oldModule, *newModule))
        return QorlStatus::ok;
    const ModuleIdentifierBase* otherAlternative =
        getModuleIdentifier(otherOscillatorAlternative(oldModule->uniqueModuleId));
    if (otherAlternative == nullptr)
        return QorlStatus::ok;
    std::vector<CableIdentifier> taken;
    // Each pass takes one cable out of the list, so the list bounds the passes.
    for (size_t passes = userCables.size(); passes > 0; --passes)
    {
        const auto entry = std::find_if(userCables.begin(), userCables.end(),
                                        [oldModule](const std::unique_ptr<CableIdentifier>& c)
                                        { return endsAtMovingOscillatorInput(*c, *oldModule); });
        if (entry == userCables.end())
            break;
        taken.push_back(**entry);
        GUIRemoveConnection(entry->get());
    }
    for (const CableIdentifier& cable : taken)
        GUIMakeConnection(cable.userSourceIdentifier, cable.userSourcePinIndex, otherAlternative,
                          cable.destinationPinIndex, cable.amount, cable.sourceTag, false);
    return QorlStatus::ok;
}

CableIdentifier* VemloSynthesizer::getUserCable(int index) const noexcept
{
    return index >= 0 && index < getNumUserCables() ? userCables[static_cast<size_t>(index)].get() : nullptr;
}

CableIdentifier* VemloSynthesizer::findUserCable(int layer, int cableId) const noexcept
{
    for (const auto& cable : userCables)
        if (cable->cableId == cableId && cable->destinationIdentifier != nullptr &&
            cable->destinationIdentifier->moduleType == layer)
            return cable.get();
    return nullptr;
}

void VemloSynthesizer::postCableMessage(int code, CableIdentifier* cable, bool showPopup)
{
    QorlMessage fields;
    fields.messageCode = code;
    fields.intValue2 = showPopup ? 1 : 0;
    fields.pointerValue = cable;
    QorlInPlaceMessage::postSynchronously(*this, fields);
}
