#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class FolderListBox;
class FolderListBoxRowComponent;

/** The scrolling area of a FolderListBox: a content component as tall as all rows, holding only
    enough recycled row components for the rows on screen. Selecting never moves it. Owned by its
    list box. Message thread only. */
class FolderListViewport : public juce::Viewport
{
public:
    explicit FolderListViewport(FolderListBox& owner);
    ~FolderListViewport() override;

    /** Sizes the content to the rows; with `updateRows` (and no update since) refreshes the rows. */
    void updateVisibleArea(bool updateRows);
    /** Places the row components over the rows on screen and gives each its row. */
    void updateContents();

    /** The row component showing `row` while it is on screen, else null. */
    FolderListBoxRowComponent* getComponentForRowIfOnscreen(int row) const;
    int getFirstWholeIndex() const noexcept { return firstWholeIndex; }
    int getLastWholeIndex() const noexcept { return lastWholeIndex; }

    void paint(juce::Graphics& g) override;
    void visibleAreaChanged(const juce::Rectangle<int>& newVisibleArea) override;

private:
    FolderListBox& owner;
    std::vector<std::unique_ptr<FolderListBoxRowComponent>> rows;
    int firstIndex = 0, firstWholeIndex = 0, lastWholeIndex = 0;
    bool hasUpdated = false;

    JUCE_DECLARE_NON_COPYABLE(FolderListViewport)
};
