#pragma once

#include <cstddef>

/** A strict well-formedness check run on stored XML text before JUCE's parser sees it.

    JUCE's parser recurses once per element, follows document type declarations and has been found
    to hang or misread on malformed input; documents written by this program are plain elements,
    attributes, text and entity references, so anything else is refused here. Accepted: an optional
    leading XML declaration, comments, elements with quoted attributes, text, the five named entity
    references and numeric character references; names of open and close tags must match. As the
    stored-document reader always has, a final closing tag that lacks its ">" at the very end of the
    text is accepted. Refused: DTDs, processing instructions other than the leading declaration,
    CDATA sections, nesting deeper than `maximumDepth`, stray "<" or "&", anything after the root,
    more than `maximumAttributesPerElement` attributes on one element or more than
    `maximumAttributes` in the whole document (JUCE pools every attribute name in one sorted list,
    so many distinct names cost it time that grows with the square of their number).
    The text must be strict UTF-8 (no overlong forms, which JUCE would decode into markup).
    Reads only [text, text + length). Iterative; allocates nothing. [any] */
class QorlXmlGate
{
public:
    [[nodiscard]] static bool isWellFormed(const char* text, size_t length, int maximumDepth,
                                           int maximumAttributesPerElement, int maximumAttributes);
};
