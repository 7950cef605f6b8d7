#pragma once

#include <juce_core/juce_core.h>

/** The processor's state block as the settings file stores it ("filterState"): JUCE's base64 form
    "<byte count>.<characters>". The settings file is untrusted: JUCE's own decoder sizes its
    block by the count before it looks at the characters, so "-1.AAAA" or a count of billions
    would ask for an impossible block. [message] */
class VemloStateText
{
public:
    static juce::String encode(const juce::MemoryBlock& block) { return block.toBase64Encoding(); }

    /** True with `block` filled when the count is decimal digits naming no more bytes than the
        characters carry (six bits each) and no more than a state container may hold; false with
        `block` untouched otherwise. */
    [[nodiscard]] static bool decode(const juce::String& text, juce::MemoryBlock& block);

    VemloStateText() = delete;
};
