/*
 * Creates a FuzzDistortion and initialises it before handing it to the caller.
 */
#include "Modules/FuzzDistortion.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

ModuleBase* createModuleFuzzDistortion()
{
    auto* module = new FuzzDistortion();
    module->initalizeInternal();
    return module;
}
