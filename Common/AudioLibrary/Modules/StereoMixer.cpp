/*
 * Heap-allocates the mixer and initialises it before the caller receives the pointer.
 */
#include "Modules/StereoMixer.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

ModuleBase* createModuleStereoMixer()
{
    auto* module = new StereoMixer();
    module->initalizeInternal();
    return module;
}
