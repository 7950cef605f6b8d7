/*
 * Allocates a voice's output bus, zeroes its outputs and returns it.
 */
#include "Modules/OutputBus.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

ModuleBase* createModuleOutputBus()
{
    auto* module = new OutputBus();
    module->initalizeInternal();
    return module;
}
