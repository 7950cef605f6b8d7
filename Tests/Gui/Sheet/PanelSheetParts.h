#pragma once

// The module panel sheets, one function each (PanelSheet.cpp: images and strips; PanelWidgetSheet.cpp:
// the slot, the knobs, the buttons).

#include <juce_graphics/juce_graphics.h>

class QorlEditorInterface;
namespace gui
{
struct PresetEditorRig;
}

namespace sheet
{
juce::Image paintPanelImages();
juce::Image paintKnobStrips();
juce::Image paintSlotSheet(gui::PresetEditorRig& rig);
juce::Image paintKnobSheet(QorlEditorInterface& editor);
juce::Image paintButtonSheet(gui::PresetEditorRig& rig);
} // namespace sheet
