#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class QorlPresetManagerInterface;

/** The rows of the browser's preset list: the preset manager's filtered list, each preset by its
    stored name (without the modified mark). Selecting a row loads that preset; deselecting all
    loads nothing. Owned by the browser page; the preset manager is lent. Message thread only. */
class PresetListBoxModel : public juce::ListBoxModel
{
public:
    explicit PresetListBoxModel(QorlPresetManagerInterface* presetManager);

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void selectedRowsChanged(int lastRowSelected) override;

private:
    QorlPresetManagerInterface* presetManager;

    JUCE_DECLARE_NON_COPYABLE(PresetListBoxModel)
};
