// The bank list's selection, content and geometry. Mouse, keys and painting are in
// Qorl_FolderListBoxInput.cpp.

#include "GUI/Lists/Qorl_FolderListBox.h"

#include "GUI/Lists/Qorl_FolderListBoxModel.h"
#include "GUI/Lists/Qorl_FolderListBoxRowComponent.h"
#include "GUI/Lists/Qorl_FolderListViewport.h"
#include "Presets/Qorl_PresetManagerInterface.h"

#include <limits>

// The model and the preset manager are kept as plain pointers: the box never deletes them, and
// both may be null, which the code checks before each use.
FolderListBox::FolderListBox(const juce::String&, FolderListBoxModel* rowModel, QorlPresetManagerInterface* manager)
    : model(rowModel), viewport(std::make_unique<FolderListViewport>(*this)), presetManager(manager)
{
    addAndMakeVisible(*viewport);
    setWantsKeyboardFocus(false);
    // Not opaque until a background colour is set on the box itself: the dark grey shows through.
}

// The viewport was given a reference to this box, so it goes while the box's other members still
// exist.
FolderListBox::~FolderListBox()
{
    headerComponent.reset();
    viewport.reset();
}

//==============================================================================
// Selection

void FolderListBox::updateRows()
{
    viewport->updateContents();
}

void FolderListBox::selectRow(int row, bool dontScroll, bool deselectOthersFirst)
{
    selectRowInternal(row, dontScroll, deselectOthersFirst, false);
}

// With multiple selection off, every selection replaces the previous one. A row outside the list
// selects nothing, but it still clears the selection when the others are to be deselected.
void FolderListBox::selectRowInternal(int row, bool, bool deselectOthersFirst, bool)
{
    // Whatever the caller asks, the view stays where it is.
    if (!multipleSelection)
        deselectOthersFirst = true;
    // Nothing would change, so the model is not called. With rows 2 and 5 selected, selecting 2
    // alone does go on, because 5 has to be dropped.
    if (isRowSelected(row) && (!deselectOthersFirst || getNumSelectedRows() <= 1))
        return;
    if (row >= 0 && row < totalItems)
    {
        if (deselectOthersFirst)
            selected.clear();
        selected.addRange({ row, row + 1 });
        updateRows();
        lastRowSelected = row;
        if (model != nullptr)
            model->selectedRowsChanged(row);
    }
    else if (deselectOthersFirst)
    {
        deselectAllRows();
    }
}

void FolderListBox::deselectRow(int row)
{
    if (!isRowSelected(row))
        return;
    selected.removeRange({ row, row + 1 });
    // The lowest row still selected takes over, or -1 when none is left: with 1 and 4 selected,
    // deselecting 4 makes 1 the last row.
    if (row == lastRowSelected)
        lastRowSelected = getSelectedRow(0);
    updateRows();
    if (model != nullptr)
        model->selectedRowsChanged(lastRowSelected);
}

void FolderListBox::deselectAllRows()
{
    if (selected.isEmpty())
        return;
    selected.clear();
    lastRowSelected = -1;
    updateRows();
    if (model != nullptr)
        model->selectedRowsChanged(-1);
}

// Replaces the whole selection and tells the model even when the new set equals the old one.
void FolderListBox::setSelectedRows(const juce::SparseSet<int>& rows)
{
    selected = rows;
    // Rows past the end of the list are dropped, so the selection holds no index the model cannot
    // answer for.
    selected.removeRange({ totalItems, std::numeric_limits<int>::max() });
    if (!isRowSelected(lastRowSelected))
        lastRowSelected = getSelectedRow(0);
    updateRows();
    if (model != nullptr)
        model->selectedRowsChanged(lastRowSelected);
}

int FolderListBox::getSelectedRow(int index) const
{
    return index >= 0 && index < selected.size() ? selected[index] : -1;
}

int FolderListBox::getLastRowSelected() const
{
    // The remembered row counts only while it is still selected.
    return isRowSelected(lastRowSelected) ? lastRowSelected : -1;
}

