#pragma once

#include "Configs/ConfigBase.h"
#include "Messaging/Qorl_MessageListener.h"

#include <juce_core/juce_core.h>

struct ParameterInfo;

/** Holds the config of every module position, filed by layer (0 note voices, 1 modulation voice,
    2 effect voice, 3 parameter blocks). Voices configure their modules from it; parameter changes
    are written into it. The generic sound keeps four owned lists; the instrument's sound replaces
    every operation with its fixed table of 86 positions. */
class SynthesizerSoundBase : public QorlMessageListener
{
public:
    SynthesizerSoundBase() = default;
    virtual ~SynthesizerSoundBase() = default;

    virtual bool appliesToNote(int note) = 0;
    virtual bool appliesToChannel(int channel) = 0;

    /** Takes ownership of the config and appends it to the list of `layer` (0..3; others ignored). */
    virtual void addModuleConfig(ConfigBase* config, int layer);
    /** Config at `position` of the layer's list, or null. */
    virtual ConfigBase* getModuleConfig(int position, int layer);
    virtual int getModuleConfigStoreSize(int layer);

    virtual bool loadPreset() = 0;
    virtual bool savePreset() = 0;
    virtual bool loadSubPreset() = 0;
    virtual bool saveSubPreset() = 0;

    /** Writes both values of parameter `moduleParameterId` of position `uniqueModuleId`; 0, or
        -10993 for a layer outside 0..3. [any] */
    virtual int setParameter(int uniqueModuleId, int moduleParameterId, float normalisedValue, float mappedValue, int layer);
    virtual float getMappedParameter(ParameterInfo* info);
    virtual float getUnmappedParameter(ParameterInfo* info);

    virtual ConfigBase** getVoiceModuleConfigStore() = 0;
    virtual ConfigBase** getProgramVoiceModuleConfigStore() = 0;
    virtual ConfigBase** getProgramEffectModuleConfigStore() = 0;
    virtual ConfigBase** getSynthesizerModuleConfigStore() = 0;

protected:
    juce::CriticalSection lock;
    juce::OwnedArray<ConfigBase> configLists[4];
};
