#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"

/** The slot of one oscillator (slots 1..4): the analog panel first and the wavetable panel second,
    in the order of the preset manager's alternatives. Both panels exist from the start and follow
    their parameters, so the hidden one is current when the slot swaps; their tuning is linked.
    Made and placed by the module grid. Message thread only. */
class VemloOscillatorModule : public ModuleSlot
{
public:
    /** For oscillator 0..3 in slot 1..4. */
    VemloOscillatorModule(QorlEditorInterface* editor, ViewPortListener* listener, int oscillator, int slot);
    ~VemloOscillatorModule() override = default;
};
