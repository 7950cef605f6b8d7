#pragma once

#include "Configs/GeneratedConfigs/MonoBypassConfig.h"
#include "Modules/GeneratedModuleLibrary/Identifiers/MonoBypassIdentifier.h"
#include "Modules/PassThroughBus.h"

/** The mono pass-through beside the alternatives of an insert-effect or filter position, switched
    on while its slot is off: output 0 is the summed input 0. Reads no parameter; see
    PassThroughBus for the contract. */
class MonoBypass : public PassThroughBus<MonoBypassIdentifier, MonoBypassConfig>
{
public:
    MonoBypass() = default;
};
