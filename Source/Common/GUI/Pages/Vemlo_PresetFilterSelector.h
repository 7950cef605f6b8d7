#pragma once

#include "Presets/Qorl_PresetManagerListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class QorlPresetManagerInterface;
class VemloFilterColumn;

/** The tag buttons of the Sounds page: three titled columns of seven tags. In filter mode (0) the
    lit buttons are the preset manager's tag filter and a click adds the tag to it or removes it
    (the manager rebuilds the preset list); in characteristics mode (1) they are the current
    preset's tags and a click edits those (nothing is saved until the preset is). Mode 1 underlays
    the columns with a faint yellow.

    Owned by the Sounds page; registers itself with the preset manager (lent, outlives it) for its
    whole life. Message thread only. */
class VemloPresetFilterSelector : public juce::Component, public juce::Button::Listener, public PresetManagerListener
{
public:
    static constexpr int filterMode = 0;
    static constexpr int characteristicsMode = 1;

    explicit VemloPresetFilterSelector(QorlPresetManagerInterface* presets);
    ~VemloPresetFilterSelector() override;

    /** Builds the three columns and their tags, then updateDisplay(). Call once. */
    void Initialize();
    /** Appends a column titled `title` and lays every column out at the current height. */
    void addFilter(juce::String title);
    /** Appends `tag` to column `column`; nothing for a column that does not exist. */
    void addFilterItem(int column, juce::String tag);
    /** Lights exactly the buttons of the mode's tag list; tells no one. */
    void updateDisplay();
    /** Switches between the two modes, then updateDisplay() and a repaint. */
    void ToggleMode();
    /** Mode 0 or 1 (another number counts as 0), then updateDisplay() and a repaint. */
    void setMode(int newMode);
    int getMode() const noexcept { return mode; }

    int getNumColumns() const noexcept { return columns.size(); }
    VemloFilterColumn* getColumn(int index) const noexcept { return columns[index]; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    /** A tag button was flipped: the filter (mode 0) or the current preset's tags (mode 1) follow. */
    void buttonClicked(juce::Button* button) override;
    /** Code 2 in characteristics mode shows the new current preset's tags. */
    void presetManagerMessage(int code, int argument) override;

private:
    juce::OwnedArray<VemloFilterColumn> columns;
    QorlPresetManagerInterface* presets;
    int mode = filterMode;

    JUCE_DECLARE_NON_COPYABLE(VemloPresetFilterSelector)
};
