/*
 * Reads a decimal port text digit by digit and writes the outputs only once every check has
 * passed.
 */
#include "Synthesizer/OscPortText.h"

bool OscPortText::parse(const char* text, int& port, juce::String& canonical)
{
    if (text == nullptr || *text == '\0')
        return false;
    int value = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        if (*c < '0' || *c > '9')
            return false;
        value = value * 10 + (*c - '0');
        if (value > highestPort) // stops before the sum can overflow, whatever the length
            return false;
    }
    // Texts of zeros only, such as "000", end here.
    if (value < 1)
        return false;
    port = value;
    canonical = juce::String(value);
    return true;
}
