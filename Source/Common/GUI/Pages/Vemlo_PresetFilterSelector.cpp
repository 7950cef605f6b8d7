/*
 * Shows one of two tag lists on the same buttons, the manager's filter or the current preset's
 * tags, and writes clicks back to the list on show. The mode decides both directions.
 * updateDisplay() is the single path from list to buttons, and buttonClicked() the path back.
 */
#include "Common/GUI/Pages/Vemlo_PresetFilterSelector.h"

#include "Common/GUI/Pages/Vemlo_FilterColumn.h"
#include "Common/GUI/Vemlo_Colors.h"
#include "Presets/Qorl_Preset.h"
#include "Presets/Qorl_PresetManagerInterface.h"

namespace
{
// Every row needs all seven tags: a shorter one would leave null pointers that Initialize() still
// visits.
struct TagColumn
{
    const char* title;
    const char* tags[7];
};

// The last column holds the tags the preset manager combines with OR; the others combine with AND.
const TagColumn tagColumns[] = {
    { "Class", { "Bass", "Drums", "Piano", "Organ", "Lead", "Pad", "Mixed" } },
    { "Type", { "High", "Low", "Hard", "Soft", "Moving", "Static", "Wet" } },
    { "Style", { "1970", "1980", "1990", "2000", "2010", "Fx Sounds", "My Sounds" } },
};

// The pitch leaves 4 pixels between columns.
constexpr int columnWidth = 86;
constexpr int columnPitch = 90;
} // namespace

VemloPresetFilterSelector::VemloPresetFilterSelector(QorlPresetManagerInterface* presetManager) : presets(presetManager)
{
    presets->addPresetManagerListener(this);
}

VemloPresetFilterSelector::~VemloPresetFilterSelector()
{
    presets->removePresetManagerListener(this);
    // Cleared here, while the selector is still whole, because each column's destructor passes it
    // to removeListener().
    columns.clear();
}

void VemloPresetFilterSelector::Initialize()
{
    // c doubles as the column index, which is right only when no columns exist yet. A second call
    // would append columns 3 to 5 but put their tags in 0 to 2.
    for (int c = 0; c < (int)std::size(tagColumns); ++c)
    {
        addFilter(tagColumns[c].title);
        for (const char* tag : tagColumns[c].tags)
            addFilterItem(c, tag);
    }
    updateDisplay();
}

void VemloPresetFilterSelector::addFilter(juce::String title)
{
    auto* column = columns.add(new VemloFilterColumn(this, title));
    addAndMakeVisible(*column);
    for (int i = 0; i < columns.size(); ++i)
        columns[i]->setBounds(columnPitch * i, 0, columnWidth, getHeight());
}

void VemloPresetFilterSelector::addFilterItem(int column, juce::String tag)
{
    if (column >= 0 && column < columns.size())
        columns[column]->addItem(tag);
}

void VemloPresetFilterSelector::updateDisplay()
{
    // The list stays empty when there is no current preset or no filter list, and every button
    // then goes off.
    juce::StringArray tags;
    if (mode == characteristicsMode)
    {
        if (QorlPreset* current = presets->getCurrentPreset())
            tags = current->getFilterList();
    }
    else if (const juce::StringArray* filter = presets->getFilterList())
        tags = *filter;

    for (auto* column : columns)
    {
        // selectFilter() only turns buttons on, so the old state must be cleared first. A tag that
        // no button carries is skipped.
        column->clearSelections();
        for (const auto& tag : tags)
            column->selectFilter(tag);
    }
}

void VemloPresetFilterSelector::ToggleMode()
{
    // Swaps 0 and 1, which works because setMode() stores no other value.
    setMode(1 - mode);
}

void VemloPresetFilterSelector::setMode(int newMode)
{
    mode = newMode == characteristicsMode ? characteristicsMode : filterMode;
    updateDisplay();
    repaint();
}

void VemloPresetFilterSelector::paint(juce::Graphics& g)
{
    if (mode != characteristicsMode)
        return;
    g.setColour(VEMLO_YELLOW.withAlpha(0.2f));
    // The tint starts below the title bars. At a height of 185 it is 156 high and ends at 181, the
    // lower edge of the seventh button.
    g.fillRoundedRectangle(0.0f, 25.0f, (float)getWidth(), (float)getHeight() - 29.0f, 4.0f);
}

void VemloPresetFilterSelector::resized()
{
    for (int i = 0; i < juce::jmin(3, columns.size()); ++i)
        columns[i]->setBounds(columnPitch * i, 0, columnWidth, getHeight());
}

void VemloPresetFilterSelector::buttonClicked(juce::Button* button)
{
    const juce::String tag = button->getName();
    // The state is already the new one: clicking an unlit "Bass" arrives as true and adds the tag.
    const bool on = button->getToggleState();
    if (mode == characteristicsMode)
    {
        if (on)
            presets->addSearchFilterInCurrentPreset(tag);
        else
            presets->removeSearchFilterInCurrentPreset(tag);
        // Without a current preset nothing took the tag, so the button must not show it.
        updateDisplay();
    }
    else if (on)
        presets->addSearchFilter(tag);
    else
        presets->removeSearchFilter(tag);
}

void VemloPresetFilterSelector::presetManagerMessage(int code, int)
{
    // Filter mode does not depend on the current preset, and setMode() reads the tags afresh, so a
    // change ignored here is picked up on switching.
    if (code != PresetManagerListener::currentPresetChanged || mode != characteristicsMode)
        return;
    updateDisplay();
    repaint();
}
