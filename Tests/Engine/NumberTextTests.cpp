// The strict readers of numbers in stored documents: one table of texts, each read as a float, a
// double and an int. A refused text leaves the output as it was.

#include "Utils/Qorl_NumberText.h"

#include <gtest/gtest.h>

#include <climits>

// Runs every text through parseFloat, parseDouble and parseInt, which share one contract: the
// return value tells whether the text was accepted, and the output is written only then. The
// ranged form of parseInt is checked last, at its upper bound.
TEST(QorlNumberText, ReadsWholeFiniteNumbersAndRefusesEverythingElse)
{
    struct Case
    {
        const char* text;
        bool isFloat;
        float floatValue;
        bool isDouble;
        bool isInt;
        int intValue;
    };
    // Acceptance depends on the target type: 2147483648 is one past INT_MAX, so only the int
    // reader refuses it, while -2147483648 is INT_MIN and still fits. Spaces around a number are
    // allowed, inside it they are not. The C library's strtod would take "nan", "inf" and "0x1p3",
    // so these rows pin the stricter rule.
    const Case cases[] = {
        { "0.14900000393390655518", true, 0.149f, true, false, 0 },
        { " -1e-3 ", true, -0.001f, true, false, 0 },
        { "+2", true, 2.0f, true, true, 2 },
        { "-2147483648", true, -2147483648.0f, true, true, INT_MIN },
        { "2147483648", true, 2147483648.0f, true, false, 0 },
        { "99999999999999999999", true, 1e20f, true, false, 0 },
        { "1e30", true, 1e30f, true, false, 0 },
        { "3.5e38", false, 0, true, false, 0 }, // finite as a double, infinite as a float
        { "1e9999999999", false, 0, false, false, 0 },
        { "nan", false, 0, false, false, 0 },
        { "inf", false, 0, false, false, 0 },
        { "-infinity", false, 0, false, false, 0 },
        { "0x1p3", false, 0, false, false, 0 },
        { "1.5abc", false, 0, false, false, 0 },
        { "12 5", false, 0, false, false, 0 },
        { "+-1", false, 0, false, false, 0 },
        { "", false, 0, false, false, 0 },
        { "   ", false, 0, false, false, 0 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        // No accepted text in the table reads as 7, so a 7 afterwards shows that the output was
        // left untouched.
        float f = 7.0f;
        EXPECT_EQ(QorlNumberText::parseFloat(c.text, f), c.isFloat);
        EXPECT_EQ(f, c.isFloat ? c.floatValue : 7.0f);
        double d = 7.0;
        EXPECT_EQ(QorlNumberText::parseDouble(c.text, d), c.isDouble);
        if (! c.isDouble)
            EXPECT_EQ(d, 7.0);
        int i = 7;
        EXPECT_EQ(QorlNumberText::parseInt(c.text, i), c.isInt);
        EXPECT_EQ(i, c.isInt ? c.intValue : 7);
    }

    // 128 fits an int, so only the range can refuse it.
    int controller = 7;
    EXPECT_FALSE(QorlNumberText::parseInt("128", controller, 0, 127)) << "the bounds are inclusive";
    EXPECT_TRUE(QorlNumberText::parseInt("127", controller, 0, 127));
    EXPECT_EQ(controller, 127);
}
