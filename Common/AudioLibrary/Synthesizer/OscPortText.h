#pragma once

#include <juce_core/juce_core.h>

/** The one reader of the port texts of the OSC receiver and sender. The control page hands over
    what the player types and the state block what it stored, so a text is accepted only as
    decimal digits naming a port 1..65535 (leading zeros allowed); anything else (empty, a sign,
    blanks, a service name, 0, 65536) is refused. An accepted text is kept in its canonical form,
    so a stored text always names the port that is really listened or sent to. [any] but the
    audio thread (the canonical text allocates). */
class OscPortText
{
public:
    static constexpr int highestPort = 65535;

    /** True with `port` and `canonical` ("5123" for "005123") set for an accepted text; false
        with both untouched otherwise, also for a null text. */
    [[nodiscard]] static bool parse(const char* text, int& port, juce::String& canonical);

    OscPortText() = delete;
};
