#pragma once

#include "Synthesizer/Qorl_Synthesizer.h"

#include <atomic>
#include <memory>

/** The instrument: the generic synthesizer with the fixed layout of 86 module positions in 34
    voices (32 note voices, one modulation voice, one effect voice, four parameter blocks).

    Owned by the audio processor. Holds the identifier of every module position (owned, shared by
    the module of that position in every voice of its layer) and the values the editor polls.
    Threads as QorlSynthesizer. */
class VemloSynthesizer : public QorlSynthesizer
{
public:
    static constexpr int numberOfPositions = 86;
    static constexpr int numberOfNoteVoices = 32;
    /** Values per note voice in the polled table: five envelope stages, then five levels. */
    static constexpr int valuesPerVoice = 10;
    /** Index of voice 0's first value in getOutputBusValue(index, 0). */
    static constexpr int firstVoiceValueIndex = 33;
    /** Value channels of the modulation and effect buses. */
    static constexpr int busChannels = 33;

    explicit VemloSynthesizer(QorlAudioProcessor* owner);
    ~VemloSynthesizer() override;

    /** The identifier of position `uniqueModuleId` (lent); null outside 0..85 or before it is made. [any] */
    ModuleIdentifierBase* getModuleIdentifier(int uniqueModuleId) override;
    /** Takes ownership of the identifier of a position (the graph building fills all 86); an id
        outside 0..85 deletes it. [control, while building] */
    void setModuleIdentifier(int uniqueModuleId, std::unique_ptr<ModuleIdentifierBase> identifier);

    /** A value published for the editor, under L: layer 0, the per-voice table at index
        33 + 10 x voice + k (k 0..4 envelope stages, 5..9 levels); layers 1 and 2, the value of that
        channel of the modulation or effect bus. 0 for anything else. [control] */
    float getOutputBusValue(int index, int layer) override;

    /** By the identifier's layer: every note voice (0), modulation voice (1) or effect voice (2)
        switches the module in the identifier's slot; layer 3 has none. Returns 0. No synthesizer
        lock. [control] */
    int setModuleOnOff(ModuleIdentifierBase* identifier, int on) override;
    using QorlSynthesizer::getModuleOnOff;
    /** The same walk, each voice writing its module's switch; the last value written (0 for layer 3). */
    virtual int getModuleOnOff(ModuleIdentifierBase* identifier);

protected:
    /** The render path publishes value k (0..9) of note voice `voice` after each step. [audio] */
    void publishVoiceValue(int voice, int k, float value) noexcept;
    /** The render path publishes a value channel of the modulation (1) or effect (2) bus. [audio] */
    void publishBusValue(int layer, int channel, float value) noexcept;

private:
    template <typename Action>
    void forEachVoiceOfLayer(const ModuleIdentifierBase* identifier, Action action);

    std::unique_ptr<ModuleIdentifierBase> moduleIdentifiers[numberOfPositions];
    std::atomic<float> voiceValues[numberOfNoteVoices][valuesPerVoice] {};
    std::atomic<float> busValues[2][busChannels] {};
};
