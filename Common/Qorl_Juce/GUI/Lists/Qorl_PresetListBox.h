#pragma once

#include "GUI/Lists/Qorl_ListBox.h"
#include "Presets/Qorl_PresetManagerListener.h"

class QorlPresetManagerInterface;

/** The Sounds page's list of presets: the framed list box over the preset manager's filtered list
    (through the preset list model, whose selection loads a preset), kept in step with the preset
    manager. On code 1 (the filtered list was rebuilt) it re-reads its rows; on codes 1 and 2 (the
    current preset changed) it selects and shows the current preset's row, or no row when the
    current preset is not in the list. Following the current preset never loads a sound: the
    selection lands on the preset that is current already, and a selection the row update drops
    reports no row.

    Owned by its page, which registers it with the preset manager after construction and removes it
    before destroying it; the model and the preset manager are lent and outlive it. Message thread
    only. */
class QorlPresetListBox : public QorlListBox, public PresetManagerListener
{
public:
    QorlPresetListBox(const juce::String& name, juce::ListBoxModel* model, QorlPresetManagerInterface* presets);
    ~QorlPresetListBox() override = default;

    void presetManagerMessage(int code, int argument) override;

private:
    /** Selects the current preset's row (scrolled into view), or none. */
    void followCurrentPreset();

    QorlPresetManagerInterface* presets;

    JUCE_DECLARE_NON_COPYABLE(QorlPresetListBox)
};
