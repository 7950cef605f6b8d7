/*
 * Turns a slot's selection and on/off state into module switches on the synthesizer. Changes of
 * selection lead to setSlotEnabled, which rewrites the switch of each alternative from `selected`
 * and sets the bypass the opposite way to the slot. So `selected` has to be up to date before that
 * call.
 */
#include "Common/Presets/Vemlo_SlotDescr.h"

#include "Common/Engine/Vemlo_Synthesizer.h"
#include "Modules/ModuleIdentifierBase.h"

SlotDescr::SlotDescr(VemloSynthesizer* owner, bool on, bool withBypass, int bypassModuleId)
    : enabled(on), hasBypass(withBypass), synthesizer(owner)
{
    if (hasBypass)
        bypassModule = synthesizer->getModuleIdentifier(bypassModuleId);
}

void SlotDescr::addAlternative(int uniqueModuleId)
{
    alternatives.add(new ModuleDescr(synthesizer->getModuleIdentifier(uniqueModuleId)));
}

int SlotDescr::getSelectedModuleId() const
{
    // OwnedArray gives null for an index out of range, so a slot that has no alternatives yet
    // reports -1.
    const ModuleDescr* descriptor = alternatives[selected];
    return descriptor != nullptr && descriptor->identifier != nullptr ? descriptor->identifier->uniqueModuleId : -1;
}

void SlotDescr::setSlotEnabled(bool on)
{
    for (int i = 0; i < alternatives.size(); ++i)
        synthesizer->setModuleOnOff(alternatives[i]->identifier, on && i == selected ? 1 : 0);
    if (bypassModule != nullptr)
        synthesizer->setModuleOnOff(bypassModule, on ? 0 : 1);
    enabled = on;
}

void SlotDescr::selectModule(int index)
{
    if (index == selected || index < 0 || index >= alternatives.size())
        return;
    // Must run while `selected` still names the old module, or source and target of the move would
    // be the same.
    synthesizer->changeModule(alternatives[selected]->identifier, alternatives[index]->identifier);
    selected = index;
    setSlotEnabled(enabled);
}

void SlotDescr::setModuleAndState(int index, bool on)
{
    if (index >= 0 && index < alternatives.size())
        selected = index;
    setSlotEnabled(on);
}

void SlotDescr::RandomizeType(juce::Random& random)
{
    // With 8 alternatives the draw is 0 to 7.
    const int index = random.nextInt(alternatives.size());
    if (index != selected)
        selectModule(index);
}

int SlotDescr::getIndexForKind(int kind) const
{
    for (int i = 0; i < alternatives.size(); ++i)
        if (alternatives[i]->identifier != nullptr && alternatives[i]->identifier->moduleKind == kind)
            return i;
    return -1;
}
