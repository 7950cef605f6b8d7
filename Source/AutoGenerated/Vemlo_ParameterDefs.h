#pragma once

#include <juce_core/juce_core.h>

/** The attribute names of every module kind's parameters, and the way back from a named parameter
    of a module position to its global parameter index.

    An attribute name is the last segment of a parameter's OSC path and the name under which its
    value is stored in presets, sub-presets and controller maps, so the names (odd spellings such as
    "Ping_Time" and "Retrigg" included) are a file format and must never change. 31 kinds have a
    name table, indexed by module parameter id; the other 17 have none.

    Tables are constant-initialised and the functions pure: [any] thread. The tables are
    written by Tools/generate_instrument_tables.py together with the catalogue, whose inverse it is. */
class ParameterDefs
{
public:
    /** The name of parameter `moduleParameterId` of kind `moduleKind`; an empty string for a kind
        without a name table, a kind outside 0..47 or an id outside the kind's table. */
    [[nodiscard]] static juce::String getParameterName(int moduleKind, int moduleParameterId);

    /** How many parameters kind `moduleKind` has (the length of its name table); 0 for a kind
        without one or outside 0..47. */
    [[nodiscard]] static int getNumParameters(int moduleKind);

    /** The global parameter index (0..599) of the parameter called `name` (exact, case-sensitive)
        at the position of layer `group`, kind `moduleKind` and instance `instance` (from 1); -1
        when there is no such position or the position has no parameter of that name. */
    [[nodiscard]] static int getParameterIndex(int group, int moduleKind, int instance, const juce::String& name);

    ParameterDefs() = delete;
};
