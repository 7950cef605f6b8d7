#pragma once

#include <juce_core/juce_core.h>

/** How the stored documents (presets, sub-presets, the processor state) are read and written.

    Element and attribute names are matched without regard to ASCII letter case; values are taken
    exactly. Stored documents are untrusted: numbers must fill their text (QorlNumberText), reals
    must be finite as floats and are held to a range, integers are range-checked. A value that
    fails is refused: the reader says so and the caller skips it, logging why.
    Reals are written as the C library's "%.20g" writes the float widened to double, so a stored
    value reads back as the very same float.

    Static functions; [message] or any thread but the audio thread (strings allocate). */
class QorlPresetXml
{
public:
    /** True when `name` equals `expected` without regard to ASCII letter case. */
    [[nodiscard]] static bool namesMatch(const juce::String& name, const char* expected) noexcept;
    /** True when the element's tag is `tag`, as namesMatch compares. */
    [[nodiscard]] static bool hasTag(const juce::XmlElement& element, const char* tag) noexcept;
    /** The value of the element's first attribute named `name` (namesMatch), or null. */
    [[nodiscard]] static const juce::String* findAttribute(const juce::XmlElement& element, const char* name) noexcept;

    /** The attribute's text, or `fallback` when the element has none. */
    [[nodiscard]] static juce::String readText(const juce::XmlElement& element, const char* name,
                                               const juce::String& fallback);
    /** A whole number within minimum..maximum into `value`, or `fallback` when the attribute is
        missing. False (value untouched) for a text that is not such a number. */
    [[nodiscard]] static bool readInt(const juce::XmlElement& element, const char* name, int fallback, int minimum,
                                      int maximum, int& value);
    /** A real finite as a float, held to minimum..maximum, into `value`, or `fallback` when the
        attribute is missing. False (value untouched) for a text that is not such a number. */
    [[nodiscard]] static bool readReal(const juce::XmlElement& element, const char* name, float fallback, float minimum,
                                       float maximum, float& value);
    /** The same for a text already taken from an attribute. */
    [[nodiscard]] static bool parseReal(const juce::String& text, float minimum, float maximum, float& value);
    /** A switch: on when the text's first non-blank character is 1, t, T, y or Y; `fallback` when
        the attribute is missing. */
    [[nodiscard]] static bool readSwitch(const juce::XmlElement& element, const char* name, bool fallback);

    /** "%.20g" of the float widened to double: 0.5 gives "0.5", 0.149f "0.14900000393390655518". */
    [[nodiscard]] static juce::String realText(float value);
    /** Sets the attribute to realText(value). */
    static void setReal(juce::XmlElement& element, const char* name, float value);

    QorlPresetXml() = delete;
};