// Adds to the existing selection and leaves rows outside the range alone. With multiple selection
// off, just the row at the far end is selected.
void FolderListBox::selectRangeOfRows(int first, int last)
{
    if (multipleSelection && first != last)
    {
        const int numRows = totalItems - 1;
        first = juce::jlimit(0, juce::jmax(0, numRows), first);
        last = juce::jlimit(0, juce::jmax(0, numRows), last);
        selected.addRange({ juce::jmin(first, last), juce::jmax(first, last) + 1 });
        // The far end is taken out again so that selectRowInternal finds it unselected and does
        // its work. From 2 to 5, rows 2 to 5 are added, 5 is removed, and the call below puts 5
        // back, records it as the last row and tells the model once. If 5 stayed in, that call
        // would return early and the model would hear nothing.
        selected.removeRange({ last, last + 1 });
    }
    selectRowInternal(last, true, false, true);
}

// The row number doubles as the index into the preset manager's bank list, so the model must show
// the banks in that order. The selection changes first, so the model hears of it before the bank
// filter does.
void FolderListBox::flipRowSelection(int row)
{
    auto* banks = presetManager != nullptr ? presetManager->getBankList() : nullptr;
    const juce::String name = banks != nullptr ? (*banks)[row] : juce::String();
    if (isRowSelected(row))
    {
        deselectRow(row);
        if (presetManager != nullptr)
            presetManager->removeBankFilter(name);
    }
    else
    {
        selectRowInternal(row, true, false, true);
        if (presetManager != nullptr)
            presetManager->addBankFilter(name);
    }
}

// A click without shift toggles its row, so with multiple selection on the other rows stay
// selected. Shift extends from the last selected row and needs one to start from.
void FolderListBox::selectRowsBasedOnModifierKeys(int row, const juce::ModifierKeys& modifiers)
{
    if (multipleSelection && modifiers.isShiftDown() && !modifiers.isCommandDown() && lastRowSelected >= 0)
        selectRangeOfRows(lastRowSelected, row);
    else
        flipRowSelection(row);
}

//==============================================================================
// Content

void FolderListBox::setModel(FolderListBoxModel* newModel)
{
    if (model != newModel)
    {
        model = newModel;
        repaint();
        updateContent();
    }
}

// Must be called whenever the number of rows may have changed, since totalItems is read from the
// model only here and bounds selection and hit testing.
void FolderListBox::updateContent()
{
    hasDoneInitialUpdate = true;
    totalItems = model != nullptr ? model->getNumRows() : 0;

    bool trimmed = false;
    // The set is sorted, so its last element is the highest row. If a list with 1 and 4 selected
    // shrinks to three rows, 4 is dropped, 1 becomes the last row and the model is told 1.
    if (!selected.isEmpty() && selected[selected.size() - 1] >= totalItems)
    {
        selected.removeRange({ totalItems, std::numeric_limits<int>::max() });
        lastRowSelected = getSelectedRow(0);
        trimmed = true;
    }
    viewport->updateVisibleArea(isVisible());
    viewport->resized();
    // Told last, when the row count, the selection and the viewport already agree, because the
    // model may call back into the box.
    if (trimmed && model != nullptr)
        model->selectedRowsChanged(lastRowSelected);
}

void FolderListBox::setRowHeight(int height)
{
    // At least 1, because the height is a divisor when rows are located and counted.
    rowHeight = juce::jmax(1, height);
    viewport->setSingleStepSizes(20, rowHeight);
    updateContent();
}

void FolderListBox::setMinimumContentWidth(int width)
{
    minimumRowWidth = width;
    updateContent();
}

void FolderListBox::setOutlineThickness(int thickness)
{
    outlineThickness = thickness;
    resized();
    repaint();
}

void FolderListBox::setHeaderComponent(juce::Component* header)
{
    // The box takes ownership: the previous header is deleted, and null leaves the box without
    // one.
    headerComponent.reset(header);
    if (headerComponent != nullptr)
        addAndMakeVisible(*headerComponent);
    resized();
}

