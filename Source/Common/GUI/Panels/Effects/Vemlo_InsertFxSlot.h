#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"

/** An insert-effect slot of the voice (8 for chain 0, 9 for chain 1): one panel per insert effect
    of its chain, in the order of the preset manager's alternatives, the selected one shown. A
    chain other than 0 or 1 gets no panels. Made and placed by the module grid. Message thread only. */
class VemloInsertFxSlot : public ModuleSlot
{
public:
    VemloInsertFxSlot(QorlEditorInterface* editor, ViewPortListener* listener, int slot, int chain);
    ~VemloInsertFxSlot() override = default;
};
