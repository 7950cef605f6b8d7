#pragma once

#include <juce_core/juce_core.h>

/** Deletes a folder with everything in it, the way a bank is deleted: entries are removed by their
    raw names (any bytes, not only valid UTF-8, so nothing is handed to JUCE), and no symbolic link
    is followed: a link inside the folder is removed as a link, and when `folder` itself is a link
    only the link goes. [message] or any thread but the audio thread: it works on the file system. */
class QorlFolderRemoval
{
public:
    /** Folders nested deeper than this below `folder` are left in place (and so is every folder
        above them), which bounds the recursion. */
    static constexpr int maximumDepth = 32;

    /** Removes `folder` and its contents. Returns 0 when it is gone, or QorlStatus::fileNotWritable
        when something could not be removed (what could be is gone). */
    static int deleteTree(const juce::File& folder);
};
