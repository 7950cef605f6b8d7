// The binary XML container (written and read back, and hostile blocks), value rounding and the
// file-name check.

#include "Utils/Qorl_Utils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace
{
// Builds binary containers byte by byte and reads them back through QorlUtils, then checks value
// rounding and the file-name check. blockWithText lays down a header, the text and two zero bytes,
// so a test can put a chosen magic, length or text before getXmlFromBinary; documentWithAttributes
// makes the large texts for the attribute caps. A refused block must read as null, and an accepted
// one must still hold its content. This constant stands for the text's real byte count and lies
// apart from the false lengths the tests pass, such as 0, -5 and 5000.
constexpr juce::int64 lengthOfText = -1000000;

// The header is eight bytes, magic then length. The block's size follows the text even when
// lengthField disagrees, so a false length never changes how many bytes are really there.
juce::MemoryBlock blockWithText(const std::string& text, juce::uint32 magic = QorlUtils::binaryMagic,
                                juce::int64 lengthField = lengthOfText)
{
    // The block starts zeroed and its last two bytes are never written, so they stay as the
    // closing zeros.
    juce::MemoryBlock block(8 + text.size() + 2, true);
    auto* bytes = static_cast<unsigned char*>(block.getData());
    // The cast wraps a negative length: -5 is stored as 0xFFFFFFFB, the bytes FB FF FF FF.
    const auto length = static_cast<juce::uint32>(lengthField == lengthOfText ? static_cast<juce::int64>(text.size()) : lengthField);
    for (int i = 0; i < 4; ++i)
    {
        // Shifting out the lowest byte first gives the same layout on any host: magic 0x56433221
        // becomes 21 32 43 56, which reads as !2CV instead of VC2!.
        bytes[i] = static_cast<unsigned char>(magic >> (8 * i));
        bytes[4 + i] = static_cast<unsigned char>(length >> (8 * i));
    }
    std::memcpy(bytes + 8, text.data(), text.size());
    return block;
}
} // namespace

TEST(BinaryContainer, WritesTheLayoutAndReadsBackEqual)
{
    juce::XmlElement xml("abcd");
    xml.setAttribute("v", juce::String(juce::CharPointer_UTF8("caf\xc3\xa9")));
    // This must be the single-line, headerless format that the writer uses, since the size and
    // offsets below are computed from it.
    const juce::String text = xml.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader());

    juce::MemoryBlock block;
    QorlUtils::copyXmlToBinary(xml, block);
    const auto* bytes = static_cast<const unsigned char*>(block.getData());
    const size_t length = text.getNumBytesAsUTF8();
    EXPECT_EQ(block.getSize(), length + 10);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 4), "VC2!");
    // One byte is enough to compare because this text is shorter than 256 bytes; a longer one
    // would carry into bytes[5].
    EXPECT_EQ(bytes[4], length);
    EXPECT_EQ(bytes[8 + length], 0);
    EXPECT_EQ(bytes[9 + length], 0);

    auto back = QorlUtils::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(back, nullptr);
    // With false, the order of the attributes has to match as well.
    EXPECT_TRUE(back->isEquivalentTo(&xml, false));
}

TEST(BinaryContainer, LengthCountsUtf8BytesAndTheLastCharacterSurvives)
{
    // Ten characters, the last of them two bytes in UTF-8: L = 11, a 21-byte block.
    const std::string tenCharacters = "<a>bcd\xc3\xa9</a>"; // 11 bytes, 10 characters
    juce::MemoryBlock block = blockWithText(tenCharacters);
    EXPECT_EQ(block.getSize() - 10, tenCharacters.size());
    auto xml = QorlUtils::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getAllSubText(), juce::String(juce::CharPointer_UTF8("bcd\xc3\xa9")));
}

TEST(BinaryContainer, LengthLargerThanTheBlockIsParsedFromTheBytesPresent)
{
    const std::string text = "<preset a=\"1\"/>";
    // The text is 15 bytes and the block 25, so a reader that believed 5000 would run far past the
    // end; it has to stop at the 17 bytes after the header.
    juce::MemoryBlock block = blockWithText(text, QorlUtils::binaryMagic, 5000);
    auto xml = QorlUtils::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getIntAttribute("a"), 1);
}

TEST(BinaryContainer, HostileBlocksReadAsNull)
{
    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
    };
    // The tags are never closed, so a parser that recurses once per element would go 100,000 calls
    // deep before it met the end of the text.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    // The text that begins with a zero byte is given its length, 5, because a plain literal would
    // end at that zero. The processing instruction is split into two literals so that its question
    // marks and bracket cannot be read as a trigraph.
    const Case cases[] = {
        { "exactly eight bytes", blockWithText("") },
        { "magic in reverse order", blockWithText("<a/>", 0x56433221) },
        { "zero length", blockWithText("<a/>", QorlUtils::binaryMagic, 0) },
        { "negative length", blockWithText("<a/>", QorlUtils::binaryMagic, -5) },
        { "not xml", blockWithText("hello there") },
        { "truncated element", blockWithText("<preset a=\"1") },
        { "invalid utf-8", blockWithText("<a v=\"\xff\xfe\xc3\"/>") },
        { "document type declaration", blockWithText("<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>") },
        { "nested too deep for the parser", blockWithText(deep) },
        { "text ends at a zero byte before any element", blockWithText(std::string("\0<a/>", 5)) },
        // Found by fuzzing: JUCE's parser loops forever on this one.
        { "empty processing instruction inside an element", blockWithText("<b x=\"\"><?" "?>%") },
        // Found by fuzzing: C0 BC is an overlong '<' that JUCE decodes into markup.
        { "overlong encoding of a bracket", blockWithText("<a>\xc0\xbc?x?></a>") },
        { "truncated multi-byte sequence", blockWithText("<a v=\"\xe2\x82\"/>") },
        { "encoded surrogate", blockWithText("<a>\xed\xa0\x80</a>") },
        { "unterminated CDATA", blockWithText("<a><![CDATA[x</a>") },
        { "close tag of another element", blockWithText("<a><b></c></a>") },
        { "two roots", blockWithText("<a/><b/>") },
        { "bare ampersand", blockWithText("<a>fish & chips</a>") },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QorlUtils::getXmlFromBinary(c.block.getData(), static_cast<int>(c.block.getSize())), nullptr);
    }
    // A null pointer has to be refused on its own account, even when the size claims 100 bytes.
    EXPECT_EQ(QorlUtils::getXmlFromBinary(nullptr, 100), nullptr);
}

