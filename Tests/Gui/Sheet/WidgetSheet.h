#pragma once

// The sheet of the parameter widgets, the modulation target sockets and the controller table, in
// their states (WidgetSheet.cpp).

#include "Gui/GuiRig.h"

class QorlEditorInterface;

/** Paints the sheet; the processor is the engine the widgets follow. */
juce::Image paintParameterWidgetSheet(gui::EditorTestProcessor& processor, QorlEditorInterface& editor);
