#pragma once

#include "Common/GUI/Panels/Vemlo_ModuleSlot.h"

// The four slots of the voice that hold one panel each. Each builds its panel and adds it as its
// only alternative; the module grid makes, places and initialises them. Message thread only.

/** Slot `slot` (the grid passes 5) with the noise panel; an on/off switch and a name. */
class VemloNoiseSlot : public ModuleSlot
{
public:
    VemloNoiseSlot(QorlEditorInterface* editor, ViewPortListener* listener, int slot);
};

/** Slot 6 with the feedback panel; an on/off switch and a name. */
class VemloFeedbackSlot : public ModuleSlot
{
public:
    static constexpr int slotNumber = 6;
    VemloFeedbackSlot(QorlEditorInterface* editor, ViewPortListener* listener);
};

/** Slot 7 with the mixer panel; always on, its name centred. */
class VemloMixerSlot : public ModuleSlot
{
public:
    static constexpr int slotNumber = 7;
    VemloMixerSlot(QorlEditorInterface* editor, ViewPortListener* listener);
};

/** Slot 20 with the amplifier panel; always on, no name. */
class VemloVcaSlot : public ModuleSlot
{
public:
    static constexpr int slotNumber = 20;
    VemloVcaSlot(QorlEditorInterface* editor, ViewPortListener* listener);
};
