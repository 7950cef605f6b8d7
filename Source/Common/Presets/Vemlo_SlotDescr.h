#pragma once

#include "Common/Presets/Vemlo_ModuleDescr.h"

#include <juce_core/juce_core.h>

class ModuleIdentifierBase;
class VemloSynthesizer;

/** One slot of the instrument: its alternative modules in their fixed order, which one is
    selected, whether the slot is on, and the bypass module that carries the signal while it is
    off. Selecting and switching translate into the engine's module switches and cable moves; the
    slot listeners are told by the manager operation that called, not here.

    Owned by the preset manager; owns its ModuleDescr objects. The synthesizer and its identifiers
    outlive it. [message] only; the switches it sets are read by the render without a lock. */
class SlotDescr
{
public:
    /** `bypassModuleId` is used only when `hasBypass` is true. */
    SlotDescr(VemloSynthesizer* synthesizer, bool enabled, bool hasBypass, int bypassModuleId);

    /** Appends the alternative showing position `uniqueModuleId`. */
    void addAlternative(int uniqueModuleId);

    /** The unique module id of the selected alternative. */
    int getSelectedModuleId() const;
    /** On: the selected alternative on, the others and the bypass off; off: every alternative off
        and the bypass on. Stores the state. */
    void setSlotEnabled(bool on);
    /** Moves the user cables of the selected module to alternative `index`, selects it and applies
        the state again. Nothing happens for the selected index or one outside the alternatives. */
    void selectModule(int index);
    /** Selects `index` without moving cables (an index outside the alternatives keeps the
        selection), then applies `on`. */
    void setModuleAndState(int index, bool on);
    /** Selects a random alternative drawn from `random` when it differs. */
    void RandomizeType(juce::Random& random = juce::Random::getSystemRandom());
    /** The index of the first alternative of module kind `kind`, or -1. */
    int getIndexForKind(int kind) const;

    juce::OwnedArray<ModuleDescr> alternatives;
    int selected = 0;
    bool enabled;
    bool hasBypass;
    ModuleIdentifierBase* bypassModule = nullptr;
    VemloSynthesizer* synthesizer;

    JUCE_DECLARE_NON_COPYABLE(SlotDescr)
};
