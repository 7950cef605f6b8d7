#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"

/** A master-effect slot of the Effects page (17, 18 and 19 for chains 0, 1 and 2): one panel per
    master effect of its chain, in the order of the preset manager's alternatives, the selected one
    shown. It scrolls nothing (it has no view-port listener). A chain other than 0..2 gets no
    panels. Made and placed by the Effects page. Message thread only. */
class VemloMasterFxSlot : public ModuleSlot
{
public:
    VemloMasterFxSlot(QorlEditorInterface* editor, int slot, int chain, int style);
    ~VemloMasterFxSlot() override = default;
};
