/*
 * Allocates a mono pass-through, clears it through its initialiser and returns it.
 */
#include "Modules/MonoBypass.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

ModuleBase* createModuleMonoBypass()
{
    auto* module = new MonoBypass();
    module->initalizeInternal();
    return module;
}
