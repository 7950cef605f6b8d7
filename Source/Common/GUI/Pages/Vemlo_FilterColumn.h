#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class FilterSelectorButton;
class VemloPresetFilterSelector;

/** One titled column of tag toggles in the filter selector ("Class", "Type", "Style"). Owns its
    buttons; their clicks go to the selector. Owned by the selector. Message thread only. */
class VemloFilterColumn : public juce::Component
{
public:
    /** `selector` is lent (it owns the column and outlives it). */
    VemloFilterColumn(VemloPresetFilterSelector* selector, juce::String title);
    ~VemloFilterColumn() override;

    /** Appends a button for `tag`, with the selector as its listener, and shows it. */
    void addItem(juce::String tag);
    /** Every button off; no listener is told. */
    void clearSelections();
    /** Every button named exactly `tag` on; no listener is told; the others keep their state. */
    void selectFilter(juce::String tag);

    int getNumItems() const noexcept { return buttons.size(); }
    FilterSelectorButton* getItem(int index) const noexcept { return buttons[index]; }
    const juce::String& getTitle() const noexcept { return title; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    VemloPresetFilterSelector* selector;
    juce::OwnedArray<FilterSelectorButton> buttons;
    juce::String title;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE(VemloFilterColumn)
};
