/*
 * Decides in one forward pass whether XML text is plain enough to hand to a recursive parser. The
 * bytes are first checked as UTF-8, then a cursor walks the markup while a fixed array of name
 * positions stands in for recursion. Opening tags push their name, closing tags must match the top
 * entry, and the text passes once the root has closed and nothing but white space or comments
 * follows. The first violation ends the check with false.
 */
#include "Utils/Qorl_XmlGate.h"

#include <cstring>
#include <initializer_list>

namespace
{
// Size of the open-element arrays on the stack; a caller's larger depth limit is lowered to it.
constexpr int deepestSupported = 256;

// A cursor over text it does not own, which must outlive it. The position only moves forward, and
// names are reported as offsets into the text, so nothing is copied. After a failed read the
// position may lie anywhere in the bad part, so callers give up instead of retrying.
class Scanner
{
public:
    Scanner(const char* t, size_t n) : text(t), length(n) {}

    bool atEnd() const { return position >= length; }
    // Past the end this gives a zero character, which matches no markup, so callers can compare
    // without testing for the end first.
    char peek(size_t ahead = 0) const { return position + ahead < length ? text[position + ahead] : '\0'; }
    bool startsWith(const char* prefix) const
    {
        const size_t n = std::strlen(prefix);
        return position + n <= length && std::memcmp(text + position, prefix, n) == 0;
    }
    // Does no bounds check: callers step only over characters they have already seen.
    void advance(size_t n = 1) { position += n; }

    void skipWhitespace()
    {
        while (!atEnd() && isWhitespace(peek()))
            advance();
    }

    /** Skips past `terminator`; false when the text ends first. */
    bool skipPast(const char* terminator)
    {
        const size_t n = std::strlen(terminator);
        while (position + n <= length)
        {
            if (std::memcmp(text + position, terminator, n) == 0)
            {
                position += n;
                return true;
            }
            ++position;
        }
        // Leaves the cursor at the end, so a failed search cannot be resumed.
        position = length;
        return false;
    }

    /** Reads a name; returns its start and length through the arguments. */
    bool readName(size_t& start, size_t& nameLength)
    {
        start = position;
        // nameLength is not written on failure.
        if (atEnd() || !isNameStart(peek()))
            return false;
        while (!atEnd() && isNameCharacter(peek()))
            advance();
        nameLength = position - start;
        return true;
    }

    /** Reads an entity or character reference after '&'. */
    bool readReference()
    {
        // The caller must have seen the '&', as it is skipped unchecked.
        advance(); // '&'
        for (const char* named : { "amp;", "lt;", "gt;", "quot;", "apos;" })
            if (startsWith(named))
            {
                advance(std::strlen(named));
                return true;
            }
        if (peek() != '#')
            return false;
        advance();
        const bool hex = peek() == 'x';
        if (hex)
            advance();
        int digits = 0;
        while (!atEnd() && (isDigit(peek()) || (hex && isHexLetter(peek()))))
        {
            advance();
            ++digits;
        }
        // "&#60;" and "&#x3C;" both count two digits and pass; "&#;" has none and fails.
        if (digits == 0 || digits > 8 || peek() != ';')
            return false;
        advance();
        return true;
    }

    /** Text up to the next '<' (or the end); references must be valid. */
    bool readText()
    {
        // The '<' is left unread for the main loop to classify.
        while (!atEnd() && peek() != '<')
        {
            if (peek() == '&')
            {
                if (!readReference())
                    return false;
            }
            else
                advance();
        }
        return true;
    }

    bool readAttributeValue()
    {
        // Only the same quote character closes the value, so the other kind may appear inside it.
        const char quote = peek();
        if (quote != '"' && quote != '\'')
            return false;
        advance();
        while (!atEnd() && peek() != quote)
        {
            if (peek() == '<')
                return false;
            if (peek() == '&')
            {
                if (!readReference())
                    return false;
            }
            else
                advance();
        }
        // The text ended before the closing quote.
        if (atEnd())
            return false;
        advance();
        return true;
    }

    bool nameEquals(size_t startA, size_t lengthA, size_t startB, size_t lengthB) const
    {
        // Lengths are compared first, so memcmp stays within both names.
        return lengthA == lengthB && std::memcmp(text + startA, text + startB, lengthA) == 0;
    }

