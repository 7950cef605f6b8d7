#pragma once

#include "Configs/GeneratedConfigs/MixerConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/MixerIdentifier.h"
#include "Modules/ModuleOfKind.h"

/** Sums six audio channels into one mono block, each with its own level and level modulation.

    Inputs: 0..5 audio blocks of channels 1..6; 6..11 level modulation of channels 1..6 (single
    values, acting as level x (1 + modulation), not limited: -1 closes a channel, -2 inverts it).
    Output 0: the mix. Parameters (mapped): Ch1Level..Ch6Level, 0..1.

    Each channel gain moves 1.5 % toward its target per sample so that level changes never step
    (at half the rate in economy mode the glide takes twice as long). Owned by its voice;
    processModule runs on the audio thread, allocates and locks nothing. */
class Mixer : public ModuleOfKind<MixerIdentifier, MixerConfig>
{
public:
    static constexpr int numberOfChannels = 6;

    Mixer();

    void initalizeInternal() override;
    /** Renders one block. [audio] */
    void processModule() override;

protected:
    /** A switch clears the output; the gains are kept. [audio] */
    void switchChanged(int onOff) override;

private:
    float output[maximumSamplesPerRender] {};
    double gains[numberOfChannels] {};
    float channelInputs[numberOfChannels][maximumSamplesPerRender] {};
};
