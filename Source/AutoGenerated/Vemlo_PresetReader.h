#pragma once

/** The per-module preset reader's table: for every module position that has parameters, the
    attributes a stored `module` element may carry for it, in the order of the kind's name table,
    each with the global parameter index it sets, the value it takes when the element lacks it and
    the largest value a stored one is held to.

    The rule the table follows: the names are the kind's parameter names (ParameterDefs); a missing
    attribute takes the catalogue row's default in the note voice ("Voice") and 0 in the other
    three layers; every stored value is normalised (held to 0..1) except the preset tempo, which is
    stored in beats per minute (held to 0..320). Every one of the 600 parameters is read by exactly
    one (module, attribute) pair.

    Constant tables and pure functions: [any] thread. The tables are written by
    Tools/generate_instrument_tables.py from the instrument's module list. */
class VemloPresetReader
{
public:
    struct Attribute
    {
        const char* name;
        short parameterIndex;
        float missingValue;
        float maximumValue;
    };
    struct Module
    {
        signed char layer;
        signed char kind;
        signed char instance;
        short firstAttribute;
        short attributeCount;
    };

    static constexpr int numModules = 72;
    static constexpr int numAttributes = 600;

    /** The entry of the position with this layer (0..3), kind and instance (from 1); null when the
        instrument has no such position or it has no parameters. */
    [[nodiscard]] static const Module* findModule(int layer, int kind, int instance) noexcept;
    /** The first of the entry's `attributeCount` attributes. */
    [[nodiscard]] static const Attribute* getAttributes(const Module& module) noexcept;

    VemloPresetReader() = delete;
};
