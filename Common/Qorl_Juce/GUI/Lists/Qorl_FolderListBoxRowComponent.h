#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class FolderListBox;

/** One recycled row of a FolderListBox: it paints the row it shows through the model, or holds the
    model's component for it, and turns presses into the box's toggling clicks (an unselected row at
    once, a selected one on release without a drag). Owned by the box's viewport. Message thread
    only. */
class FolderListBoxRowComponent : public juce::Component
{
public:
    explicit FolderListBoxRowComponent(FolderListBox& owner);

    /** Shows `row` (-1 or beyond the rows: nothing) with its selection. */
    void update(int row, bool isSelected);
    int getRow() const noexcept { return row; }
    /** The model's component for this row, or null. */
    juce::Component* getCustomComponent() const noexcept { return custom.get(); }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void click(const juce::MouseEvent& event);

    FolderListBox& owner;
    int row = -1;
    bool selected = false;
    bool isDragging = false;
    bool selectRowOnMouseUp = false;
    std::unique_ptr<juce::Component> custom;

    JUCE_DECLARE_NON_COPYABLE(FolderListBoxRowComponent)
};
