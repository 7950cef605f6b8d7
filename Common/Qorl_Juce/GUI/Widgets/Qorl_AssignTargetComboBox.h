#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiMessageProcessorInterface;
class QorlComboBox;
struct CCEditorItem;

/** The cell of the controller table's "Type" column: a drop-down of "global" and "preset" that
    sets the row's mapping kind in the MIDI processor. Created and reused by the table, which hands
    it the row's record on every refresh. Message thread only. */
class AssignTargetComboBox : public juce::Component, public juce::ComboBox::Listener
{
public:
    AssignTargetComboBox(MidiMessageProcessorInterface* midiProcessor, CCEditorItem* item);
    ~AssignTargetComboBox() override;

    void setEditorItem(CCEditorItem* item) noexcept { editorItem = item; }
    CCEditorItem* getEditorItem() const noexcept { return editorItem; }
    QorlComboBox& getComboBox() const noexcept { return *comboBox; }

    void resized() override;
    void comboBoxChanged(juce::ComboBox* box) override;

private:
    MidiMessageProcessorInterface* midiProcessor;
    CCEditorItem* editorItem;
    std::unique_ptr<QorlComboBox> comboBox;

    JUCE_DECLARE_NON_COPYABLE(AssignTargetComboBox)
};
