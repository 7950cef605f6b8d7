/*
 * Builds the slots from a static table and serves selection, on/off state and module lookups from
 * them. Access by slot number goes through getSlot, whose null result turns a bad number, or a
 * call before buildSlots, into a default answer or no action. The setters change the descriptor
 * first and notify the listeners afterwards.
 */
#include "Common/Presets/Vemlo_PresetManager.h"

#include "Common/Engine/Vemlo_Synthesizer.h"
#include "Common/Presets/Vemlo_SlotTable.h"
#include "Modules/ModuleIdentifierBase.h"
#include "Presets/Qorl_SlotListener.h"

void VemloPresetManager::buildSlots()
{
    // Slot numbers index the array directly, so entry 0 stays empty and slot 21 is the last of 22
    // entries.
    for (int slot = 1; slot <= numSlots; ++slot)
    {
        const VemloSlotTable::Slot& definition = VemloSlotTable::slots[slot];
        const bool hasBypass = definition.bypassModuleId != VemloSlotTable::noBypass;
        slots[slot] =
            std::make_unique<SlotDescr>(synthesizer, definition.enabledByDefault, hasBypass, definition.bypassModuleId);
        for (int i = 0; i < definition.numAlternatives; ++i)
            slots[slot]->addAlternative(definition.alternatives[i]);
    }
    for (int slot = 1; slot <= numSlots; ++slot)
    {
        // Written directly rather than through selectModule, which would also move cables.
        slots[slot]->selected = 0;
        slots[slot]->setSlotEnabled(VemloSlotTable::slots[slot].enabledByDefault);
    }
}

SlotDescr* VemloPresetManager::getSlot(int slot) const
{
    return slot >= 1 && slot <= numSlots ? slots[slot].get() : nullptr;
}

int VemloPresetManager::getSelectedModuleinSlot(int slot)
{
    const SlotDescr* descriptor = getSlot(slot);
    return descriptor != nullptr ? descriptor->selected : 0;
}

void VemloPresetManager::setSelectedModuleinSlot(int slot, int index)
{
    if (SlotDescr* descriptor = getSlot(slot))
    {
        descriptor->selectModule(index);
        // Sent even when the selection did not change, so a listener that calls this setter from
        // its callback would recurse.
        notifySlotListeners(slot);
    }
}

bool VemloPresetManager::getSlotEnablement(int slot)
{
    const SlotDescr* descriptor = getSlot(slot);
    return descriptor != nullptr && descriptor->enabled;
}

void VemloPresetManager::setSlotEnablement(int slot, bool on)
{
    if (SlotDescr* descriptor = getSlot(slot))
    {
        descriptor->setSlotEnabled(on);
        notifySlotListeners(slot);
    }
}

void VemloPresetManager::notifySlotListeners(int slot)
{
    const SlotDescr* descriptor = getSlot(slot);
    if (descriptor == nullptr)
        return;
    // State is read afresh for each listener, so a change made by one callback is what the next
    // one receives.
    for (int i = 0; i < slotListeners.size(); ++i)
        slotListeners[i]->SlotStateChanged(slot, descriptor->selected, descriptor->enabled);
}

void VemloPresetManager::addSlotListener(SlotListener* listener)
{
    if (listener != nullptr)
        slotListeners.addIfNotAlreadyThere(listener);
}

void VemloPresetManager::removeSlotListener(SlotListener* listener)
{
    slotListeners.removeFirstMatchingValue(listener);
}

ModuleDescr* VemloPresetManager::getModuleDescr(int uniqueModuleId) const
{
    // When several slots show the same position, the lowest slot number wins; the overload taking
    // a slot reaches the others.
    for (int slot = 1; slot <= numSlots; ++slot)
        if (ModuleDescr* descriptor = getModuleDescr(slot, uniqueModuleId))
            return descriptor;
    return nullptr;
}

ModuleDescr* VemloPresetManager::getModuleDescr(int slot, int uniqueModuleId) const
{
    if (const SlotDescr* descriptor = getSlot(slot))
        for (ModuleDescr* alternative : descriptor->alternatives)
            if (alternative->identifier != nullptr && alternative->identifier->uniqueModuleId == uniqueModuleId)
                return alternative;
    return nullptr;
}
