#pragma once

class QorlPreset;

/** Orders preset records by name, as the library list and the browser show them: the leading
    characters of each name that are neither ASCII letters nor digits are skipped, and the rest are
    compared byte by byte on their UTF-8 form without regard to ASCII letter case (as strcasecmp
    does). "_Pad" and "pad" are equal; "10 Bells" sorts before "2 Bells". For juce::OwnedArray's
    addSorted. [any] */
class QorlPresetComparator
{
public:
    /** Negative, zero or positive as a's name orders before, with or after b's. */
    static int compareElements(const QorlPreset* a, const QorlPreset* b);
    /** The same on two names. */
    static int compareNames(const char* a, const char* b);
};
