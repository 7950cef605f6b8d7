#include "Parameters/ParameterMappers/ParameterMapper.h"

#include "Misc/ValueCurves.h"

#include <cmath>

namespace
{
// The frequency curves take their power in double precision and round to float only at the end.
double frequencyCurvePower(double exponent) noexcept
{
    return std::pow(static_cast<double>(ParameterMapper::frequencyCurveBase), exponent);
}

float scaledCurve(const ParameterInfo& row, int curveType, float value) noexcept
{
    return row.minValue + (row.maxValue - row.minValue) * mapValue(1.0f, curveType, value);
}
} // namespace

float ParameterMapper::mapToContinousRange(const ParameterInfo& row, float value) noexcept
{
    return row.minValue + (row.maxValue - row.minValue) * value;
}

float ParameterMapper::mapToDiscreteRange(const ParameterInfo& row, float value) noexcept
{
    // Truncation stays in float: the same result as a round trip through int for every value an
    // int can hold, without the undefined conversion of a huge or NaN product.
    return std::trunc(std::trunc(row.stepCount) * value) + row.minValue;
}

int ParameterMapper::mapParameter(const ParameterInfo& row, float value, float& mapped) noexcept
{
    switch (row.mappingType)
    {
        case 0:
            mapped = row.stepCount == 1.0f ? mapToContinousRange(row, value) : mapToDiscreteRange(row, value);
            return 0;
        case 1:
        case 2:
        case 8:
        case 21:
            return 0;
        case 3:
            mapped = 100.0f * value;
            return 0;
        case 7:
            // The exponent is formed in float like every other product here; the rest in double.
            mapped = static_cast<float>(static_cast<double>(row.minValue)
                                        * frequencyCurvePower(static_cast<double>(value * row.maxValue)));
            return 0;
        case 9:
        case 27:
            mapped = mapToContinousRange(row, value);
            return 0;
        case 10:
            mapped = mapValue(1.0f, CurveType::semitoneRatio, mapToDiscreteRange(row, value));
            return 0;
        case 24:
        case 28:
            mapped = scaledCurve(row, CurveType::logarithmic, value);
            return 0;
        case 26:
            mapped = mapValue(row.maxValue, CurveType::logarithmic, value) + row.minValue;
            return 0;
        case 29:
            mapped = scaledCurve(row, CurveType::inverseLogarithmic, value);
            return 0;
        case 31:
            mapped = static_cast<float>(frequencyCurvePower(static_cast<double>(mapToContinousRange(row, value))));
            return 0;
        case 32:
            mapped = scaledCurve(row, CurveType::steepLogarithmic, value);
            return 0;
        case 4:
        case 5:
        case 6:
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 22:
        case 23:
        case 25:
        case 30:
        case 33:
            mapped = value;
            return 0;
        default:
            return mappingTypeOutOfRange;
    }
}