void FolderListBox::presetManagerMessage(int code, int)
{
    if (code == 0)
        updateContent();
}

//==============================================================================
// Geometry

void FolderListBox::repaintRow(int row)
{
    repaint(getRowPosition(row, true));
}

int FolderListBox::getRowContainingPosition(int x, int y) const
{
    if (!juce::isPositiveAndBelow(x, getWidth()))
        return -1;
    // With the viewport at y 20, scrolled down by 50, and rows 25 high, y 30 gives (50 + 30 - 20)
    // / 25 = row 2. In the same state y 10 would compute to row 1, which is hidden above the
    // viewport, hence the separate test against its top.
    const int row = (viewport->getViewPositionY() + y - viewport->getY()) / rowHeight;
    return juce::isPositiveAndBelow(row, totalItems) && y >= viewport->getY() ? row : -1;
}

// The row number is not checked, so a row outside the list gets the place it would have. The
// result is relative either to this box, scrolling included, or to the scrolled content.
juce::Rectangle<int> FolderListBox::getRowPosition(int row, bool relativeToComponentTopLeft) const
{
    const int y = rowHeight * row;
    if (relativeToComponentTopLeft)
        return { viewport->getX(), viewport->getY() + y - viewport->getViewPositionY(),
                 viewport->getViewedComponent()->getWidth(), rowHeight };
    return { 0, y, viewport->getViewedComponent()->getWidth(), rowHeight };
}

juce::Component* FolderListBox::getComponentForRowNumber(int row) const
{
    // Null for a row that is scrolled out of view as well as for one without a custom component.
    auto* rowComponent = viewport->getComponentForRowIfOnscreen(row);
    return rowComponent != nullptr ? rowComponent->getCustomComponent() : nullptr;
}

void FolderListBox::setVerticalPosition(double proportion)
{
    // Content 500 high in a viewport of 200 leaves 300 to scroll, so a proportion of 0.5 gives
    // position 150. Content shorter than the viewport gives a negative amount, which ends as
    // position 0.
    const int offscreen = viewport->getViewedComponent()->getHeight() - viewport->getHeight();
    viewport->setViewPosition(viewport->getViewPositionX(), juce::jmax(0, juce::roundToInt(proportion * offscreen)));
}

double FolderListBox::getVerticalPosition() const
{
    const int offscreen = viewport->getViewedComponent()->getHeight() - viewport->getHeight();
    // Content that fits entirely reports 0, which also avoids a division by zero.
    return offscreen > 0 ? viewport->getViewPositionY() / (double)offscreen : 0.0;
}

// Scrolls as little as possible: a row above the view moves to its top, one below to its bottom.
// With rows 20 high, 100 visible and the view at 0, row 7 ends at 160, so the view moves to 60. A
// row already in full view moves nothing.
void FolderListBox::scrollToEnsureRowIsOnscreen(int row)
{
    const int top = row * rowHeight;
    const int visible = viewport->getMaximumVisibleHeight();
    if (top < viewport->getViewPositionY())
        viewport->setViewPosition(viewport->getViewPositionX(), top);
    else if (top + rowHeight > viewport->getViewPositionY() + visible)
        viewport->setViewPosition(viewport->getViewPositionX(), juce::jmax(0, top + rowHeight - visible));
}

int FolderListBox::getNumRowsOnScreen() const
{
    // Rounds down to whole rows: 110 visible with rows 25 high counts 4.
    return viewport->getMaximumVisibleHeight() / rowHeight;
}

int FolderListBox::getVisibleRowWidth() const
{
    return viewport->getMaximumVisibleWidth();
}

int FolderListBox::getVisibleContentWidth() const
{
    return viewport->getMaximumVisibleWidth();
}

juce::ScrollBar& FolderListBox::getVerticalScrollBar() const
{
    return viewport->getVerticalScrollBar();
}

juce::ScrollBar& FolderListBox::getHorizontalScrollBar() const
{
    return viewport->getHorizontalScrollBar();
}
