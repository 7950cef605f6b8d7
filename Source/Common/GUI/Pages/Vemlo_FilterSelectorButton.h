#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VemloFilterColumn;

/** One tag toggle of the Sounds page's filter selector: its component name is its tag, which it
    also draws. A click flips its state and then tells its listener (the selector). Owned by its
    column. Message thread only. */
class FilterSelectorButton : public juce::ToggleButton
{
public:
    /** Off, named `tag`, text height 11. `column` is lent (it owns the button). */
    FilterSelectorButton(VemloFilterColumn* column, const juce::String& tag);
    ~FilterSelectorButton() override = default;

    void paintButton(juce::Graphics& g, bool isMouseOver, bool isDown) override;
    /** The look's text-button font at the button's height. */
    virtual juce::Font getFont();

    float fontHeight = 11.0f;

private:
    VemloFilterColumn* column;

    JUCE_DECLARE_NON_COPYABLE(FilterSelectorButton)
};
