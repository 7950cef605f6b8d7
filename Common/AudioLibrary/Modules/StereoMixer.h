#pragma once

#include "Configs/GeneratedConfigs/StereoMixerConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/StereoMixerIdentifier.h"
#include "Modules/PassThroughBus.h"

/** The stereo summing node between two master-effect positions: output k (0 left, 1 right) is the
    sum of the cables into input k, so every alternative of one position feeds the next position.
    Reads no parameter; see PassThroughBus for the contract. */
class StereoMixer : public PassThroughBus<StereoMixerIdentifier, StereoMixerConfig>
{
public:
    StereoMixer() = default;
};
