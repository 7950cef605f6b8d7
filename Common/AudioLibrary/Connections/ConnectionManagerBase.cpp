/*
 * Builds the cable routing of one voice: it makes a connection per input pin, hands each to its
 * module, then adds, removes and scales cables on them. Connections live in the store, and a
 * cable's route is checked and filled in here before addSourceCable publishes it to the render.
 * The store has to exist before modules are added, and a module's connections before a cable can
 * reach its inputs. A dirty flag on each connection tells updateConnections what to visit, while
 * cableGeneration tells the render that routes have changed.
 */
#include "Connections/ConnectionManagerBase.h"

#include "Modules/ModuleBase.h"

#include "Utils/Qorl_Status.h"
#include "Misc/ValueCurves.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Voice/VoiceBase.h"

#include <cmath>

// Rows: source pin types 0..6; columns: destination pin types 0..8. Live cells: source rows 0, 2,
// 4, 5, 6 against destination columns 0, 5, 6, 7, 8. An envelope may sweep a frequency by 92
// semitones; the pitch-wheel output (type 6) maps every amount to zero.
const float kConnectionAmountMappings[7][9] = {
    { 1, 9, 10, 11, 12, 12, 72, 48, 24 },
    { 1, 12, 72, 13, 9, 12, 72, 48, 24 },
    { 1, 48, 48, 14, 9, 48, 48, 48, 24 },
    { 1, 15, 16, 17, 9, 9, 16, 48, 24 },
    { 1, 15, 16, 17, 9, 9, 92, 48, 24 },
    { 1, 12, 12, 12, 12, 12, 12, 48, 24 },
    { 0, 0, 0, 0, 0, 0, 0, 0, 0 },
};

// Among the live cells only source row 2 into column 0 and source row 5 into columns 0, 5 and 6
// take the logarithmic curve; the rest are linear.
const int kConnectionAmountTypes[7][9] = {
    { 0, 0, 0, 0, 0, 0, 0, 0, 0 },
    { 0, 1, 0, 0, 0, 0, 0, 0, 0 },
    { 1, 1, 0, 0, 0, 0, 0, 0, 0 },
    { 0, 1, 0, 0, 0, 0, 0, 0, 0 },
    { 0, 1, 0, 0, 0, 0, 0, 0, 0 },
    { 1, 1, 1, 1, 1, 1, 1, 0, 0 },
    { 0, 0, 0, 0, 0, 0, 0, 0, 0 },
};

// Runs when no block does: a connection deleted with the store frees its tap list at once instead
// of retiring it. The epoch is a member, so it outlives this body and what the connections retired
// earlier goes after them.
ConnectionManagerBase::~ConnectionManagerBase()
{
    delete connectionFactory;
    delete connectionStore;
    delete pinIdentifierFactory;
    delete sourceCableFactory;
}

namespace
{
/** Replaces the owned object in `slot` by a new one made for `manager` and returns it. */
template <typename T>
T* remake(T*& slot, ConnectionManagerBase* manager)
{
    // The old object goes first, so a pointer obtained from an earlier call is dangling
    // afterwards. On the first call the slot is null and the delete does nothing.
    delete slot;
    slot = new T(manager);
    return slot;
}
} // namespace

// A second call deletes the earlier store with the connections in it, so it belongs before
// addNewModulesConnections.
ConnectionStore* ConnectionManagerBase::createConnectionStore()
{
    return remake(connectionStore, this);
}

ConnectionFactory* ConnectionManagerBase::createConnectionFactory()
{
    return remake(connectionFactory, this);
}

PinIdentifierFactory* ConnectionManagerBase::createPinIdentifierFactory()
{
    return remake(pinIdentifierFactory, this);
}

SourceCableFactory* ConnectionManagerBase::createSourceCableFactory()
{
    return remake(sourceCableFactory, this);
}

void ConnectionManagerBase::addNewModulesConnections(ModuleIdentifierBase* identifier)
{
    if (identifier == nullptr || connectionStore == nullptr)
        return;
    for (int i = 0; i < identifier->numberOfInputs; ++i)
    {
        // Without a factory the plain connection is used; either way the store takes ownership at
        // the insertion below.
        Connection* connection = connectionFactory != nullptr ? connectionFactory->createNewConnection() : createConnection();
        // The destination must be complete before any cable arrives, because addSourceCable copies
        // it into the cable and publishTaps compares its module id with the source's.
        connection->destination.setUniqueModuleId(identifier->moduleSlot);
        connection->destination.pinIndex = i;
        connection->destination.isInput = true;
        connection->destination.pinType = identifier->getModuleInputPinType(i);
        connection->destination.bufferSize = identifier->getModuleInputPinBufferSize(i);
        connection->setRenderEpoch(&renderEpoch);
        // With null switches the connection's taps read each source's own switch, and findSoleTap
        // cannot answer without a scan unless the list says so.
        connection->setVoiceSwitches(voice != nullptr ? voice->getCableSwitches() : nullptr);
        connection->setVoiceGeneration(&cableGeneration);
        connectionStore->insertNewConnection(connection);
    }
    // New connections start dirty and not handed over, so this pass gives them to the module,
    // still without cables.
    updateConnections();
}

