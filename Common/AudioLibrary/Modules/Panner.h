#pragma once

#include "Configs/GeneratedConfigs/PannerConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/PannerIdentifier.h"
#include "Modules/MasterEffect.h"

/** Balances the stereo signal between the outputs: each output's wet signal is its own input
    weighted by a pan gain on the fader curve (output 0 by F(pan), output 1 by F(1 - pan)); no
    signal crosses from one channel to the other.

    Inputs: 0/1 left and right blocks; 2 pan, 3 mix and 4 volume modulation (factors). Parameters
    (mapped): InputMix; Pan 0..1 (0.5 centre, 1 all on output 0); OutputVol. The pan glides like the
    mix, from 0 after creation. Switching keeps every smoothed value. Owned by the effect voice;
    processModule [audio]. */
class Panner : public MasterEffect<PannerIdentifier, PannerConfig>
{
public:
    void initalizeInternal() override;
    void processModule() override;

private:
    double smoothedPan = 0.0;
    float lastPan = -1.0f;
    float panGains[2] {};
};