    // Public because the attribute loop compares positions to see whether white space was skipped.
    size_t position = 0;

private:
    static bool isWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isHexLetter(char c) { return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
    static bool isNameStart(char c)
    {
        // Any byte of a multi-byte character counts as part of a name, so names outside ASCII pass
        // without being decoded.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
    }
    static bool isNameCharacter(char c) { return isNameStart(c) || isDigit(c) || c == '-' || c == '.'; }

    const char* text;
    size_t length;
};
/** Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. JUCE's decoder turns
    an overlong form such as C0 BC into '<', which a byte-level check would not see. */
bool isStrictUtf8(const unsigned char* bytes, size_t length)
{
    size_t i = 0;
    while (i < length)
    {
        const unsigned char lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }
        // The lead byte sets how many bytes follow, and for some leads a narrower range for the
        // first of them. E0 80 80 fails because E0 needs at least A0 next, and ED A0 80, a
        // surrogate, fails because ED allows at most 9F. C0, C1 and F5 upwards match no branch.
        int continuation = 0;
        unsigned char lowest = 0x80, highest = 0xbf; // allowed range of the first continuation byte
        if (lead >= 0xc2 && lead <= 0xdf)
            continuation = 1;
        else if (lead == 0xe0)
        {
            continuation = 2;
            lowest = 0xa0;
        }
        else if ((lead >= 0xe1 && lead <= 0xec) || lead == 0xee || lead == 0xef)
            continuation = 2;
        else if (lead == 0xed)
        {
            continuation = 2;
            highest = 0x9f;
        }
        else if (lead == 0xf0)
        {
            continuation = 3;
            lowest = 0x90;
        }
        else if (lead >= 0xf1 && lead <= 0xf3)
            continuation = 3;
        else if (lead == 0xf4)
        {
            continuation = 3;
            highest = 0x8f;
        }
        else
            return false;
        // length - i includes the lead byte: E2 with only two bytes left needs two more but has
        // one, so 2 <= 2 refuses it.
        if (length - i <= static_cast<size_t>(continuation))
            return false; // truncated sequence
        for (int k = 1; k <= continuation; ++k)
        {
            const unsigned char c = bytes[i + static_cast<size_t>(k)];
            const unsigned char low = k == 1 ? lowest : 0x80;
            const unsigned char high = k == 1 ? highest : 0xbf;
            if (c < low || c > high)
                return false;
        }
        i += static_cast<size_t>(continuation) + 1;
    }
    return true;
}
} // namespace

bool QorlXmlGate::isWellFormed(const char* text, size_t length, int maximumDepth,
                               int maximumAttributesPerElement, int maximumAttributes)
{
    if (text == nullptr || maximumDepth < 1)
        return false;
    if (!isStrictUtf8(reinterpret_cast<const unsigned char*>(text), length))
        return false;
    if (maximumDepth > deepestSupported)
        maximumDepth = deepestSupported;

    // Entries below depth in the two arrays describe the open elements, outermost first; those
    // above are uninitialised and must not be read.
    Scanner s(text, length);
    size_t openStart[deepestSupported];
    size_t openLength[deepestSupported];
    int depth = 0;
    int attributesInAll = 0;
    bool rootDone = false;

    s.skipWhitespace();
    // Without a declaration the first test fails and scanning simply goes on.
    if (s.startsWith("<?xml") && !s.skipPast("?>"))
        return false;

    for (;;)
    {
        if (depth == 0)
            s.skipWhitespace();
        else if (!s.readText())
            return false;

        // Empty or blank text ends here with no root seen and is refused.
        if (s.atEnd())
            return rootDone && depth == 0;

        // Here s.peek() == '<' (text stops there, and outside the root only whitespace is allowed).
        if (s.peek() != '<')
            return false;

        if (s.startsWith("<!--"))
        {
            // The opening is skipped first so that its dashes cannot serve as the end: "<!-->" is
            // not a complete comment.
            s.advance(4);
            if (!s.skipPast("-->"))
                return false;
            continue;
        }
        // Must come after the comment test, since comments also begin with "<!".
        if (s.peek(1) == '!' || s.peek(1) == '?')
            return false; // DTDs, CDATA, processing instructions

        if (s.peek(1) == '/')
        {
            if (depth == 0)
                return false;
            s.advance(2);
            size_t start = 0, nameLength = 0;
            // The depth test above keeps the index depth - 1 valid.
            if (!s.readName(start, nameLength) || !s.nameEquals(start, nameLength, openStart[depth - 1], openLength[depth - 1]))
                return false;
            s.skipWhitespace();
            --depth;
            // "<a></a" reaches depth 0 and passes; "<a><b></b" still has one element open and
            // fails.
            if (s.atEnd())
                return depth == 0; // the final ">" of the last closing tag may be missing
            if (s.peek() != '>')
                return false;
            s.advance();
            if (depth == 0)
                rootDone = true;
            continue;
        }

        if (rootDone)
            return false; // a second root element
        s.advance(); // '<'
        size_t start = 0, nameLength = 0;
        if (!s.readName(start, nameLength))
            return false;
        bool selfClosing = false;
        for (int attributesHere = 0;; ++attributesHere)
        {
            // Remembered to tell whether white space came before the next attribute: a="1"b="2"
            // leaves the position unchanged and is refused, while "/>" and ">" need none.
            const size_t before = s.position;
            s.skipWhitespace();
            if (s.startsWith("/>"))
            {
                s.advance(2);
                selfClosing = true;
                break;
            }
            if (s.peek() == '>')
            {
                s.advance();
                break;
            }
            if (s.position == before)
                return false; // attributes need whitespace before them
            // Tested before counting, so with a limit of 256 the 257th attribute is refused.
            if (attributesHere >= maximumAttributesPerElement || attributesInAll >= maximumAttributes)
                return false;
            ++attributesInAll;
            size_t attributeStart = 0, attributeLength = 0;
            if (!s.readName(attributeStart, attributeLength))
                return false;
            s.skipWhitespace();
            if (s.peek() != '=')
                return false;
            s.advance();
            s.skipWhitespace();
            if (!s.readAttributeValue())
                return false;
        }
        if (selfClosing)
        {
            // A self-closing element is never pushed; outside any other it is the whole root.
            if (depth == 0)
                rootDone = true;
            continue;
        }
        // Must precede the writes below, as it keeps the index inside the arrays. With a limit of
        // 64, the 65th open element is refused.
        if (depth >= maximumDepth)
            return false;
        openStart[depth] = start;
        openLength[depth] = nameLength;
        ++depth;
    }
}
