#pragma once

#include "Configs/GeneratedConfigs/OutputBusConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/OutputBusIdentifier.h"
#include "Modules/PassThroughBus.h"

/** The exit of a voice: gathers two blocks (inputs 0 and 1, left and right) and 29 values (inputs
    2..30) and publishes each sum on the output of the same number, for the voice's owner to read.
    Reads no parameter; see PassThroughBus for the contract. */
class OutputBus : public PassThroughBus<OutputBusIdentifier, OutputBusConfig>
{
public:
    OutputBus() = default;
};
