/*
 * Shows a list of any length with about one screenful of row components, which are moved along the
 * content as it scrolls. updateVisibleArea sizes the content from the box's row count and height,
 * and updateContents then fits the pool to the view and hands out the rows. Scrolling and resizing
 * arrive through visibleAreaChanged, which runs the same path before telling the model. Row n sits
 * in slot n modulo the pool size, so a row that stays in view keeps its component while the pool
 * size is unchanged.
 */
#include "GUI/Lists/Qorl_FolderListViewport.h"

#include "GUI/Lists/Qorl_FolderListBox.h"
#include "GUI/Lists/Qorl_FolderListBoxModel.h"
#include "GUI/Lists/Qorl_FolderListBoxRowComponent.h"

FolderListViewport::FolderListViewport(FolderListBox& box) : owner(box)
{
    setWantsKeyboardFocus(false);
    auto* content = new juce::Component();
    content->setWantsKeyboardFocus(false);
    // Presses beside the rows reach the list box (its background click).
    content->setInterceptsMouseClicks(false, true);
    setInterceptsMouseClicks(false, true);
    setViewedComponent(content, true);
}

FolderListViewport::~FolderListViewport()
{
    rows.clear();
}

FolderListBoxRowComponent* FolderListViewport::getComponentForRowIfOnscreen(int row) const
{
    const int count = (int)rows.size();
    if (count == 0 || row < firstIndex || row >= firstIndex + count)
        return nullptr;
    // With 6 slots and firstIndex 10, row 10 is in slot 4 and row 12 in slot 0. The count check
    // above also keeps this modulo from dividing by zero.
    return rows[(size_t)(row % count)].get();
}

void FolderListViewport::updateVisibleArea(bool updateRows)
{
    // Cleared before the content is resized, because setBounds may call visibleAreaChanged at once
    // and refresh the rows there; the flag then prevents a second pass below.
    hasUpdated = false;
    auto& content = *getViewedComponent();
    int y = content.getY();
    const int width = juce::jmax(owner.minimumRowWidth, getMaximumVisibleWidth());
    const int height = owner.totalItems * owner.rowHeight;
    // A list that shrank below the view's bottom moves up as far as it must.
    if (y + height < getMaximumVisibleHeight() && height > getMaximumVisibleHeight())
        y = getMaximumVisibleHeight() - height;
    content.setBounds(content.getX(), y, width, height);
    if (updateRows && !hasUpdated)
        updateContents();
}

void FolderListViewport::updateContents()
{
    hasUpdated = true;
    const int rowHeight = owner.rowHeight;
    auto& content = *getViewedComponent();
    // Two spare rows cover a view that cuts a row at both ends: height 100 with rows of 22 gives 4
    // + 2 = 6, and at offset 21 rows 0 to 5 are indeed all in view.
    const size_t needed = (size_t)(getMaximumVisibleHeight() / rowHeight + 2);
    if (rows.size() > needed)
        rows.resize(needed);
    while (rows.size() < needed)
    {
        rows.push_back(std::make_unique<FolderListBoxRowComponent>(owner));
        content.addAndMakeVisible(*rows.back());
    }

    const int y = getViewPositionY();
    firstIndex = y / rowHeight;
    firstWholeIndex = (y + rowHeight - 1) / rowHeight;
    // The row under the view's last pixel, which may be cut off: at offset 30, height 100 and rows
    // of 22, the three indices are 1, 2 and 5.
    lastWholeIndex = (y + getMaximumVisibleHeight() - 1) / rowHeight;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const int row = firstIndex + (int)i;
        auto& component = *rows[(size_t)row % rows.size()];
        component.setBounds(0, row * rowHeight, content.getWidth(), rowHeight);
        component.update(row, owner.isRowSelected(row));
    }

    // The header takes the content's x, so it scrolls sideways with the rows but never vertically.
    if (auto* header = owner.headerComponent.get())
        header->setBounds(owner.outlineThickness + content.getX(), owner.outlineThickness,
                          juce::jmax(owner.getWidth() - 2 * owner.outlineThickness, content.getWidth()),
                          header->getHeight());
}

void FolderListViewport::visibleAreaChanged(const juce::Rectangle<int>&)
{
    updateVisibleArea(true);
    if (auto* model = owner.getModel())
        model->listWasScrolled();
}

void FolderListViewport::paint(juce::Graphics& g)
{
    if (isOpaque())
        g.fillAll(owner.findColour(juce::ListBox::backgroundColourId));
}
