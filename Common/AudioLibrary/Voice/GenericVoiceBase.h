#pragma once

#include "Voice/VoiceBase.h"

class ModuleBase;

/** What the two generic voices share: modules kept in a ModuleStore through a ModuleManagerBase,
    found by unique id (which the generic store keeps equal to the module's slot). */
class GenericVoiceBase : public VoiceBase
{
public:
    /** Deletes the module manager with its store and modules (VoiceBase deletes only the
        connection manager, after this). */
    ~GenericVoiceBase() override;

    ModuleManagerBase* createModuleManager() override;
    ConnectionManagerBase* createConnectionManager() override;
    ModuleIdentifierBase* addNewModule(int kind) override;
    int removeModule(long uniqueModuleId) override;
    long connectSourceToDestination(const ModuleIdentifierBase* source, int sourcePin,
                                    const ModuleIdentifierBase* destination, int destinationPin) override;
    int disconnectSourceToDestination(long cableId) override;
    int setSourceCableAmount(long cableId, float amount) override;
    float* getModulesOutputPin(PinIdentifier* pin) override;
    float* getOutputBusChannel(ModuleIdentifierBase* identifier, int pin) override;
    void setVoiceOutputBus(float* channelSource, int channel) override;
    /** Runs every module in unique-id order. [audio] */
    void doModules() override;

    /** The module with that unique id (its slot), or null. */
    ModuleBase* getModule(int uniqueModuleId) const;

    /** Makes the managers, the connection factories and the store, in the order the connection
        manager expects; call once before adding modules. */
    void createManagers();

protected:
    ModuleBase* getModuleAtSlot(int slot) override { return getModule(slot); }
};
