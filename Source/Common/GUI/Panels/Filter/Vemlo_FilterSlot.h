#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"

/** Slot 10, the voice filter: the single filter's panel, then the dual filter's, in the order of
    the preset manager's alternatives. Both exist from the start and follow their parameters, so the
    hidden one is current when the slot swaps. Made and placed by the module grid. Message thread
    only. */
class VemloFilterSlot : public ModuleSlot
{
public:
    static constexpr int slotNumber = 10;
    static constexpr int singleFilterId = 25, dualFilterId = 26;

    VemloFilterSlot(QorlEditorInterface* editor, ViewPortListener* listener);
    ~VemloFilterSlot() override = default;
};
