/*
 * Keeps one record per added parameter and creates or destroys the overlays together as learn mode
 * switches. A record holds its controller number apart from its overlay, so a report that arrives
 * with learn mode off shows once the next overlay is built. Single reports reach one slot through
 * find, while a reload refreshes them all.
 */
#include "GUI/Widgets/Qorl_MidiLearnSlots.h"

#include "Editor/Qorl_EditorInterface.h"
#include "Parameters/ParameterInfo.h"
#include "Synthesizer/MidiMessageProcessorInterface.h"

QorlMidiLearnSlots::QorlMidiLearnSlots(juce::Component& owner, QorlEditorInterface* editorInterface)
    : control(owner), editor(editorInterface)
{
}

QorlMidiLearnSlots::~QorlMidiLearnSlots() = default;

void QorlMidiLearnSlots::addSlot(int index, const ParameterInfo* row, const juce::String& label,
                                 juce::Rectangle<int> bounds)
{
    // A slot added while learn mode is on gets its overlay only at the next setLearnMode(true).
    slots.push_back({ index, row != nullptr && row->automatable != 0, label, bounds, -1, nullptr });
}

void QorlMidiLearnSlots::setLearnMode(bool on)
{
    for (auto& slot : slots)
    {
        if (!slot.learnable)
            continue;
        if (!on)
            slot.overlay.reset();
        else if (slot.overlay == nullptr)
        {
            slot.overlay = std::make_unique<MidiLearnToggleButton>(editor, slot.index, slot.ccNumber, slot.label);
            slot.overlay->setBounds(slot.bounds);
            control.addAndMakeVisible(*slot.overlay);
        }
    }
}

QorlMidiLearnSlots::Slot* QorlMidiLearnSlots::find(int index)
{
    // A second slot with the same index is reached by reloadAssigned but not by setAssigned.
    for (auto& slot : slots)
        if (slot.index == index)
            return &slot;
    return nullptr;
}

void QorlMidiLearnSlots::setAssigned(int index, int cc, bool repaint)
{
    if (auto* slot = find(index))
    {
        slot->ccNumber = cc;
        if (slot->overlay != nullptr)
            slot->overlay->setCCNumber(cc, repaint);
    }
}

void QorlMidiLearnSlots::removeAssigned(int index, bool repaint)
{
    setAssigned(index, -1, repaint);
}

void QorlMidiLearnSlots::reloadAssigned()
{
    // With no processor to ask, every slot falls back to -1.
    auto* midi = editor != nullptr ? editor->getMidiMessageProcessorInterface() : nullptr;
    for (auto& slot : slots)
    {
        int cc = -1;
        if (midi != nullptr)
            midi->getAttachedCCforParamId(slot.index, cc);
        slot.ccNumber = cc;
    }
    for (auto& slot : slots)
        if (slot.overlay != nullptr)
            slot.overlay->setCCNumber(slot.ccNumber, true);
}
