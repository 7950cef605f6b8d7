/*
 * Filters each effect's input through a low shelf, then a high shelf. Single and grouped rendering
 * share one path: beginPair readies an effect's mix and coefficients, then the sections of several
 * effects run together.
 */
#include "Modules/ShelvingEq.h"

#include "Modules/BatchKernels.h"
#include "Modules/GeneratedModuleLibrary/Modules/ModuleCreationFunctions.h"

void ShelvingEq::initalizeInternal()
{
    resetFrame();
    // A fresh section loses its coefficients along with its memory; beginPair sets them again
    // before the next render.
    lowShelf = EqualiserSection {};
    highShelf = EqualiserSection {};
}

bool ShelvingEq::beginPair() noexcept
{
    // Has to come first: config is dereferenced below, and a silent block leaves the mix law
    // unadvanced.
    if (!beginBlock())
        return false;
    using Config = ShelvingEqConfig;
    mixLaw.advanceBlock(config->mapped(Config::inputMix), config->mapped(Config::outputVol));
    lowShelf.setLowShelf(config->mapped(Config::lowFreq), config->mapped(Config::lowLevel), sampleRate);
    highShelf.setHighShelf(config->mapped(Config::highFreq), config->mapped(Config::highLevel), sampleRate);
    return true;
}

void ShelvingEq::processModule()
{
    // A batch of one: the same walk as the slot-by-slot render's.
    ModuleBase* self = this;
    processBlocks(&self, 1);
}

void ShelvingEq::processBlocks(ModuleBase* const* effects, int count) noexcept
{
    renderInLaneGroups<ShelvingEq, EqualiserSection::maximumPairs>(
        effects, count, [](ShelvingEq& e) { return e.beginPair(); },
        [](const ShelvingEq& e) { return e.samplesPerRender; },
        [](ShelvingEq* const* lanes, int laneCount)
        {
            EqualiserSection::PairLane pairs[EqualiserSection::maximumPairs];
            for (int l = 0; l < laneCount; ++l)
            {
                ShelvingEq& e = *lanes[l];
                // The sections go in by pointer, so their memories carry over to each effect's
                // next block.
                pairs[l] = { &e.lowShelf, &e.highShelf, e.audioInput, e.outputBuffer, e.mixLaw.gains() };
            }
            // Lane 0's length serves the whole group because samplesPerRender is the grouping key
            // above.
            EqualiserSection::renderPairs(pairs, laneCount, lanes[0]->samplesPerRender);
        });
}

ModuleBase* createModuleShelvingEq()
{
    auto* module = new ShelvingEq();
    module->initalizeInternal();
    return module;
}
