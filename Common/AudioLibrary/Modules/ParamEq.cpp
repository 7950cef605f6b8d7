/*
 * Renders the equaliser through a single path, as processModule hands itself to processBlocks as a
 * batch of one. For each effect beginPair takes in the block, moves the mix law on and
 * recalculates both bands. The last callback then gathers the sections, buffers and gains of a
 * group and filters them together.
 */
#include "Modules/ParamEq.h"

#include "Modules/BatchKernels.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

void ParamEq::initalizeInternal()
{
    resetFrame();
    band1 = EqualiserSection {};
    band2 = EqualiserSection {};
}

bool ParamEq::beginPair() noexcept
{
    if (!beginBlock())
        return false;
    using Config = ParamEqConfig;
    // This moves the mix law on by a block, so beginPair must run just once per effect and block.
    mixLaw.advanceBlock(InsertMixLaw::limitToUnit(config->mapped(Config::inputMix)),
                        InsertMixLaw::limitToUnit(config->mapped(Config::outputVol)));
    band1.setPeaking(config->mapped(Config::band1Freq), config->mapped(Config::band1Q), config->mapped(Config::band1Level),
                     sampleRate);
    band2.setPeaking(config->mapped(Config::band2Freq), config->mapped(Config::band2Q), config->mapped(Config::band2Level),
                     sampleRate);
    return true;
}

void ParamEq::processModule()
{
    // A batch of one: the same walk as the slot-by-slot render's.
    ModuleBase* self = this;
    processBlocks(&self, 1);
}

void ParamEq::processBlocks(ModuleBase* const* effects, int count) noexcept
{
    renderInLaneGroups<ParamEq, EqualiserSection::maximumPairs>(
        effects, count, [](ParamEq& e) { return e.beginPair(); },
        [](const ParamEq& e) { return e.samplesPerRender; },
        [](ParamEq* const* lanes, int laneCount)
        {
            EqualiserSection::PairLane pairs[EqualiserSection::maximumPairs];
            for (int l = 0; l < laneCount; ++l)
            {
                ParamEq& e = *lanes[l];
                pairs[l] = { &e.band1, &e.band2, e.audioInput, e.outputBuffer, e.mixLaw.gains() };
            }
            // The first lane's block length serves the whole group, so grouped effects must agree
            // on samplesPerRender.
            EqualiserSection::renderPairs(pairs, laneCount, lanes[0]->samplesPerRender);
        });
}

ModuleBase* createModuleParamEq()
{
    auto* module = new ParamEq();
    module->initalizeInternal();
    return module;
}
