#pragma once

#include "Modules/ModuleBase.h"

class MixerConfig;

/** Sums six audio channels into one mono block, each with its own level and level modulation.

    Inputs: 0..5 audio blocks of channels 1..6; 6..11 level modulation of channels 1..6 (single
    values, acting as level x (1 + modulation), not limited: -1 closes a channel, -2 inverts it).
    Output 0: the mix (every pin index reads it). Parameters (mapped): Ch1Level..Ch6Level, 0..1.

    Each channel gain moves 1.5 % toward its target per sample so that level changes never step
    (at half the rate in economy mode the glide takes twice as long). Owned by its voice;
    processModule runs on the audio thread, allocates and locks nothing. */
class Mixer : public ModuleBase
{
public:
    static constexpr int numberOfChannels = 6;

    Mixer() = default;

    void initalizeInternal() override;
    /** Keeps the address of the position's config; `config` must be a MixerConfig. */
    void configure(ConfigBase& config) override;
    /** The mix, whatever the pin index. */
    float* getOutputPin(int pin) override;
    /** Pins 0..11; others are ignored. */
    void setInputPinConnection(int pin, const Connection* connection) override;
    /** Renders one block. [audio] */
    void processModule() override;

protected:
    /** A switch clears the output; the gains are kept. [audio] */
    void switchChanged(int onOff) override;

private:
    const MixerConfig* config = nullptr;
    const Connection* inputConnections[2 * numberOfChannels] {};
    float output[maximumSamplesPerRender] {};
    double gains[numberOfChannels] {};
    float channelInputs[numberOfChannels][maximumSamplesPerRender] {};
};
