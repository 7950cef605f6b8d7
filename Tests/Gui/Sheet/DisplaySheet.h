#pragma once

// The sheet of the keyboard, the curve editors and displays, and the browser's lists and search
// field, in their states (DisplaySheet.cpp).

#include "Gui/GuiRig.h"

class QorlEditorInterface;

/** Paints the sheet; the processor is the engine the widgets follow. */
juce::Image paintDisplaySheet(gui::EditorTestProcessor& processor, QorlEditorInterface& editor);
