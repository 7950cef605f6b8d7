#pragma once

#include <juce_core/juce_core.h>

/** Strict readers of the numbers in stored documents (presets, sub-presets, controller maps,
    state blocks). JUCE's own text-to-number calls accept "nan" and "inf", wrap integers silently
    and overflow on huge exponents; these have defined behaviour for every input: the whole text,
    less surrounding white space, must be one number in C syntax, else the call fails and leaves
    the output untouched. [any] but the audio thread (they may allocate for the text's UTF-8). */
class QorlNumberText
{
public:
    /** Parses a decimal real ("0.14900000393390655518", "-1e-3"). Fails on an empty text,
        trailing characters, "nan"/"inf" and any value that is not finite as a float (3.5e38 is a
        finite double but an infinite float). */
    [[nodiscard]] static bool parseFloat(const juce::String& text, float& value);

    /** As parseFloat, but only the double must be finite. */
    [[nodiscard]] static bool parseDouble(const juce::String& text, double& value);

    /** Parses a decimal integer with an optional sign within minimum..maximum (inclusive). */
    [[nodiscard]] static bool parseInt(const juce::String& text, int& value,
                                       int minimum = std::numeric_limits<int>::min(),
                                       int maximum = std::numeric_limits<int>::max());
};
