/*
 * Writes the chosen mapping kind to the MIDI processor and to the row's record, so that both
 * agree. The record comes from outside and may be null, in which case a choice does nothing.
 */
#include "GUI/Widgets/Qorl_AssignTargetComboBox.h"

#include "GUI/Widgets/Qorl_CCEditorItem.h"
#include "GUI/Widgets/Qorl_ComboBox.h"
#include "Synthesizer/MidiMessageProcessorInterface.h"

AssignTargetComboBox::AssignTargetComboBox(MidiMessageProcessorInterface* midi, CCEditorItem* item)
    : midiProcessor(midi), editorItem(item)
{
    comboBox = std::make_unique<QorlComboBox>("cb", false);
    comboBox->addItem("global", 1);
    comboBox->addItem("preset", 2);
    comboBox->addListener(this);
    addAndMakeVisible(*comboBox);
}

AssignTargetComboBox::~AssignTargetComboBox()
{
    comboBox->removeListener(this);
}

void AssignTargetComboBox::resized()
{
    comboBox->setBounds(getLocalBounds().reduced(2));
}

void AssignTargetComboBox::comboBoxChanged(juce::ComboBox*)
{
    // The index itself is the kind, so the items must stay in this order: 0 is global, 1 is
    // preset. No selection gives -1.
    const int kind = comboBox->getSelectedItemIndex();
    if (editorItem == nullptr || kind < 0)
        return;
    if (midiProcessor != nullptr)
        midiProcessor->setMidiMappingType(editorItem->ccNumber, editorItem->parameterIndex, editorItem->minimum,
                                          editorItem->maximum, kind);
    editorItem->mappingType = kind;
}
