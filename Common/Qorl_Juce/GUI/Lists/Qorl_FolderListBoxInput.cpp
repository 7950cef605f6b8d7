// The bank list's mouse, keys, layout and painting.

#include "GUI/Lists/Qorl_FolderListBox.h"

#include "GUI/Lists/Qorl_FolderListBoxModel.h"
#include "GUI/Lists/Qorl_FolderListViewport.h"

#include <limits>

// Makes the row under the pointer the whole selection. A position outside the rows gives -1 and
// clears the selection instead.
void FolderListBox::selectRowUnderMouse(juce::Point<int> position)
{
    lastMousePosition = position;
    const int row = getRowContainingPosition(position.x, position.y);
    if (row >= 0)
        selectRow(row, true, true);
    else
        deselectAllRows();
}

void FolderListBox::mouseMove(const juce::MouseEvent& event)
{
    if (mouseMoveSelects)
        selectRowUnderMouse(event.getEventRelativeTo(this).getPosition());
}

void FolderListBox::mouseExit(const juce::MouseEvent& event)
{
    // Handled like a move, so with mouseMoveSelects on, an exit position off the rows clears the
    // highlight.
    mouseMove(event);
}

void FolderListBox::mouseUp(const juce::MouseEvent& event)
{
    if (event.mouseWasClicked() && model != nullptr)
        model->backgroundClicked();
}

void FolderListBox::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // Each axis is taken only by a scroll bar that is showing. When neither takes the event, the
    // base class passes it to the parent, so an enclosing scroller can still react.
    bool used = false;
    if (wheel.deltaX != 0.0f && getHorizontalScrollBar().isVisible())
    {
        getHorizontalScrollBar().mouseWheelMove(event, wheel);
        used = true;
    }
    if (wheel.deltaY != 0.0f && getVerticalScrollBar().isVisible())
    {
        getVerticalScrollBar().mouseWheelMove(event, wheel);
        used = true;
    }
    if (!used)
        juce::Component::mouseWheelMove(event, wheel);
}

bool FolderListBox::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Extending needs an existing row to start from, so without a last selected row the modifiers
    // are ignored and the key selects a single row.
    const bool range =
        multipleSelection && lastRowSelected >= 0 && (mods.isShiftDown() || mods.isCtrlDown() || mods.isCommandDown());
    const int last = juce::jmax(0, totalItems - 1);
    // Plain moves stop at the ends: with 10 rows, Down on row 9 stays at 9, and with
    // lastRowSelected at -1 either arrow gives row 0.
    auto moveBy = [&](int rows)
    {
        if (range)
            selectRangeOfRows(lastRowSelected, lastRowSelected + rows);
        else
            selectRow(juce::jlimit(0, last, lastRowSelected + rows));
    };

    // isKeyCode ignores modifiers, so the shifted arrows land here too. The page keys step by the
    // difference of the viewport's whole indices, and jmax keeps that step at one row or more in a
    // very low view.
    if (key.isKeyCode(juce::KeyPress::upKey))
        moveBy(-1);
    else if (key.isKeyCode(juce::KeyPress::downKey))
        moveBy(1);
    else if (key.isKeyCode(juce::KeyPress::pageUpKey))
        moveBy(-juce::jmax(1, viewport->getLastWholeIndex() - viewport->getFirstWholeIndex()));
    else if (key.isKeyCode(juce::KeyPress::pageDownKey))
        moveBy(juce::jmax(1, viewport->getLastWholeIndex() - viewport->getFirstWholeIndex()));
    else if (key.isKeyCode(juce::KeyPress::homeKey))
    {
        // Ctrl or Command alone also sets `range`, but here only Shift extends; the others jump to
        // the single row.
        if (range && mods.isShiftDown())
            selectRangeOfRows(lastRowSelected, 0);
        else
            selectRow(0);
    }
    else if (key.isKeyCode(juce::KeyPress::endKey))
    {
        if (range && mods.isShiftDown())
            selectRangeOfRows(lastRowSelected, last);
        else
            selectRow(last);
    }
    else if (key.isKeyCode(juce::KeyPress::returnKey) && isRowSelected(lastRowSelected))
    {
        // The key counts as used even without a model. With no selected last row the branch is not
        // entered, and the key is left for the parent.
        if (model != nullptr)
            model->returnKeyPressed(lastRowSelected);
    }
    else if ((key.isKeyCode(juce::KeyPress::deleteKey) || key.isKeyCode(juce::KeyPress::backspaceKey)) &&
             isRowSelected(lastRowSelected))
    {
        if (model != nullptr)
            model->deleteKeyPressed(lastRowSelected);
    }
    else if (range && key == juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0))
        selectRangeOfRows(0, std::numeric_limits<int>::max());
    else
        return false;
    return true;
}

void FolderListBox::visibilityChanged()
{
    viewport->updateVisibleArea(true);
}

void FolderListBox::resized()
{
    // The viewport gets what the outline and header leave: a 200 by 300 box with outline 1 and
    // header height 20 gives it (1, 21, 198, 278). Its bounds must be set before
    // updateVisibleArea, which measures the visible size.
    const int header = headerComponent != nullptr ? headerComponent->getHeight() : 0;
    viewport->setBounds(getLocalBounds().reduced(outlineThickness).withTrimmedTop(header));
    viewport->setSingleStepSizes(20, rowHeight);
    viewport->updateVisibleArea(false);
}

void FolderListBox::colourChanged()
{
    // The viewport fills its background only while it is opaque, so both flags have to follow the
    // colour's alpha.
    const bool opaque = findColour(juce::ListBox::backgroundColourId).isOpaque();
    setOpaque(opaque);
    viewport->setOpaque(opaque);
    repaint();
}

void FolderListBox::paint(juce::Graphics& g)
{
    if (!hasDoneInitialUpdate)
        updateContent();
    g.setColour(juce::Colours::darkgrey);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);
}

void FolderListBox::paintOverChildren(juce::Graphics& g)
{
    if (outlineThickness > 0)
    {
        // Painted after the children so that they cannot cover it; it fills the border that
        // resized() keeps free.
        g.setColour(findColour(juce::ListBox::outlineColourId));
        g.drawRect(getLocalBounds(), outlineThickness);
    }
}
