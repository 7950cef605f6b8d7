#include "Modules/ShelvingEq.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

void ShelvingEq::initalizeInternal()
{
    resetFrame();
    lowShelf = EqualiserSection {};
    highShelf = EqualiserSection {};
}

void ShelvingEq::processModule()
{
    if (!beginBlock())
        return;

    mixLaw.advanceBlock(config->mapped(0), config->mapped(5));
    lowShelf.setLowShelf(config->mapped(1), config->mapped(2), sampleRate);
    highShelf.setHighShelf(config->mapped(3), config->mapped(4), sampleRate);

    EqualiserSection::renderPair(lowShelf, highShelf, audioInput, outputBuffer, samplesPerRender, mixLaw.gains());
}

ModuleBase* createModuleShelvingEq()
{
    auto* module = new ShelvingEq();
    module->initalizeInternal();
    return module;
}
