/*
 * Turns stored text into numbers through from_chars, which ignores the locale. The readers share
 * one trimming step, parse into a wider local variable, check that the whole text was used and the
 * range holds, and only then write the caller's output. parseFloat builds on parseDouble and adds
 * the check for the narrower type.
 */
#include "Qorl_NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
// The text trimmed of white space, as bytes; a leading '+' is dropped, as from_chars refuses it.
std::string numberBytes(const juce::String& text)
{
    std::string bytes = text.trim().toStdString();
    // A lone "+" stays and is refused later; "+-5" keeps its plus, so it fails instead of being
    // read as -5.
    if (bytes.size() > 1 && bytes[0] == '+' && bytes[1] != '-' && bytes[1] != '+')
        bytes.erase(0, 1);
    return bytes;
}
} // namespace

bool QorlNumberText::parseDouble(const juce::String& text, double& value)
{
    const std::string bytes = numberBytes(text);
    if (bytes.empty())
        return false;
    // from_chars would read "inf", "nan" and hex floats in general format; only plain decimals
    // are stored numbers.
    for (const char c : bytes)
        if (! ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+'))
            return false;
    double parsed = 0.0;
    const char* end = bytes.data() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.data(), end, parsed, std::chars_format::general);
    // For "1.5e" the parse stops at the "e", before the end, so the text fails.
    if (error != std::errc() || stop != end || ! std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool QorlNumberText::parseFloat(const juce::String& text, float& value)
{
    double parsed = 0.0;
    if (! parseDouble(text, parsed))
        return false;
    // A tiny value such as 1e-50 becomes 0 here and is accepted.
    const float narrowed = static_cast<float>(parsed);
    if (! std::isfinite(narrowed))
        return false;
    value = narrowed;
    return true;
}

bool QorlNumberText::parseInt(const juce::String& text, int& value, int minimum, int maximum)
{
    const std::string bytes = numberBytes(text);
    if (bytes.empty())
        return false;
    long long parsed = 0;
    const char* end = bytes.data() + bytes.size();
    const auto [stop, error] = std::from_chars(bytes.data(), end, parsed, 10);
    // 3000000000 fits the wide type and is refused by the limit instead of wrapping.
    if (error != std::errc() || stop != end || parsed < minimum || parsed > maximum)
        return false;
    value = static_cast<int>(parsed);
    return true;
}
