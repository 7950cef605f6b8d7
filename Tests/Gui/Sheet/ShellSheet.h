#pragma once

#include <juce_core/juce_core.h>

/** Paints the editor shell into PNG files in `folder`: the tool bar and bottom bar, every page in the
    page panel, the dialogs, and the whole editor with the grid and with each page open, over the
    real engine and preset manager in a fresh support folder of its own (a few presets in two banks).
    Answers whether every file was written. Run it while no other editor exists. */
bool writeShellSheets(const juce::File& folder);
