/*
 * Gives the slot one panel per master-effect kind and shifts each kind's first-chain numbers to
 * the slot's chain.
 */
#include "Common/GUI/Panels/Effects/Vemlo_MasterFxSlot.h"

#include "Common/GUI/Panels/Effects/Vemlo_MasterFxModule.h"

VemloMasterFxSlot::VemloMasterFxSlot(QorlEditorInterface* editor, int slot, int chain, int style)
    : ModuleSlot(editor, nullptr, slot, style, true, false, true, 100)
{
    if (!juce::isPositiveAndBelow(chain, VemloMasterFxModule::numChains))
        return;
    using Fx = VemloMasterFxModule;
    for (int k = 0; k < Fx::numKinds; ++k)
    {
        const auto& kind = Fx::kind(k);
        // For chain 1 and k = 2 the Echo is module 55 + 9 + 2 = 66, with its mix on 374 + 53 = 427
        // and its out on 433.
        addModule(Fx::create(k, editor, Fx::firstModuleId + Fx::moduleStride * chain + k,
                             kind.mixIndex + Fx::chainStride * chain, kind.outIndex + Fx::chainStride * chain));
    }
}
