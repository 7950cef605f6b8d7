// The saturators' tangent (Modules/VectorMath.h) is the engine's own: it must stay as accurate as
// the C library's for every argument the filters can feed it, keep tanh's sign, NaN and limits,
// and give the same bits in every vector lane and at every kernel level as for one value, or the
// batch kernels would no longer render their voices as each renders alone.

#include "Modules/VectorKernels.h"
#include "Modules/VectorMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
/** Distance in units in the last place between two finite doubles of the same sign. */
double ulpsBetween(double a, double b)
{
    const double spacing = std::nextafter(std::fabs(b), std::numeric_limits<double>::infinity()) - std::fabs(b);
    return std::fabs(a - b) / spacing;
}

/** Arguments across every region of the algorithm: tiny, around the reduction's steps, the
    working range of the filters, and where the tangent rounds to 1. */
std::vector<double> arguments()
{
    std::vector<double> xs;
    for (int e = -40; e <= 4; ++e)
        for (double m : { 1.0, 1.1234567, 1.5, 1.75, 1.9999999 })
            xs.push_back(std::ldexp(m, e));
    for (int i = -4000; i <= 4000; ++i)
        xs.push_back(i * 0.00517);
    for (double x = 18.0; x <= 21.0; x += 0.125)
        xs.push_back(x);
    const std::vector<double> positive = xs;
    for (double x : positive)
        xs.push_back(-x);
    return xs;
}

std::uint64_t bitsOf(double x)
{
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}
} // namespace

TEST(VectorMathTanh, IsWithinFourUlpOfTheLibrary)
{
    // The C library's tanh is within 1 to 2 ulp; together 4 ulp bound this one's error well.
    for (double x : arguments())
        EXPECT_LE(ulpsBetween(VectorMath::tanh(x), std::tanh(x)), 4.0) << "tanh(" << x << ")";
}

TEST(VectorMathTanh, KeepsSignLimitsAndNaN)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        double x, expected;
    } cases[] = {
        { 0.0, 0.0 }, { 1e-300, 1e-300 }, { 19.5, 1.0 }, { 25.0, 1.0 }, { 1e300, 1.0 }, { infinity, 1.0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(VectorMath::tanh(c.x), c.expected) << c.x;
        EXPECT_EQ(VectorMath::tanh(-c.x), -c.expected) << -c.x;
    }
    EXPECT_TRUE(std::signbit(VectorMath::tanh(-0.0)));
    EXPECT_TRUE(std::isnan(VectorMath::tanh(std::numeric_limits<double>::quiet_NaN())));
}

TEST(VectorMathTanh, EveryLaneAndLevelGivesTheBitsOfOneValue)
{
    const std::vector<double> xs = arguments();
    for (int level = 0; level <= static_cast<int>(widestKernelLevel()); ++level)
    {
        SCOPED_TRACE(testing::Message() << "kernel level " << level);
        limitKernelLevel(static_cast<KernelLevel>(level));
        const VectorMath::TanhOfFour tanhOfFour = VectorMath::tanhOfFour();
        for (size_t i = 0; i + VectorMath::tanhLanes <= xs.size(); i += 3)
        {
            double lanes[VectorMath::tanhLanes];
            std::memcpy(lanes, &xs[i], sizeof lanes);
            tanhOfFour(lanes);
            for (int l = 0; l < VectorMath::tanhLanes; ++l)
                ASSERT_EQ(bitsOf(lanes[l]), bitsOf(VectorMath::tanh(xs[i + l]))) << "tanh(" << xs[i + l] << ")";
        }
    }
    limitKernelLevel(widestKernelLevel());
}
