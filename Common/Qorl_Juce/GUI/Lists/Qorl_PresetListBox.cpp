#include "GUI/Lists/Qorl_PresetListBox.h"

#include "Presets/Qorl_PresetManagerInterface.h"

QorlPresetListBox::QorlPresetListBox(const juce::String& name, juce::ListBoxModel* model,
                                     QorlPresetManagerInterface* presetManager)
    : QorlListBox(name, model), presets(presetManager)
{
}

void QorlPresetListBox::presetManagerMessage(int code, int)
{
    if (code == PresetManagerListener::filteredListChanged)
    {
        // A selection past the new end is dropped here and reported as no row (-1), which the model
        // never turns into a load.
        updateContent();
        followCurrentPreset();
    }
    else if (code == PresetManagerListener::currentPresetChanged)
        followCurrentPreset();
}

void QorlPresetListBox::followCurrentPreset()
{
    const int row = presets->getCurrentPresetNumberinFilterPresetList();
    if (row < 0)
        deselectAllRows();
    else
        selectRow(row, false, true);
}
