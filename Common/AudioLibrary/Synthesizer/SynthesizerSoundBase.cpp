#include "Synthesizer/SynthesizerSoundBase.h"

#include "Utils/Qorl_Status.h"

void SynthesizerSoundBase::addModuleConfig(ConfigBase* config, int layer)
{
    if (layer >= 0 && layer < 4)
        configLists[layer].add(config);
    else
        delete config; // the sound owns what it was given, even when it cannot file it
}

ConfigBase* SynthesizerSoundBase::getModuleConfig(int position, int layer)
{
    if (layer < 0 || layer >= 4)
        return nullptr;
    return configLists[layer][position]; // OwnedArray answers null outside its range
}

int SynthesizerSoundBase::getModuleConfigStoreSize(int layer)
{
    return layer >= 0 && layer < 4 ? configLists[layer].size() : 0;
}

int SynthesizerSoundBase::setParameter(int, int, float, float, int layer)
{
    return layer >= 0 && layer < 4 ? 0 : QorlStatus::layerOutOfRange;
}

float SynthesizerSoundBase::getMappedParameter(ParameterInfo*)
{
    return -1.0f;
}

float SynthesizerSoundBase::getUnmappedParameter(ParameterInfo*)
{
    return -1.0f;
}
