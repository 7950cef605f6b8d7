#pragma once

#include <juce_core/juce_core.h>

class QorlEditorInterface;
namespace gui
{
class EditorTestProcessor;
}

/** Paints the module panel widgets into PNG files in `folder`: the panel images, the knob styles, a
    module panel in its slot (on, off, highlighted) and the buttons and toggles. Answers whether
    every file was written. */
bool writePanelSheets(gui::EditorTestProcessor& processor, QorlEditorInterface& editor, const juce::File& folder);
