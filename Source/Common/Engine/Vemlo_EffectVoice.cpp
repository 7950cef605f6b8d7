/*
 * Runs the modules even when there is nowhere to deliver, then overwrites, not mixes into, the two
 * output channels.
 */
#include "Common/Engine/Vemlo_EffectVoice.h"

void VemloEffectVoice::renderNextBlock(float** outputs, float**)
{
    doModules();
    if (outputs == nullptr)
        return;
    deliverBlock(0, outputs[0], false);
    deliverBlock(1, outputs[1], false);
}

void VemloEffectVoice::setAudioEngineEconMode(int mode)
{
    forEachModule([mode](ModuleBase& module) { module.setAudioEngineEconMode(mode); });
}
