/*
 * Forwards a voice's module and cable calls to a module manager and a connection manager, which
 * addNewModule and connectSourceToDestination make on demand. Other calls that need a missing
 * manager do nothing and return 0 or null. Modules are found by unique id through getModule, and
 * doModules walks the same ids to run them for a block.
 */
#include "Voice/GenericVoiceBase.h"

#include "Connections/ConnectionManagerBase.h"
#include "Connections/PinIdentifier.h"
#include "Misc/RenderEpoch.h"
#include "Modules/ModuleBase.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Voice/ModuleManagerBase.h"
#include "Voice/ModuleStore.h"

GenericVoiceBase::~GenericVoiceBase()
{
    // The modules go before the connections they hold, which no module reads while destroyed.
    delete moduleManager;
    moduleManager = nullptr;
}

ModuleManagerBase* GenericVoiceBase::createModuleManager()
{
    auto* manager = new ModuleManagerBase(this);
    manager->createModuleFactory();
    manager->createModuleStore();
    manager->createModuleIdentifierFactory();
    return manager;
}

ConnectionManagerBase* GenericVoiceBase::createConnectionManager()
{
    return new ConnectionManagerBase(this);
}

void GenericVoiceBase::createManagers()
{
    // Both managers must exist before the four calls below, which go through connectionManager
    // without a null check.
    createModuleManagerIfNeeded();
    createConnectionManagerIfNeeded();
    connectionManager->createConnectionFactory();
    connectionManager->createPinIdentifierFactory();
    connectionManager->createConnectionStore();
    connectionManager->createSourceCableFactory();
}

ModuleIdentifierBase* GenericVoiceBase::addNewModule(int kind)
{
    if (moduleManager == nullptr || connectionManager == nullptr)
        createManagers();
    // A null identifier means no module was made, so no connections are set up and the caller gets
    // the null.
    ModuleIdentifierBase* identifier = moduleManager->addNewModule(kind);
    if (identifier != nullptr)
        connectionManager->addNewModulesConnections(identifier);
    return identifier;
}

// Returns 0 whether or not a module had that id.
int GenericVoiceBase::removeModule(long uniqueModuleId)
{
    if (moduleManager != nullptr)
        moduleManager->removeModule(uniqueModuleId);
    return 0;
}

long GenericVoiceBase::connectSourceToDestination(const ModuleIdentifierBase* source, int sourcePin,
                                                  const ModuleIdentifierBase* destination, int destinationPin)
{
    if (connectionManager == nullptr)
        createManagers();
    return connectionManager->connectSourceToDestination(source, sourcePin, destination, destinationPin);
}

int GenericVoiceBase::disconnectSourceToDestination(long cableId)
{
    if (connectionManager != nullptr)
        connectionManager->disconnectSourceToDestination(cableId);
    return 0;
}

int GenericVoiceBase::setSourceCableAmount(long cableId, float amount)
{
    if (connectionManager != nullptr)
        connectionManager->setSourceCableAmount(cableId, amount);
    return 0;
}

ModuleBase* GenericVoiceBase::getModule(int uniqueModuleId) const
{
    return moduleManager != nullptr ? moduleManager->getModule(uniqueModuleId) : nullptr;
}

float* GenericVoiceBase::getModulesOutputPin(PinIdentifier* pin)
{
    if (pin == nullptr)
        return nullptr;
    ModuleBase* module = getModule(static_cast<int>(pin->uniqueModuleId));
    return module != nullptr ? module->getOutputPin(static_cast<int>(pin->pinIndex)) : nullptr;
}

float* GenericVoiceBase::getOutputBusChannel(ModuleIdentifierBase* identifier, int pin)
{
    if (identifier == nullptr)
        return nullptr;
    ModuleBase* module = getModule(identifier->uniqueModuleId);
    return module != nullptr ? module->getOutputPin(pin) : nullptr;
}

// A null channelSource leaves the channel unconnected; a channel outside 0..2 is ignored.
void GenericVoiceBase::setVoiceOutputBus(float* channelSource, int channel)
{
    if (channel >= 0 && channel < 3)
        voiceOutputBus[channel] = channelSource;
}

void GenericVoiceBase::doModules()
{
    if (moduleManager == nullptr || moduleManager->getModuleStore() == nullptr || connectionManager == nullptr)
        return;
    // A named local, so the scope lasts until the loop below has run the modules.
    RenderEpochScope block(connectionManager->getRenderEpoch());
    // The count covers modules ever added, not those still present: after adding ids 0, 1 and 2
    // and removing 1 it is still 3, so id 1 gives null and is passed over while id 2 still runs.
    const int count = moduleManager->getModuleStore()->getModuleCount();
    for (int id = 0; id < count; ++id)
        if (ModuleBase* module = getModule(id))
        {
            module->serviceSwitchRequest();
            module->processModule();
        }
}
