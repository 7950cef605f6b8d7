#include "GUI/Lists/Qorl_FolderListBoxRowComponent.h"

#include "GUI/Lists/Qorl_FolderListBox.h"
#include "GUI/Lists/Qorl_FolderListBoxModel.h"

FolderListBoxRowComponent::FolderListBoxRowComponent(FolderListBox& box) : owner(box) {}

void FolderListBoxRowComponent::update(int newRow, bool isSelected)
{
    // Rows beyond the list are shown empty: the model is only asked about rows it has.
    row = newRow >= 0 && newRow < owner.getNumRows() ? newRow : -1;
    selected = row >= 0 && isSelected;
    // The model keeps, replaces (deleting the old one itself) or drops the row's component.
    auto* model = owner.getModel();
    juce::Component* const existing = custom.get();
    juce::Component* const given =
        model != nullptr && row >= 0 ? model->refreshComponentForRow(row, selected, existing) : nullptr;
    if (given == nullptr)
        custom.reset();
    else if (given != existing)
    {
        (void)custom.release();
        custom.reset(given);
        addAndMakeVisible(*custom);
        resized();
    }
    repaint();
}

void FolderListBoxRowComponent::resized()
{
    if (custom != nullptr)
        custom->setBounds(getLocalBounds());
}

void FolderListBoxRowComponent::click(const juce::MouseEvent& event)
{
    owner.selectRowsBasedOnModifierKeys(row, event.mods);
    if (auto* model = owner.getModel())
        model->listBoxItemClicked(row, event);
}

void FolderListBoxRowComponent::mouseDown(const juce::MouseEvent& event)
{
    isDragging = false;
    selectRowOnMouseUp = false;
    if (!isEnabled() || row < 0)
        return;
    if (!selected)
        click(event);
    else
        selectRowOnMouseUp = true; // a selected bank is deselected on release, unless dragged
}

void FolderListBoxRowComponent::mouseUp(const juce::MouseEvent& event)
{
    if (isEnabled() && selectRowOnMouseUp && !isDragging && row >= 0)
        click(event);
}

void FolderListBoxRowComponent::mouseDrag(const juce::MouseEvent& event)
{
    auto* model = owner.getModel();
    if (!isEnabled() || model == nullptr || event.mouseWasClicked() || isDragging)
        return;
    const auto rows = owner.getSelectedRows();
    if (!rows.isEmpty() && model->getDragSourceDescription(rows).isNotEmpty())
        isDragging = true; // no drag and drop starts; the release then selects nothing
}

void FolderListBoxRowComponent::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (auto* model = owner.getModel(); model != nullptr && isEnabled() && row >= 0)
        model->listBoxItemDoubleClicked(row, event);
}

void FolderListBoxRowComponent::paint(juce::Graphics& g)
{
    if (auto* model = owner.getModel(); model != nullptr && row >= 0)
        model->paintListBoxItem(row, g, getWidth(), getHeight(), selected);
}
