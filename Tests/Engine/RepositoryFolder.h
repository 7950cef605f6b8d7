#pragma once

// The repository's own files (reference renders, factory wavetables) for tests that read them.

#include <juce_core/juce_core.h>

/** The repository's folder or file `relative`, the repository found upwards from the working
    directory or from the test binary (build folders live inside it); an invalid File when neither
    is inside. */
inline juce::File repositoryFolder(const char* relative)
{
    for (juce::File start : { juce::File::getCurrentWorkingDirectory(),
                              juce::File::getSpecialLocation(juce::File::currentExecutableFile) })
        for (juce::File f = start; f != f.getParentDirectory(); f = f.getParentDirectory())
            if (f.getChildFile("Benchmarks/Vemlo_BenchmarkSounds.h").existsAsFile())
                return f.getChildFile(relative);
    return {};
}
