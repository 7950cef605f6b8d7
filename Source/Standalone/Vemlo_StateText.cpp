/*
 * Checks the byte count at the front of a stored state text against the text's real length before
 * JUCE's decoder allocates by it.
 */
#include "Standalone/Vemlo_StateText.h"

#include "Utils/Qorl_Utils.h"

namespace
{
// The container's header and trailer around the largest document it accepts.
constexpr juce::int64 largestBlockBytes = QorlUtils::maximumDocumentBytes + 16;
} // namespace

bool VemloStateText::decode(const juce::String& text, juce::MemoryBlock& block)
{
    // At most nine digits may precede the dot.
    const int dot = text.indexOfChar('.');
    if (dot <= 0 || dot > 9)
        return false;
    const juce::String count = text.substring(0, dot);
    if (!count.containsOnly("0123456789"))
        return false;
    const juce::int64 bytes = count.getLargeIntValue();
    // For "3.AAAA", four characters carry 4 * 6 / 8 = 3 bytes; "4.AAAA" is refused.
    const juce::int64 carried = static_cast<juce::int64>(text.length() - dot - 1) * 6 / 8;
    if (bytes > carried || bytes > largestBlockBytes)
        return false;
    juce::MemoryBlock decoded;
    if (!decoded.fromBase64Encoding(text))
        return false;
    block = std::move(decoded);
    return true;
}
