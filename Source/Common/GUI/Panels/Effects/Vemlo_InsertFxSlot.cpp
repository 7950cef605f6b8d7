/*
 * Gives the slot one panel per insert-effect kind, kind k on the module id k after its chain's
 * first; the chain is checked before it indexes that table.
 */
#include "Common/GUI/Panels/Effects/Vemlo_InsertFxSlot.h"

#include "Common/GUI/Panels/Effects/Vemlo_InsertFxModule.h"

VemloInsertFxSlot::VemloInsertFxSlot(QorlEditorInterface* editor, ViewPortListener* listener, int slot, int chain)
    : ModuleSlot(editor, listener, slot, 1, true, false, true, 100)
{
    if (chain != 0 && chain != 1)
        return;
    for (int k = 0; k < VemloInsertFxModule::numKinds; ++k)
        addModule(VemloInsertFxModule::create(k, editor, VemloInsertFxModule::firstModuleIdOfChain[chain] + k));
}
