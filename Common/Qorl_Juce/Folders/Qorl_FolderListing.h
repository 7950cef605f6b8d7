#pragma once

#include <juce_core/juce_core.h>

/** Lists the entries of one folder without handing a name to JUCE that is not valid UTF-8 (JUCE
    sizes such a name by decoding it and then copies the raw bytes, which corrupts the heap). Every
    scan of the support folder (wavetables, presets, sub-presets, banks) lists through here.
    [message] or any thread but the audio thread: it allocates and reads the file system. */
class QorlFolderListing
{
public:
    enum class Kind
    {
        files,
        folders
    };

    /** Fills `entries` with the regular files (or folders) directly inside `folder` whose names
        end in `extension` (compared without regard to case; an empty extension takes every name),
        in no particular order. Names starting with "." are left out. An entry whose name is not
        valid UTF-8 is skipped and logged; symbolic links are followed only when they resolve
        inside `folder`. Returns the number of entries found, or a negative status when the folder
        cannot be read (entries is then empty). */
    static int list(const juce::File& folder, Kind kind, const juce::String& extension,
                    juce::Array<juce::File>& entries);

    /** True when `bytes` (of `length` bytes) is well-formed UTF-8: no overlong forms, no
        surrogates, nothing above U+10FFFF. */
    static bool isValidUtf8(const char* bytes, size_t length);
};