namespace
{
/** `elements` empty elements inside one root, each with `attributes` attributes named a0, a1, ...
    (distinct across the whole document when `distinctNames`). */
std::string documentWithAttributes(int elements, int attributes, bool distinctNames)
{
    std::string text = "<r>";
    // Counts on across elements: two elements of two attributes get a0 a1 and a2 a3 with distinct
    // names, but a0 a1 twice without.
    int name = 0;
    for (int e = 0; e < elements; ++e)
    {
        text += "<m";
        for (int a = 0; a < attributes; ++a)
            text += " a" + std::to_string(distinctNames ? name++ : a) + "=\"1\"";
        text += "/>";
    }
    return text + "</r>";
}
} // namespace

TEST(BinaryContainer, AttributesAreCappedPerElementAndInAll)
{
    constexpr int perElement = QorlUtils::maximumAttributesPerElement;
    constexpr int inAll = QorlUtils::maximumAttributes;
    struct Case
    {
        const char* name;
        int elements, attributes;
        bool distinct, accepted;
    };
    // The whole-document cases reuse the same names in each element, so only the number of
    // attributes grows. One element past inAll / perElement exceeds the total even if that
    // division leaves a remainder.
    const Case cases[] = {
        { "the most on one element", 1, perElement, true, true },
        { "one more on one element", 1, perElement + 1, true, false },
        { "the most in all", inAll / perElement, perElement, false, true },
        { "one element more than the most in all", inAll / perElement + 1, perElement, false, false },
        // 8 MB: JUCE's reader pools each name into one sorted list and takes two minutes over it.
        { "690,000 distinct names on one element", 1, 690000, true, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const juce::MemoryBlock block = blockWithText(documentWithAttributes(c.elements, c.attributes, c.distinct));
        // The clock starts after the document is built, so only the reading is timed.
        const auto started = std::chrono::steady_clock::now();
        const auto xml = QorlUtils::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(xml != nullptr, c.accepted);
        // An accepted document must come back whole, not cut off at a cap.
        if (xml != nullptr)
            EXPECT_EQ(xml->getNumChildElements(), c.elements);
        // Generous for a sanitizer build; the refused document takes milliseconds.
        EXPECT_LT(seconds, 2.0);
    }
}

// The root's name is complete here and only the bracket is gone, unlike the truncated element
// above, which ends inside an attribute and is refused.
TEST(BinaryContainer, LastClosingTagMayLackItsFinalBracket)
{
    juce::MemoryBlock block = blockWithText("<a x=\"1\"><b/></a");
    auto xml = QorlUtils::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_NE(xml->getChildByName("b"), nullptr);
}

TEST(BinaryContainer, ModerateNestingAndCommentsStillParse)
{
    // The brackets in the comment and the escaped ones in the attribute open no element, so a
    // check on nesting depth must not count them; the real depth is the root plus 40.
    std::string nested = "<!-- <<<< --><r a=\"&lt;b&gt;\">";
    for (int i = 0; i < 40; ++i)
        nested += "<n>";
    for (int i = 0; i < 40; ++i)
        nested += "</n>";
    nested += "<empty/></r>";
    juce::MemoryBlock block = blockWithText(nested);
    auto xml = QorlUtils::getXmlFromBinary(block.getData(), static_cast<int>(block.getSize()));
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("a"), "<b>");
}

TEST(QorlUtils, ConstrainedValueRoundsToStepThenLimits)
{
    struct Case
    {
        double minimum, maximum, value;
        float step;
        double expected;
    };
    // 3.7 is 7.4 steps of 0.5, rounds to 7 and gives 3.5; 3.75 is 7.5 steps and goes up to 4. A
    // step of 0 leaves the value unrounded. Where the minimum 2 lies above the maximum 1, the
    // minimum wins.
    for (const Case& c : { Case { 0, 10, 3.7, 0.5f, 3.5 }, { 0, 10, 3.75, 0.5f, 4 }, { 2, 1, 5, 0, 2 },
                           { 0, 10, -1, 0, 0 }, { 0, 10, 12, 0, 10 }, { 1, 2, 1.26, 0.25f, 1.25 } })
    {
        SCOPED_TRACE(c.value);
        EXPECT_DOUBLE_EQ(QorlUtils::constrainedValue(c.minimum, c.maximum, c.value, c.step), c.expected);
    }
}

TEST(QorlUtils, FileNamesWithForbiddenCharactersAreRefused)
{
    // True means the name is refused, so a usable name with spaces and digits must give false.
    EXPECT_FALSE(QorlUtils::checkFilenameForForbiddenCharacter("Warm Pad 2"));
    // The dot is among the forbidden characters, so a name that already carries an extension is
    // refused, and so is the parent folder's "..".
    for (const char* name : { "a.b", "x=1", "c:", "*", "\"q\"", "a/b", "a\\b", "[x]", "a;b", "a|b", "a,b", ".." })
        EXPECT_TRUE(QorlUtils::checkFilenameForForbiddenCharacter(name)) << name;
}
