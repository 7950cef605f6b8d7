#pragma once

#include "GUI/Widgets/Qorl_CCEditorItem.h"
#include "Messaging/Qorl_MessageListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiMessageProcessorInterface;
class QorlEditorInterface;
class QorlMessageBroadcaster;

/** The table of MIDI controller assignments on the control page: one row per mapping the MIDI
    processor holds (controller, parameter name, range and kind), rows in ascending controller
    order. The range is edited with two bar sliders and the kind with a drop-down inside the row;
    the "CC#" header sorts by controller; Delete or Backspace removes the selected mapping. Every
    edit goes straight to the MIDI processor; the table is rebuilt from the processor whenever it
    reports an assignment made or removed or a preset's map loaded (asynchronously).

    The list is empty until the owner calls updateContent. Listens to the MIDI processor for its
    whole life; the editor and the processor must outlive it. Message thread only. */
class MidiCCEditor : public juce::Component, public juce::TableListBoxModel, public QorlMessageListener
{
public:
    static constexpr int ccColumn = 1, parameterColumn = 2, minColumn = 3, maxColumn = 4, typeColumn = 5;

    explicit MidiCCEditor(QorlEditorInterface* editor);
    ~MidiCCEditor() override;

    /** Bounds (x, y, 586, 181); the table inside at (3, 0, 580, 181). */
    void setTopleft(int x, int y);
    /** Rebuilds the rows from the MIDI processor's current mappings. */
    void updateContent();

    MidiMessageProcessorInterface* getMidiProcessor() const noexcept { return midiProcessor; }
    juce::TableListBox& getTable() noexcept { return table; }
    /** The record of `row`, or null. */
    CCEditorItem* getItem(int row) const noexcept { return items[row]; }

    void paint(juce::Graphics& g) override;

    // juce::TableListBoxModel
    int getNumRows() override { return items.size(); }
    void paintRowBackground(juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell(juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell(int row, int columnId, bool selected, juce::Component* existing) override;
    void sortOrderChanged(int columnId, bool forwards) override;
    void deleteKeyPressed(int row) override;

    /** -20120: rebuild and repaint; -20110 and -20111: rebuild; others (the table's own edits'
        -20118 and -20119 among them) are ignored. Returns 0. */
    int handleQorlMessage(const QorlMessage* message) override;

private:
    QorlEditorInterface* editor;
    juce::TableListBox table;
    juce::OwnedArray<CCEditorItem> items;
    MidiMessageProcessorInterface* midiProcessor;
    QorlMessageBroadcaster* midiBus;

    JUCE_DECLARE_NON_COPYABLE(MidiCCEditor)
};
