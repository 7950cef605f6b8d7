#pragma once

#include "Presets/Qorl_PresetManagerListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FolderListBoxModel;
class FolderListViewport;
class QorlPresetManagerInterface;

/** The browser's list of preset banks. Its rows are toggles that drive the preset manager's bank
    filters: a click on an unselected bank selects it and adds the bank as a filter, a click on a
    selected bank deselects it and removes the filter; several banks may be selected at once. Only
    those clicks change filters: ranges, keys and setSelectedRows only change the highlighted rows.

    Built on the mechanics of the framework's list box (a viewport of recycled rows, a row model, a
    sparse set of selected rows), but no selection ever scrolls the list, a click never takes the
    keyboard focus, a drag over the rows starts no drag and drop, and its background is a dark grey
    rounded rectangle. It re-reads its rows on the preset manager's code 0 and when its owner calls
    updateContent (after a bank was made or deleted).

    Owned by the browser page; neither the model nor the preset manager is owned, and both must
    outlive it. Message thread only. */
class FolderListBox : public juce::Component, public juce::SettableTooltipClient, public PresetManagerListener
{
public:
    /** The name is not used. */
    FolderListBox(const juce::String& name, FolderListBoxModel* model, QorlPresetManagerInterface* presetManager);
    ~FolderListBox() override;

    // Selection. No operation scrolls.
    void selectRow(int row, bool dontScroll = true, bool deselectOthersFirst = true);
    void deselectRow(int row);
    void deselectAllRows();
    void setSelectedRows(const juce::SparseSet<int>& rows);
    juce::SparseSet<int> getSelectedRows() const { return selected; }
    /** The index-th selected row, or -1. */
    int getSelectedRow(int index = 0) const;
    bool isRowSelected(int row) const { return selected.contains(row); }
    int getNumSelectedRows() const { return selected.size(); }
    /** The last row selected while it still is, else -1. */
    int getLastRowSelected() const;
    /** Highlights first..last (with multiple selection), then selects `last` with the others kept. */
    void selectRangeOfRows(int first, int last);
    /** A click's toggle: flips the row's selection and adds or removes its bank filter. */
    void flipRowSelection(int row);
    /** What a click on `row` does with `modifiers`: a range with shift, else flipRowSelection. */
    void selectRowsBasedOnModifierKeys(int row, const juce::ModifierKeys& modifiers);

    // Content and layout.
    void setModel(FolderListBoxModel* newModel);
    FolderListBoxModel* getModel() const noexcept { return model; }
    /** Re-reads the row count, trims a selection beyond it (telling the model) and refreshes the rows. */
    void updateContent();
    /** At least 1; also the viewport's step sizes (20 across, one row down); then updateContent. */
    void setRowHeight(int height);
    int getRowHeight() const noexcept { return rowHeight; }
    int getNumRows() const noexcept { return totalItems; }
    void setMinimumContentWidth(int width);
    int getMinimumRowWidth() const noexcept { return minimumRowWidth; }
    void setMultipleSelectionEnabled(bool enabled) noexcept { multipleSelection = enabled; }
    void setMouseMoveSelectsRows(bool selects) noexcept { mouseMoveSelects = selects; }
    void setOutlineThickness(int thickness);
    int getOutlineThickness() const noexcept { return outlineThickness; }
    /** Takes ownership; deletes the previous header. */
    void setHeaderComponent(juce::Component* header);
    juce::Component* getHeaderComponent() const noexcept { return headerComponent.get(); }
    void repaintRow(int row);
    /** The row under (x, y) in the box, or -1 outside the rows. */
    int getRowContainingPosition(int x, int y) const;
    /** The row's area, in the box's coordinates (or the content's, when not relative). */
    juce::Rectangle<int> getRowPosition(int row, bool relativeToComponentTopLeft) const;
    /** The model's component of an on-screen row, else null. */
    juce::Component* getComponentForRowNumber(int row) const;
    /** 0..1 over the scrollable range. */
    void setVerticalPosition(double proportion);
    double getVerticalPosition() const;
    /** Scrolls only as far as it takes to show `row` whole. */
    void scrollToEnsureRowIsOnscreen(int row);
    int getNumRowsOnScreen() const;
    int getVisibleRowWidth() const;
    int getVisibleContentWidth() const;
    juce::ScrollBar& getVerticalScrollBar() const;
    juce::ScrollBar& getHorizontalScrollBar() const;
    FolderListViewport& getViewport() const noexcept { return *viewport; }

    /** Code 0 re-reads the rows; every other code is ignored. */
    void presetManagerMessage(int code, int argument) override;

    void mouseMove(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void visibilityChanged() override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;
    void colourChanged() override;

private:
    friend class FolderListViewport;

    void selectRowInternal(int row, bool dontScroll, bool deselectOthersFirst, bool isMouseClick);
    /** Refreshes the rows on screen without moving the view. */
    void updateRows();
    void selectRowUnderMouse(juce::Point<int> position);

    FolderListBoxModel* model;
    std::unique_ptr<FolderListViewport> viewport;
    std::unique_ptr<juce::Component> headerComponent;
    int totalItems = 0;
    int rowHeight = 22;
    int minimumRowWidth = 0;
    int outlineThickness = 0;
    juce::Point<int> lastMousePosition;
    int lastRowSelected = -1;
    bool mouseMoveSelects = false;
    bool multipleSelection = false;
    bool hasDoneInitialUpdate = false;
    juce::SparseSet<int> selected;
    QorlPresetManagerInterface* presetManager;

    JUCE_DECLARE_NON_COPYABLE(FolderListBox)
};
