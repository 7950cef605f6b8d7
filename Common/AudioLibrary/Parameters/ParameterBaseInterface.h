#pragma once

struct ParameterInfo;

/** One of the instrument's parameters as the parameter manager drives it: it carries a value to
    the module position that owns the parameter. A parameter keeps no value; values live in the
    synthesizer's configs. */
class ParameterBaseInterface
{
public:
    /** Sends `value` (normalised) and `mappedValue` (real units) of the parameter described by
        `row` to the owning module's config; returns the bus's status. */
    virtual int setParameter(ParameterInfo* row, float value, float mappedValue) = 0;
    /** Returns 0 and leaves `value` as it is: the value is read from the synthesizer instead. */
    virtual int getParameter(float& value) = 0;
    virtual ~ParameterBaseInterface() = default;
    /** Stores the unique module id (0..85) of the owning module position. */
    virtual int setParameterUniqueModuleId(int id) = 0;
    /** Stores the parameter's number in its module; -10204 for a negative id (the old id stays). */
    virtual int setParameterModuleParameterId(int id) = 0;
};