void ConnectionManagerBase::updateConnections()
{
    // Without a voice the dirty flags stay set, so a later call can still do the hand-over.
    if (connectionStore == nullptr || voice == nullptr)
        return;
    const int count = connectionStore->getNumberOfConnections();
    for (int i = 0; i < count; ++i)
    {
        Connection* connection = connectionStore->getConnection(i);
        if (connection != nullptr && connection->isDirty)
        {
            if (!connection->handedToModule)
            {
                voice->setModulesInputPinConnection(connection->destination, connection);
                connection->handedToModule = true;
                // reportCablesTo sets or clears the pin's bit at once from the published list, so
                // cables added before the hand-over are counted too.
                if (ModuleBase* module = voice->moduleInSlot(static_cast<int>(connection->destination.uniqueModuleId)))
                    connection->reportCablesTo(&module->cabledInputs, static_cast<int>(connection->destination.pinIndex));
                // The module reads a pin it had no connection for from now on: its routes go.
                cableGeneration.fetch_add(1, std::memory_order_acq_rel);
            }
            connection->isDirty = false;
        }
    }
}

long ConnectionManagerBase::connectSourceToDestination(const ModuleIdentifierBase* source, int sourcePin,
                                                       const ModuleIdentifierBase* destination, int destinationPin)
{
    if (source == nullptr || destination == nullptr || connectionStore == nullptr || voice == nullptr)
        return QorlStatus::nullArgument;
    // Preset files and the editor can ask for any pin: refuse what the modules do not have rather
    // than hand the render a cable that reads outside a module.
    if (sourcePin < 0 || sourcePin >= source->numberOfOutputs)
        return QorlStatus::indexOutOfRange;

    // Only the module id and pin index are filled in, as the store's lookup compares nothing else.
    PinIdentifier destinationProbe;
    destinationProbe.setUniqueModuleId(destination->moduleSlot);
    destinationProbe.pinIndex = destinationPin;
    Connection* connection = connectionStore->getConnection(&destinationProbe);
    if (connection == nullptr)
        return QorlStatus::indexOutOfRange;

    auto sourcePinIdentifier = std::unique_ptr<PinIdentifier>(
        pinIdentifierFactory != nullptr ? pinIdentifierFactory->createNewPinIdentifier() : createPinIdentifier());
    sourcePinIdentifier->setUniqueModuleId(source->moduleSlot);
    sourcePinIdentifier->pinIndex = sourcePin;
    sourcePinIdentifier->pinType = source->getModuleOutputPinType(sourcePin);
    sourcePinIdentifier->bufferSize = source->getModuleOutputPinBufferSize(sourcePin);
    sourcePinIdentifier->moduleKind = source->moduleKind;

    // Asked before the cable exists, so a refusal here leaves no cable behind and uses up no id.
    const float* output = voice->getModulesOutputPin(sourcePinIdentifier.get());
    const std::atomic<int>* onOff = voice->getModulesOnOffSwitch(source->moduleSlot);
    if (output == nullptr)
        return QorlStatus::indexOutOfRange;

    SourceCable* cable = sourceCableFactory != nullptr ? sourceCableFactory->createNewSourceCable() : createSourceCable();
    // All of these fields must be set before addSourceCable, which copies the buffer, switch and
    // pin details into the published tap. A null switch is accepted, but such a tap never counts
    // as on.
    cable->sourcePin = std::move(sourcePinIdentifier);
    cable->sourceBuffer = output;
    cable->sourceOnOff = onOff;
    cable->cableId = nextCableId++;
    // Copied first, since the connection owns the cable from the next line on.
    const long id = cable->cableId;
    connection->addSourceCable(cable);
    updateConnections();
    return id;
}

int ConnectionManagerBase::disconnectSourceToDestination(long cableId)
{
    if (connectionStore == nullptr)
        return 0;
    const int count = connectionStore->getNumberOfConnections();
    // Every connection is asked because an id does not tell its destination. Each is marked dirty
    // even if it held no such cable; the next updateConnections clears that without a second
    // hand-over.
    for (int i = 0; i < count; ++i)
        if (Connection* connection = connectionStore->getConnection(i))
            connection->removeSourceCable(cableId);
    return 0;
}

// Nothing is republished: the cable writes its amount into the tap it is bound to, so a block
// picks it up from the current list.
void ConnectionManagerBase::setSourceCableAmount(long cableId, float x)
{
    if (connectionStore == nullptr)
        return;
    const int count = connectionStore->getNumberOfConnections();
    for (int i = 0; i < count; ++i)
    {
        Connection* connection = connectionStore->getConnection(i);
        if (connection == nullptr)
            continue;
        for (int c = 0; c < connection->getNumSourceCables(); ++c)
        {
            SourceCable* cable = connection->getSourceCable(c);
            if (cable->cableId == cableId)
                cable->setAmount(mapConnectionAmount(cable->getSourcePinType(), cable->getDestinationPinType(), x));
        }
    }
}

float ConnectionManagerBase::mapConnectionAmount(int sourceType, int destinationType, float x)
{
    // Checked before the tables are indexed; an unknown pin type gives a cable that adds nothing.
    // For types 4 and 6 the cell is 92 with curve 0, for types 5 and 0 it is 12 with curve 1.
    if (sourceType < 0 || sourceType > 6 || destinationType < 0 || destinationType > 8)
        return 0.0f;
    const float mapped = mapValue(kConnectionAmountMappings[sourceType][destinationType],
                                  kConnectionAmountTypes[sourceType][destinationType], x);
    // A non-finite amount would poison every block of its destination.
    return std::isfinite(mapped) ? mapped : 0.0f;
}
