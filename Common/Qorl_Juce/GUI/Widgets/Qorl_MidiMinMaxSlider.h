#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiCCEditor;
class VemloSlider;
struct CCEditorItem;

/** The cell of the controller table's "Min" and "Max" columns: a free yellow bar slider, 0..1 in
    steps of 0.001 with a read-only value text, that edits the row's minimum (column 3) or maximum
    (column 4) and sends both ends of the row's range to the MIDI processor. Created and reused by
    the table, which hands it the row's record on every refresh. Message thread only. */
class MidiMinMaxSlider : public juce::Component, public juce::Slider::Listener
{
public:
    static constexpr int minimumColumn = 3;
    static constexpr int maximumColumn = 4;

    MidiMinMaxSlider(MidiCCEditor* owner, CCEditorItem* item);
    ~MidiMinMaxSlider() override;

    void setEditorItem(CCEditorItem* item) noexcept { editorItem = item; }
    CCEditorItem* getEditorItem() const noexcept { return editorItem; }
    void setRowAndColumn(int newRow, int newColumn) noexcept
    {
        row = newRow;
        column = newColumn;
    }
    void getRowAndColumn(int& outRow, int& outColumn) const noexcept
    {
        outRow = row;
        outColumn = column;
    }
    /** The slider takes `value` with an asynchronous change notification. */
    void setValue(float value, bool unused);
    VemloSlider& getSlider() const noexcept { return *slider; }

    void resized() override;
    void sliderValueChanged(juce::Slider* slider) override;

private:
    MidiCCEditor* owner;
    int row = 0;
    int column = minimumColumn;
    std::unique_ptr<VemloSlider> slider;
    CCEditorItem* editorItem;

    JUCE_DECLARE_NON_COPYABLE(MidiMinMaxSlider)
};
