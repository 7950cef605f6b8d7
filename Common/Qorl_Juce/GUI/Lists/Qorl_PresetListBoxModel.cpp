/*
 * Each row index goes straight to the preset manager, which supplies the row count, the preset to
 * paint and the load that a selection triggers, so nothing is cached here and row numbers must
 * match its current filtered list.
 */
#include "GUI/Lists/Qorl_PresetListBoxModel.h"

#include "Common/GUI/Vemlo_Colors.h"
#include "GUI/LookAndFeel/Qorl_LookAndFeel.h"
#include "Presets/Qorl_Preset.h"
#include "Presets/Qorl_PresetManagerInterface.h"

PresetListBoxModel::PresetListBoxModel(QorlPresetManagerInterface* manager) : presetManager(manager) {}

int PresetListBoxModel::getNumRows()
{
    return presetManager->getFilteredListSize();
}

void PresetListBoxModel::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    const QorlPreset* preset = presetManager->getPresetinFilteredList(row);
    if (rowIsSelected)
    {
        g.setColour(juce::Colour(96, 96, 96));
        g.fillRect(2, 2, width - 4, height - 4);
    }
    g.setColour(rowIsSelected ? VEMLO_YELLOW : juce::Colour(115, 115, 115));
    g.setFont(QorlLookAndFeel::getDefaultFontManager().GetListBoxFont());
    // A null preset leaves the row without text, though a selected row keeps its highlight.
    if (preset != nullptr)
        g.drawFittedText(preset->name, 10, 0, width - 10, height, juce::Justification::centredLeft, 1, 0.7f);
}

void PresetListBoxModel::selectedRowsChanged(int lastRowSelected)
{
    // The framework passes -1 when no row is left selected.
    if (lastRowSelected != -1)
        presetManager->loadPresetFromFilteredList(lastRowSelected);
}
