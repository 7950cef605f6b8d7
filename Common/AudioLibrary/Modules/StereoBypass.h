#pragma once

#include "Configs/GeneratedConfigs/StereoBypassConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/StereoBypassIdentifier.h"
#include "Modules/PassThroughBus.h"

/** The stereo pass-through beside the alternatives of a master-effect position, switched on while
    its slot is off: output k (0 left, 1 right) is the summed input k. Reads no parameter; see
    PassThroughBus for the contract. */
class StereoBypass : public PassThroughBus<StereoBypassIdentifier, StereoBypassConfig>
{
public:
    StereoBypass() = default;
};
