#pragma once

#include "Parameters/ParameterInfo.h"
#include "Parameters/ParameterMappers/ParameterMapperInterface.h"

/** Turns a parameter's normalised value into its value in real units by the curve that the
    parameter's catalogue row selects (`mappingType`, reading `minValue`, `maxValue`, `stepCount`).

    Stateless: every function is static, pure, allocates nothing, takes no lock and may run on
    [any] thread at once (the parameter manager calls it on the message thread and, for learned
    MIDI controllers, on the audio thread). Objects exist only because owners hold one.

    Values outside 0..1 are not refused: the linear, stepped and power curves extend beyond the
    range and the table curves limit as mapValue does. A NaN value gives NaN on the formula curves.

    The frequency curves (types 7 and 31) use the base 1.059 held as a float (1.059000015258789),
    not the semitone ratio 1.0594631: every sound's cut-off frequencies and tunings are set by it. */
class ParameterMapper : public ParameterMapperInterface
{
public:
    /** Result of mapParameter for a mapping type outside 0..33. */
    static constexpr int mappingTypeOutOfRange = -10209;

    /** The float base of the frequency curves of types 7 and 31. */
    static constexpr float frequencyCurveBase = 1.059f;

    ParameterMapper() = default;
    ~ParameterMapper() override = default;

    /** Maps `value` by `row.mappingType` into `mapped` and returns 0. Types 1, 2, 8 and 21 have no
        curve: they return 0 and leave `mapped` unwritten, so callers must initialise it. A type
        outside 0..33 returns mappingTypeOutOfRange (-10209) and leaves `mapped` unwritten. */
    static int mapParameter(const ParameterInfo& row, float value, float& mapped) noexcept;

    /** The linear value minValue + (maxValue - minValue) * value. */
    [[nodiscard]] static float mapToContinousRange(const ParameterInfo& row, float value) noexcept;

    /** The stepped value T(T(stepCount) * value) + minValue, T truncating toward zero: whole steps
        counted up from minValue, reaching minValue + stepCount only at value 1, whatever maxValue
        says. */
    [[nodiscard]] static float mapToDiscreteRange(const ParameterInfo& row, float value) noexcept;
};
