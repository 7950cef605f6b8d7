#pragma once

#include <juce_core/juce_core.h>

class OscServer;

/** One parameter's address on the OSC receiver: the receiver registers "/" + `path` for it and
    hands the record to the OSC library as the method's user data, so the handler knows the
    parameter, the range its values are held to and the receiver to store them in. Owned by the
    receiver; fixed once added. */
struct OscParameterAddress
{
    OscServer* server = nullptr;
    int index = 0;     ///< global parameter index
    juce::String path; ///< the catalogue row's OSC path, without the leading "/"
    float minimum = 0.0f;
    float maximum = 1.0f;
};
