/*
 * Adds the single filter's panel first and the dual one second, which makes them the slot's
 * alternatives in that order.
 */
#include "Common/GUI/Panels/Filter/Vemlo_FilterSlot.h"

#include "Common/GUI/Panels/Filter/Vemlo_FilterModules.h"

VemloFilterSlot::VemloFilterSlot(QorlEditorInterface* editor, ViewPortListener* listener)
    : ModuleSlot(editor, listener, slotNumber, 2, true, false, true, 80)
{
    addModule(new SimpleFilterModule(editor, "Filter", singleFilterId));
    addModule(new DualFilterModule(editor, "Dual Filter", dualFilterId));
}
