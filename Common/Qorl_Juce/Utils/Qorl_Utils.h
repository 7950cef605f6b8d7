#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Static helpers shared by the whole program: the binary container of stored XML documents, value
    rounding for the editor and the file-name check of the name dialogs. All functions may be
    called on any thread except the audio thread (they allocate). */
class QorlUtils
{
public:
    /** Magic of the container, the bytes "VC2!" read as a little-endian 32-bit word. */
    static constexpr juce::uint32 binaryMagic = 0x21324356;
    /** Documents above this many bytes of text are refused before parsing. */
    static constexpr int maximumDocumentBytes = 8 * 1024 * 1024;
    /** Documents nested deeper than this are refused before parsing (JUCE's parser recurses). */
    static constexpr int maximumNestingDepth = 64;
    /** Most attributes of one element: far more than any module's parameters (at most 25) and the
        few identifying attributes. */
    static constexpr int maximumAttributesPerElement = 256;
    /** Most attributes of one document: a preset holds about a thousand, plus some ten per cable
        and seven per controller assignment. JUCE needs about a quarter of a second to read this
        many distinct names, two minutes for 690,000. */
    static constexpr int maximumAttributes = 16384;

    /** Writes xml as one line of UTF-8 text into destination: magic, length L, the text, a zero
        byte and a spare zero byte (L + 10 bytes in all). */
    static void copyXmlToBinary(const juce::XmlElement& xml, juce::MemoryBlock& destination);

    /** Reads a container; returns the parsed document (owned by the caller) or null for any bad
        block: 8 bytes or fewer, wrong magic, a length of zero or less, text that is not valid
        UTF-8, is longer than maximumDocumentBytes, is not well-formed as QorlXmlGate checks it
        (DTDs, nesting deeper than maximumNestingDepth, more
        attributes than maximumAttributesPerElement on one element or maximumAttributes in all, ...), or does not parse. Never reads outside
        [data, data + size). */
    static std::unique_ptr<juce::XmlElement> getXmlFromBinary(const void* data, int sizeInBytes);

    /** How far a normalised value sent back by a control may lie from the engine's and still be
        its echo, not a change: half of the knobs' grid of a hundredth, and a little for the float
        steps. */
    static constexpr float echoTolerance = 0.005f + 1.0e-6f;

    /** Rounds value to the nearest multiple of step above minimum (when step > 0), then limits it
        to minimum..maximum; returns minimum when maximum <= minimum. */
    static double constrainedValue(double minimum, double maximum, double value, float step);

    /** True when name holds any of  * . " / \ [ ] : ; | = ,  (names become file names). */
    static bool checkFilenameForForbiddenCharacter(juce::String name);
};
