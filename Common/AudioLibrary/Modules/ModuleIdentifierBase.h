#pragma once

#include <juce_core/juce_core.h>

/** Describes one module position: kind, pin counts, the type and buffer flag of every pin, and
    where the module sits (unique id, layer, slot in its voice).

    Owned by whoever created it (the instrument keeps one per position) and shared, read-only once
    placed, by the module at that position in every voice of its layer. The generated subclasses
    (one per kind) fill the kind, counts, name and pin table in initalizeInternal; placement fields
    are written by the graph builder or the generic module store. */
class ModuleIdentifierBase
{
public:
    ModuleIdentifierBase() = default;
    virtual ~ModuleIdentifierBase() = default;

    /** Second construction phase: kind, pin counts, name and pin table. */
    virtual void initalizeInternal() = 0;
    /** Pin type of input `pin` (0, or 5..8 for pitch, frequency, delay time, rate); no range check. */
    virtual int getModuleInputPinType(int pin) = 0;
    /** 1 when input `pin` carries a block of samples, 0 when it carries one value per block. */
    virtual int getModuleInputPinBufferSize(int pin) const = 0;
    /** Pin type of output `pin` (0, 2, 4, 5 or 6); no range check. */
    virtual int getModuleOutputPinType(int pin) const = 0;
    /** 1 when output `pin` carries a block of samples, 0 when it carries one value. */
    virtual int getModuleOutputPinBufferSize(int pin) const = 0;

    int uniqueModuleId = 0;
    int moduleKind = 0;
    int numberOfOutputs = 0;
    int numberOfInputs = 0;
    int instance = 0;
    int moduleType = 0;
    int moduleSlot = 0;
    juce::String moduleName;

    JUCE_DECLARE_NON_COPYABLE(ModuleIdentifierBase)
};

/** The fixed pattern of every generated identifier: one inline table of the input pin types, the
    output pin types, the input buffer flags and the output buffer flags, in that order. */
template <int inputs, int outputs>
class PinTableIdentifier : public ModuleIdentifierBase
{
public:
    static constexpr int inputPinCount = inputs;
    static constexpr int outputPinCount = outputs;

    int getModuleInputPinType(int pin) override { return pinTable[pin]; }
    int getModuleInputPinBufferSize(int pin) const override { return pinTable[inputs + outputs + pin]; }
    int getModuleOutputPinType(int pin) const override { return pinTable[inputs + pin]; }
    int getModuleOutputPinBufferSize(int pin) const override { return pinTable[2 * inputs + outputs + pin]; }

protected:
    /** Writes the kind's facts; `table` holds 2 * (inputs + outputs) ints. */
    void initialiseFrom(int kind, const char* name, const int* table)
    {
        numberOfInputs = inputs;
        numberOfOutputs = outputs;
        moduleKind = kind;
        moduleName = juce::String(name) + "_";
        for (int i = 0; i < 2 * (inputs + outputs); ++i)
            pinTable[i] = table[i];
    }

private:
    // One spare entry keeps the array legal for the pinless parameter blocks.
    int pinTable[2 * (inputs + outputs) + 1] {};
};
