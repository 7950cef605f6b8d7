/*
 * Allocates an overdrive effect, initialises its state and returns it ready.
 */
#include "Modules/OverDrive.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

ModuleBase* createModuleOverDrive()
{
    auto* module = new OverDrive();
    module->initalizeInternal();
    return module;
}
