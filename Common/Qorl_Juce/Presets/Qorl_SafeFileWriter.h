#pragma once

#include <juce_core/juce_core.h>

/** Replaces a user's file so that it is never lost half-written: the new bytes go into a temporary
    file beside the target (".<name>.saving", which no folder scan lists), are flushed to disk, and
    the temporary file is renamed over the target in one step. A failure at any point leaves the
    old file whole and removes the temporary file. [message] or any thread but the audio thread. */
class QorlSafeFileWriter
{
public:
    /** The temporary file used for `target`. */
    static juce::File temporaryFileFor(const juce::File& target);

    /** Writes `data` as the whole of `target`, creating its folder when missing. Returns 0, or
        QorlStatus::fileNotWritable when the file could not be written (then nothing changed). */
    static int write(const juce::File& target, const juce::MemoryBlock& data);
};
