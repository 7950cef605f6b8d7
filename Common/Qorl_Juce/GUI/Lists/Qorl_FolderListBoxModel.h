#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The rows of a FolderListBox: how many there are and how each is painted, and what to do with
    clicks, selection and keys. Unlike the framework's list model it has no tooltip or mouse-cursor
    operations. The list box does not own its model. Message thread only. */
class FolderListBoxModel
{
public:
    virtual ~FolderListBoxModel() = default;

    virtual int getNumRows() = 0;
    /** Paints row `row` (0 .. getNumRows() - 1) into (0, 0, width, height). */
    virtual void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool rowIsSelected) = 0;
    /** A component to show in the row instead of painting, or null (the default): the row then
        owns what it returns; `existing` is what it showed before. */
    virtual juce::Component* refreshComponentForRow(int row, bool isSelected, juce::Component* existing)
    {
        juce::ignoreUnused(row, isSelected, existing);
        return nullptr;
    }
    virtual void listBoxItemClicked(int, const juce::MouseEvent&) {}
    virtual void listBoxItemDoubleClicked(int, const juce::MouseEvent&) {}
    virtual void backgroundClicked() {}
    /** The selection changed; `lastRowSelected` is -1 when nothing is selected. */
    virtual void selectedRowsChanged(int lastRowSelected) { juce::ignoreUnused(lastRowSelected); }
    virtual void deleteKeyPressed(int lastRowSelected) { juce::ignoreUnused(lastRowSelected); }
    virtual void returnKeyPressed(int lastRowSelected) { juce::ignoreUnused(lastRowSelected); }
    virtual void listWasScrolled() {}
    /** A non-empty description makes a drag over the rows a drag (no drag-and-drop starts). */
    virtual juce::String getDragSourceDescription(const juce::SparseSet<int>& rows)
    {
        juce::ignoreUnused(rows);
        return {};
    }
};
