#pragma once

#include "Synthesizer/SynthesizerSoundBase.h"

/** The instrument's one sound: the config of every module position, in one table of 86 entries by
    unique module id laid out as four consecutive layer arrays (note voice 0..39, modulation voice
    40..53, effect voice 54..81, parameter blocks 82..85).

    Made and filled by the graph building, owned by the synthesizer. Owns the configs of layers 0..2
    and deletes them; does not delete the four parameter-block configs of layer 3, which the
    synthesizer takes over in its configure(sound).

    Threads: filled before rendering; parameter writes (setParameter) come under the synthesizer's
    lock from any control thread while the modules read the configs, value by value, on the audio
    thread (every value is an atomic). Takes no lock itself. */
class VemloSynthesizerSound : public SynthesizerSoundBase
{
public:
    static constexpr int numberOfPositions = 86;

    VemloSynthesizerSound() = default;
    ~VemloSynthesizerSound() override;

    int handleQorlMessage(const QorlMessage*) override { return 0; }
    bool appliesToNote(int) override { return true; }
    bool appliesToChannel(int) override { return true; }

    /** Files `config` under its identifier's unique id (0..85). The layer argument (0..3) names the
        array the caller means; as the arrays are consecutive, the entry is the same for each. The
        sound owns what it is given for layers 0..2 and any config it cannot file (no identifier, id
        outside 0..85, layer outside 0..3), which it deletes; a config replaced in layers 0..2 is
        deleted. [control] */
    void addModuleConfig(ConfigBase* config, int layer) override;
    /** Entry `position` of the layer's array; null outside the array or for a layer outside 0..3. */
    ConfigBase* getModuleConfig(int position, int layer) override;
    /** 40, 14, 28 for layers 0, 1, 2; 4 for any other value. */
    int getModuleConfigStoreSize(int layer) override;

    bool loadPreset() override { return true; }
    bool savePreset() override { return true; }
    bool loadSubPreset() override { return true; }
    bool saveSubPreset() override { return true; }

    /** Stores the mapped, then the normalised value of parameter `moduleParameterId` of position
        `uniqueModuleId`. Returns 0; -10993 for a layer outside 0..3; -10991 (nothing written) when
        the id lies outside the layer, no config is filed there or the parameter id is not one of the
        config's. [any] */
    int setParameter(int uniqueModuleId, int moduleParameterId, float normalisedValue, float mappedValue, int layer) override;
    /** The mapped value of the row's position and parameter; -1 for a bad layer, position or id. */
    float getMappedParameter(ParameterInfo* info) override;
    /** The normalised value, as getMappedParameter. */
    float getUnmappedParameter(ParameterInfo* info) override;

    /** Starts of the four layer arrays (40, 14, 28 and 4 entries). */
    ConfigBase** getVoiceModuleConfigStore() override { return configs + firstIdOfLayer[0]; }
    ConfigBase** getProgramVoiceModuleConfigStore() override { return configs + firstIdOfLayer[1]; }
    ConfigBase** getProgramEffectModuleConfigStore() override { return configs + firstIdOfLayer[2]; }
    ConfigBase** getSynthesizerModuleConfigStore() override { return configs + firstIdOfLayer[3]; }

private:
    static constexpr int firstIdOfLayer[5] = { 0, 40, 54, 82, numberOfPositions };

    /** The module config of `uniqueModuleId` within `layer`, with its parameter count; null when
        the id lies outside the layer or nothing is filed. */
    ModuleConfig* findConfig(int uniqueModuleId, int layer, int& parameterCount);
    float readParameter(ParameterInfo* info, bool mapped);

    ConfigBase* configs[numberOfPositions] {};
};
