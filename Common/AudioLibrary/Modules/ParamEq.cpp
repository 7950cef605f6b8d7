#include "Modules/ParamEq.h"

#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

void ParamEq::initalizeInternal()
{
    resetFrame();
    band1 = EqualiserSection {};
    band2 = EqualiserSection {};
}

void ParamEq::processModule()
{
    if (!beginBlock())
        return;

    mixLaw.advanceBlock(InsertMixLaw::limitToUnit(config->mapped(0)), InsertMixLaw::limitToUnit(config->mapped(7)));
    band1.setPeaking(config->mapped(1), config->mapped(2), config->mapped(3), sampleRate);
    band2.setPeaking(config->mapped(4), config->mapped(5), config->mapped(6), sampleRate);

    EqualiserSection::renderPair(band1, band2, audioInput, outputBuffer, samplesPerRender, mixLaw.gains());
}

ModuleBase* createModuleParamEq()
{
    auto* module = new ParamEq();
    module->initalizeInternal();
    return module;
}
