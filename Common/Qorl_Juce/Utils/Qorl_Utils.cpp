/*
 * Stores XML documents in a small binary container and reads them back, and holds two unrelated
 * helpers for value rounding and file names. Reading goes from cheap to costly: header, length,
 * UTF-8, well-formedness, and only then JUCE's parser, so each step may rely on the ones before
 * it.
 */
#include "Utils/Qorl_Utils.h"

#include "Utils/Qorl_XmlGate.h"

#include <vector>

namespace
{
void writeLittleEndian32(char* destination, juce::uint32 value)
{
    // Shifting byte by byte gives the same layout on any processor: the magic is stored as 56 43
    // 32 21.
    for (int i = 0; i < 4; ++i)
        destination[i] = static_cast<char>((value >> (8 * i)) & 0xffu);
}

juce::uint32 readLittleEndian32(const unsigned char* source)
{
    return static_cast<juce::uint32>(source[0]) | (static_cast<juce::uint32>(source[1]) << 8)
           | (static_cast<juce::uint32>(source[2]) << 16) | (static_cast<juce::uint32>(source[3]) << 24);
}

} // namespace

void QorlUtils::copyXmlToBinary(const juce::XmlElement& xml, juce::MemoryBlock& destination)
{
    const juce::String text = xml.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());
    const size_t length = text.getNumBytesAsUTF8();

    // Eight header bytes and two zero bytes surround the text, so the 4-byte text "<a/>" makes a
    // block of 14.
    destination.setSize(length + 10, true);
    auto* bytes = static_cast<char*>(destination.getData());
    writeLittleEndian32(bytes, binaryMagic);
    writeLittleEndian32(bytes + 4, static_cast<juce::uint32>(length));
    std::memcpy(bytes + 8, text.toRawUTF8(), length);
    bytes[8 + length] = 0;
    bytes[9 + length] = 0;
}

std::unique_ptr<juce::XmlElement> QorlUtils::getXmlFromBinary(const void* data, int sizeInBytes)
{
    // This also guarantees the eight header bytes that are read below.
    if (data == nullptr || sizeInBytes <= 8)
        return nullptr;

    const auto* bytes = static_cast<const unsigned char*>(data);
    if (readLittleEndian32(bytes) != binaryMagic)
        return nullptr;

    // Read as signed, so a field of 0x80000000 or more turns negative and is refused.
    const auto declaredLength = static_cast<juce::int32>(readLittleEndian32(bytes + 4));
    if (declaredLength <= 0)
        return nullptr;

    // The length field may claim more than the block holds: take what is present, and stop at the
    // first zero byte as the text does.
    size_t length = std::min(static_cast<size_t>(sizeInBytes - 8), static_cast<size_t>(declaredLength));
    const auto* text = reinterpret_cast<const char*>(bytes + 8);
    if (const void* zero = std::memchr(text, 0, length))
        length = static_cast<size_t>(static_cast<const char*>(zero) - text);
    // The limit applies to the text actually found, not to the declared length.
    if (length == 0 || length > static_cast<size_t>(maximumDocumentBytes))
        return nullptr;

    // JUCE's UTF-8 decoding may read past the end of invalid input: validate on a zero-terminated
    // copy first.
    std::vector<char> terminated(text, text + length);
    // The added zero is not counted in length, which the calls below receive.
    terminated.push_back(0);
    if (!juce::CharPointer_UTF8::isValidString(terminated.data(), static_cast<int>(length)))
        return nullptr;
    if (!QorlXmlGate::isWellFormed(terminated.data(), length, maximumNestingDepth, maximumAttributesPerElement,
                                   maximumAttributes))
        return nullptr;

    return juce::parseXML(juce::String::fromUTF8(terminated.data(), static_cast<int>(length)));
}

double QorlUtils::constrainedValue(double minimum, double maximum, double value, float step)
{
    if (step > 0.0f)
    {
        const double wideStep = static_cast<double>(step);
        // With minimum 0 and step 0.25, 0.4 gives floor(1.6 + 0.5) = 2 steps, so 0.5. Limiting
        // must follow, since rounding can pass the maximum: in 0..1 with step 0.625, the value 1
        // rounds to 1.25 and is cut back to 1.
        value = std::floor((value - minimum) / wideStep + 0.5) * wideStep + minimum;
    }
    if (value <= minimum)
        return minimum;
    if (maximum <= minimum)
        return minimum;
    return std::min(value, maximum);
}

bool QorlUtils::checkFilenameForForbiddenCharacter(juce::String name)
{
    // The dot is in the set, so a name that already has an extension gives true.
    return name.containsAnyOf("*.\"/\\[]:;|=,");
}
