/*
 * Builds a voice's module and connection managers on first request and hands a sound's configs to
 * the modules in its slots. Derived voices supply the managers and the slot lookup. Until the
 * connection manager is made, the render epoch reads null.
 */
#include "Voice/VoiceBase.h"

#include "Configs/ConfigBase.h"
#include "Connections/ConnectionManagerBase.h"
#include "Modules/ModuleBase.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Synthesizer/SynthesizerSoundBase.h"

VoiceBase::~VoiceBase()
{
    delete connectionManager;
}

void VoiceBase::createModuleManagerIfNeeded()
{
    if (moduleManager == nullptr)
        moduleManager = createModuleManager();
}

void VoiceBase::createConnectionManagerIfNeeded()
{
    if (connectionManager == nullptr)
        connectionManager = createConnectionManager();
}

RenderEpoch* VoiceBase::getRenderEpoch() const noexcept
{
    return connectionManager != nullptr ? &connectionManager->getRenderEpoch() : nullptr;
}

void VoiceBase::configure(SynthesizerSoundBase* sound)
{
    // Stored before the null test, so configure(nullptr) clears the current sound and leaves the
    // modules' settings as they are.
    setCurrentSound(sound);
    if (sound == nullptr)
        return;
    const int layer = getConfigLayer();
    for (int i = 0; i < sound->getModuleConfigStoreSize(layer); ++i)
    {
        ConfigBase* config = sound->getModuleConfig(i, layer);
        if (config == nullptr || config->getModuleIdentifier() == nullptr)
            continue;
        if (ModuleBase* module = getModuleAtSlot(config->getModuleIdentifier()->moduleSlot))
            module->configure(*config);
    }
}
