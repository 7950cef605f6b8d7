#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"

/** One of the five modulation slots (11 to 15, modulation numbers 0 to 4): the envelope, the LFO
    and the step sequencer of that number, in the order of the preset manager's alternatives; its
    name menu offers "Envelope", "LFO" and "Sequencer". All three panels exist for the slot's life;
    only the selected one is shown. Made and placed by the module grid. Message thread only. */
class VemloModulationSlot : public ModuleSlot
{
public:
    static constexpr int numModulationSlots = 5;

    /** `modulationNumber` 0..4 (held to that range) in slot `slotNumber`, background `style`. */
    VemloModulationSlot(QorlEditorInterface* editor, ViewPortListener* viewPortListener, int modulationNumber,
                        int slotNumber, int style);
    ~VemloModulationSlot() override = default;
};
