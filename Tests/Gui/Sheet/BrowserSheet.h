#pragma once

#include <juce_core/juce_core.h>

/** Paints, over the whole engine with the factory wavetables and a small preset library of its own
    (in a temporary support folder), the oscillator slot with its analog and its wavetable panel,
    the wavetable picker and the Sounds page into PNG files in `folder`. Answers whether every file
    was written. Builds its own editor: call it while no other editor exists. */
bool writeBrowserSheets(const juce::File& folder);

/** The repository's factory wavetables, found upwards from the working folder or the program. */
juce::File factoryWavetables();
