/*
 * Heap-allocates the bypass and initialises it before the caller receives the pointer.
 */
#include "Modules/StereoBypass.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

ModuleBase* createModuleStereoBypass()
{
    auto* module = new StereoBypass();
    module->initalizeInternal();
    return module;
}
