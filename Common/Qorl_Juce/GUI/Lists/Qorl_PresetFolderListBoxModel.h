#pragma once

#include "GUI/Lists/Qorl_FolderListBoxModel.h"

class QorlPresetManagerInterface;

/** The rows of the browser's bank list: the preset manager's banks, each with a folder icon in the
    row's text colour. The bank filters are the list box's own matter (FolderListBox); the model
    only counts and paints. Owned by the browser page; the preset manager is lent. Message thread
    only. */
class PresetFolderListBoxModel : public FolderListBoxModel
{
public:
    explicit PresetFolderListBoxModel(QorlPresetManagerInterface* presetManager);

    int getNumRows() override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    /** The name of bank `row`. */
    virtual juce::String getRowText(int row);

private:
    QorlPresetManagerInterface* presetManager;
    juce::Image folderIcon;

    JUCE_DECLARE_NON_COPYABLE(PresetFolderListBoxModel)
};
