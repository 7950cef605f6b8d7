/*
 * Reads a kind's output count from the catalogue at construction and bounds later pin requests by
 * it.
 */
#include "Modules/PlaceholderModule.h"

#include "Modules/GeneratedModuleLibrary/ModuleKindCatalogue.h"

// A kind outside the catalogue gets zero outputs, so getOutputPin returns null for every pin.
PlaceholderModule::PlaceholderModule(int kind)
    : moduleKind(kind),
      numberOfOutputs(kind >= 0 && kind < numberOfModuleKinds ? moduleKindCatalogue[kind].numberOfOutputs : 0)
{
}

void PlaceholderModule::initalizeInternal()
{
    for (auto& output : outputs)
        cleanBuffer(output);
}

float* PlaceholderModule::getOutputPin(int pin)
{
    // With two outputs, pin 2 gives null.
    return pin >= 0 && pin < numberOfOutputs ? outputs[pin] : nullptr;
}

ModuleBase* createPlaceholderModule(int kind)
{
    auto* module = new PlaceholderModule(kind);
    module->initalizeInternal();
    return module;
}
