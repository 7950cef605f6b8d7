/*
 * Looks up attributes by name, turns their text into checked values and writes reals back as text.
 * The readers share findAttribute: a missing attribute yields the fallback exactly as passed, with
 * no range check, while a present one must parse. An integer outside its range is refused, but a
 * real is pulled to the nearest limit.
 */
#include "Presets/Qorl_PresetXml.h"

#include "Utils/Qorl_NumberText.h"

#include <algorithm>
#include <cstdio>

namespace
{
char asciiLower(juce::juce_wchar c) noexcept
{
    // The cast keeps only the low byte, so U+0161 would turn into 'a' (0x61); namesMatch therefore
    // rejects everything above 0x7f before calling this.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
}
} // namespace

bool QorlPresetXml::namesMatch(const juce::String& name, const char* expected) noexcept
{
    auto character = name.getCharPointer();
    for (; *expected != 0; ++expected, ++character)
    {
        const juce::juce_wchar c = *character;
        // Only ASCII letters fold: a non-ASCII character never matches an ASCII name.
        if (c == 0 || c > 0x7f || asciiLower(c) != asciiLower(static_cast<unsigned char>(*expected)))
            return false;
    }
    // A longer name still has characters left here, so "bank2" does not match "bank".
    return *character == 0;
}

bool QorlPresetXml::hasTag(const juce::XmlElement& element, const char* tag) noexcept
{
    return namesMatch(element.getTagName(), tag);
}

// The pointer refers to the element's own string, so it must not outlive the element or a change
// to its attributes.
const juce::String* QorlPresetXml::findAttribute(const juce::XmlElement& element, const char* name) noexcept
{
    const int count = element.getNumAttributes();
    for (int i = 0; i < count; ++i)
        if (namesMatch(element.getAttributeName(i), name))
            return &element.getAttributeValue(i);
    return nullptr;
}

juce::String QorlPresetXml::readText(const juce::XmlElement& element, const char* name, const juce::String& fallback)
{
    const juce::String* text = findAttribute(element, name);
    // An attribute that is present but empty gives the empty text, not the fallback.
    return text != nullptr ? *text : fallback;
}

bool QorlPresetXml::readInt(const juce::XmlElement& element, const char* name, int fallback, int minimum, int maximum,
                            int& value)
{
    const juce::String* text = findAttribute(element, name);
    if (text == nullptr)
    {
        value = fallback;
        return true;
    }
    return QorlNumberText::parseInt(*text, value, minimum, maximum);
}

bool QorlPresetXml::parseReal(const juce::String& text, float minimum, float maximum, float& value)
{
    // Parsing into a local keeps value untouched on failure.
    float parsed = 0.0f;
    if (!QorlNumberText::parseFloat(text, parsed))
        return false;
    // With a range of 0 to 1, "1.5" becomes 1 and still counts as success; minimum must not exceed
    // maximum.
    value = std::clamp(parsed, minimum, maximum);
    return true;
}

bool QorlPresetXml::readReal(const juce::XmlElement& element, const char* name, float fallback, float minimum,
                             float maximum, float& value)
{
    const juce::String* text = findAttribute(element, name);
    if (text == nullptr)
    {
        value = fallback;
        return true;
    }
    return parseReal(*text, minimum, maximum, value);
}

bool QorlPresetXml::readSwitch(const juce::XmlElement& element, const char* name, bool fallback)
{
    const juce::String* text = findAttribute(element, name);
    if (text == nullptr)
        return fallback;
    // Indexing a blank text gives the null character, so it reads as off rather than as the
    // fallback.
    const juce::juce_wchar first = text->trimStart()[0];
    return first == '1' || first == 't' || first == 'T' || first == 'y' || first == 'Y';
}

juce::String QorlPresetXml::realText(float value)
{
    // The C library's own conversion, as the stored documents have always been written; the
    // program never changes the C locale, so the decimal sign is a full stop.
    char text[48];
    // A sign, a point, twenty digits and an exponent such as e-45 stay under 30 characters, so the
    // buffer cannot cut the text short.
    std::snprintf(text, sizeof(text), "%.20g", static_cast<double>(value));
    return juce::String(text);
}

void QorlPresetXml::setReal(juce::XmlElement& element, const char* name, float value)
{
    element.setAttribute(name, realText(value));
}
