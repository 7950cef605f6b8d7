// The shared value curves: mapValue's curve types, the semitone table and the fader curve.

#include "Misc/ValueCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Pins the value curves to fixed numbers at their limits, inside their range and for input outside
// it, NaN included. mapValue picks a curve by number and scales it by a maximum; its curve 4 and
// semitonesToRatio both give values of semitonePowerTable, whose index is the semitone plus 120.
// The table is therefore tested directly as well, and faderCurve stands apart from it.
TEST(ValueCurves, MapValueMatchesEachCurveAtItsLimitsAndInside)
{
    struct Case
    {
        const char* name;
        float maximum;
        int curve;
        float x;
        float expected;
        // Zero asks for exact equality, used where a curve should hit its limit or a plain product
        // without rounding.
        float tolerance;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Tolerances: the table values are given to six significant digits.
    const Case cases[] = {
        { "log at top", 5, 1, 1, 5, 0 },
        { "log below zero", 5, 1, -0.1f, 0, 0 },
        { "log at zero", 5, 1, 0, 0, 0 },
        { "log halfway between entries 5 and 6", 1, 1, 0.5f, 0.0125244f, 1e-6f },
        { "inverse log at zero", 5, 2, 0, 5, 0 },
        { "inverse log at top", 5, 2, 1, 0, 0 },
        { "inverse log below zero", 5, 2, -1, 5, 0 },
        { "curve 3 is silent", 7, 3, 0.5f, 0, 0 },
        { "unknown curve is silent", 7, 9, 0.5f, 0, 0 },
        { "twelve semitones", 12, 4, 1, 1.9999979f, 1e-6f },
        { "half a semitone", 1, 4, 0.5f, 1.0297315f, 1e-6f },
        { "semitones above the table", 300, 4, 1, 65534.88f, 0.01f },
        { "semitones below the table", -300, 4, 1, 0.000977f, 1e-9f },
        { "log10 halfway", 100, 5, 0.5f, 0.95f, 1e-6f },
        { "log10 at top", 100, 5, 1, 10, 0 },
        { "steep log halfway", 100, 6, 0.5f, 0.15f, 1e-6f },
        { "steep log above one", 100, 6, 2, 1, 0 },
        { "linear passes negative amounts", -3, 0, 0.5f, -1.5f, 0 },
        { "log of NaN never indexes a table", 1, 1, nan, 0, 0 },
        { "semitones of NaN never index a table", 12, 4, nan, 0, 0 },
        { "log just below one stays inside the table", 1, 1, 0.99999994f, 1.0f, 1e-5f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(mapValue(c.maximum, c.curve, c.x), c.expected, c.tolerance);
    }
}

TEST(ValueCurves, SemitoneTableFollowsItsTwoRules)
{
    EXPECT_FLOAT_EQ(semitonePowerTable[0], 0.000977f);
    // Entries below index 120 are powers of two rounded to six decimals: -84 semitones is 1/128 =
    // 0.0078125, stored as 0.007813.
    EXPECT_FLOAT_EQ(semitonePowerTable[120 - 84], 0.007813f);
    EXPECT_FLOAT_EQ(semitonePowerTable[120 - 12], 0.5f);
    EXPECT_FLOAT_EQ(semitonePowerTable[120 - 1], 0.943874f);
    EXPECT_FLOAT_EQ(semitonePowerTable[120], 1.0f);
    EXPECT_FLOAT_EQ(semitonePowerTable[121], 1.059463f);
    // From index 120 up the entries are powers of the rounded step 1.059463, so an octave ends
    // just short of 2 and the gap grows with height.
    EXPECT_FLOAT_EQ(semitonePowerTable[132], 1.9999979f);
    EXPECT_FLOAT_EQ(semitonePowerTable[144], 3.9999914f);
    EXPECT_NEAR(semitonePowerTable[216], 255.99782f, 1e-3f);
    EXPECT_NEAR(semitonePowerTable[312], 65534.88f, 0.01f);

    // Relations: every step up multiplies by about a semitone, never decreases.
    for (int i = 1; i < semitoneTableSize; ++i)
        EXPECT_NEAR(semitonePowerTable[i] / semitonePowerTable[i - 1], 1.059463, 2e-3) << i;
}

TEST(ValueCurves, SemitoneConversionOfInputSums)
{
    EXPECT_FLOAT_EQ(semitonesToRatio(0.0f), 1.0f);
    EXPECT_NEAR(semitonesToRatio(12.0f), 1.9999979f, 1e-6f);
    // Sums beyond the table are held at its end entries, index 312 for +192 semitones and index 0
    // for -120.
    EXPECT_FLOAT_EQ(semitonesToRatio(1000.0f), semitonePowerTable[312]);
    EXPECT_FLOAT_EQ(semitonesToRatio(-1000.0f), semitonePowerTable[0]);
    EXPECT_FLOAT_EQ(semitonesToRatio(std::numeric_limits<float>::infinity()), semitonePowerTable[312]);
    // NaN gives the neutral ratio 1 here, whereas mapValue answers it with 0.
    EXPECT_FLOAT_EQ(semitonesToRatio(std::numeric_limits<float>::quiet_NaN()), 1.0f);
    // The largest float below 192 lands on the last table entry after adding 120: no overread.
    EXPECT_NEAR(semitonesToRatio(std::nextafter(192.0f, 0.0f)), semitonePowerTable[312], 5.0f);
}

TEST(ValueCurves, FaderCurve)
{
    struct Case
    {
        float t, expected;
    };
    // The first element names its type so that the type of the whole list can be deduced. From
    // 7/12 upward the curve is flat at 1, and negative or NaN positions give 0.
    for (const Case& c : { Case { 0.25f, 0.2f }, { 0.5f, 0.999f }, { 7.0f / 12.0f, 1.0f }, { 0.75f, 1.0f },
                           { 1.0f, 1.0f }, { -0.01f, 0.0f }, { std::numeric_limits<float>::quiet_NaN(), 0.0f } })
    {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(faderCurve(c.t), c.expected, 1e-6f);
    }
}
