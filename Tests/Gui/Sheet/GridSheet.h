#pragma once

#include <juce_core/juce_core.h>

/** Paints, over the whole engine with the factory wavetables and the default sound (in a temporary
    support folder), the module grid (whole, and as the open page panel leaves it, scrolled through
    from top to bottom), the grid with the other kinds of its slots, every insert and master
    effect panel, the Effects page and the LFO shape picker into PNG files in `folder`. Answers
    whether every file was written. Builds its own editor: call it while no other editor exists. */
bool writeGridSheets(const juce::File& folder);
