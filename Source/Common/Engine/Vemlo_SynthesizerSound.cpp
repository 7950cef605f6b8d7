/*
 * Keeps the configs in one flat table indexed by unique module id; a layer and position become an
 * entry by adding the layer's first id. Parameter reads and writes share one path: the layer is
 * checked, findConfig limits the id to that layer and reports the parameter count, and the
 * parameter id is tested against it before a value is touched.
 */
#include "Common/Engine/Vemlo_SynthesizerSound.h"

#include "Modules/ModuleIdentifierBase.h"
#include "Parameters/ParameterInfo.h"
#include "Utils/Qorl_Status.h"

namespace
{
bool isLayer(int layer)
{
    return layer >= 0 && layer < ModuleDefs::numLayers;
}
} // namespace

VemloSynthesizerSound::~VemloSynthesizerSound()
{
    // The parameter blocks of layer 3 belong to the synthesizer.
    for (int id = 0; id < ModuleDefs::firstIdOfLayer[ModuleDefs::synthesizerLayer]; ++id)
        delete configs[id];
}

void VemloSynthesizerSound::addModuleConfig(ConfigBase* config, int layer)
{
    if (config == nullptr)
        return;
    const ModuleIdentifierBase* identifier = config->getModuleIdentifier();
    // The -1 sends a config without an identifier down the same rejecting branch as an id outside
    // the table.
    const int id = identifier != nullptr ? identifier->uniqueModuleId : -1;
    if (!isLayer(layer) || id < 0 || id >= numberOfPositions)
    {
        delete config;
        return;
    }
    // Filing the same pointer again must not delete it, hence the comparison. An entry from id 82
    // upwards is overwritten without a delete.
    if (id < ModuleDefs::firstIdOfLayer[ModuleDefs::synthesizerLayer] && configs[id] != config)
        delete configs[id];
    configs[id] = config;
}

ConfigBase* VemloSynthesizerSound::getModuleConfig(int position, int layer)
{
    // The layer test has to come first: the store size is 4 for an unknown layer, so positions
    // 0..3 would otherwise pass and index firstIdOfLayer out of range.
    if (!isLayer(layer) || position < 0 || position >= getModuleConfigStoreSize(layer))
        return nullptr;
    return configs[ModuleDefs::firstIdOfLayer[layer] + position];
}

int VemloSynthesizerSound::getModuleConfigStoreSize(int layer)
{
    if (layer >= 0 && layer < ModuleDefs::synthesizerLayer)
        return ModuleDefs::firstIdOfLayer[layer + 1] - ModuleDefs::firstIdOfLayer[layer];
    return ModuleDefs::firstIdOfLayer[ModuleDefs::numLayers] - ModuleDefs::firstIdOfLayer[ModuleDefs::synthesizerLayer];
}

ModuleConfig* VemloSynthesizerSound::findConfig(int uniqueModuleId, int layer, int& parameterCount)
{
    // Callers must have checked the layer, as it indexes firstIdOfLayer here. Id 45 in layer 1
    // gives position 45 - 40 = 5; in layer 0 it stays 45, beyond the 40 entries, and yields null.
    const int position = uniqueModuleId - ModuleDefs::firstIdOfLayer[layer];
    auto* config = dynamic_cast<ModuleConfig*>(getModuleConfig(position, layer));
    if (config == nullptr)
        return nullptr;
    const std::atomic<float>* values = nullptr;
    config->getChunk(values, parameterCount);
    return config;
}

int VemloSynthesizerSound::setParameter(int uniqueModuleId, int moduleParameterId, float normalisedValue,
                                        float mappedValue, int layer)
{
    if (!isLayer(layer))
        return QorlStatus::layerOutOfRange;
    // Values from outside (presets, OSC, controllers) must never write past a config's values.
    int parameterCount = 0;
    ModuleConfig* config = findConfig(uniqueModuleId, layer, parameterCount);
    if (config == nullptr || moduleParameterId < 0 || moduleParameterId >= parameterCount)
        return QorlStatus::indexOutOfRange;
    config->setMappedChunkValue(moduleParameterId, mappedValue);
    config->setUnmappedChunkValue(moduleParameterId, normalisedValue);
    return QorlStatus::ok;
}

float VemloSynthesizerSound::readParameter(ParameterInfo* info, bool mapped)
{
    if (info == nullptr || !isLayer(info->moduleType))
        return -1.0f;
    int parameterCount = 0;
    ModuleConfig* config = findConfig(info->uniqueModuleId, info->moduleType, parameterCount);
    const int id = info->moduleParameterId;
    if (config == nullptr || id < 0 || id >= parameterCount)
        return -1.0f;
    return mapped ? config->getMappedChunkValue(id) : config->getUnmappedChunkValue(id);
}

float VemloSynthesizerSound::getMappedParameter(ParameterInfo* info)
{
    return readParameter(info, true);
}

float VemloSynthesizerSound::getUnmappedParameter(ParameterInfo* info)
{
    return readParameter(info, false);
}
