/*
 * Checks the cubic spline against curves with known closed forms, then against input it must
 * refuse. The usual order is SetBreakPoints to load knots and end slopes, General to solve and
 * report success, then GetYGivenX for the value (order 0), slope (1) or curvature (2). Console
 * text is captured where it is part of the expected behavior.
 */
#include "walk/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Given as an end slope, this huge value asks for a natural end, with zero curvature, instead of a
// clamped slope.
const float kNatural = 1e30f;

Spline Built(std::vector<float> x, std::vector<float> y, float yp1, float ypn)
{
    Spline s;
    s.SetBreakPoints(x.data(), y.data(), static_cast<int>(x.size()), yp1, ypn);
    // EXPECT and not ASSERT: the fatal form returns without a value, which does not compile in a
    // function that returns a Spline.
    EXPECT_TRUE(s.General());
    return s;
}

// The two-knot spline from (0,0) to (1,1) with flat ends is the smooth step
// 3x^2 - 2x^3; its derivatives follow from that polynomial.
TEST(Spline, TwoKnotsWithFlatEndsIsTheSmoothStep)
{
    Spline s = Built({0, 1}, {0, 1}, 0, 0);
    struct Case { float x; float value; float slope; float curvature; };
    // Row 0.25, for example: 0.1875 - 0.03125 = 0.15625, slope 6x - 6x^2 = 1.125, curvature 6 -
    // 12x = 3.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 6.0f},
        {0.25f, 0.15625f, 1.125f, 3.0f},
        {0.5f, 0.5f, 1.5f, 0.0f},
        {1.0f, 1.0f, 0.0f, -6.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(s.GetYGivenX(c.x, 0), c.value, 1e-6);
        EXPECT_NEAR(s.GetYGivenX(c.x, 1), c.slope, 1e-5);
        EXPECT_NEAR(s.GetYGivenX(c.x, 2), c.curvature, 1e-5);
    }
}

// A clamped spline with the true end slopes reproduces any cubic exactly,
// also on uneven knots and when extrapolating past both ends.
TEST(Spline, ClampedSplineReproducesACubicOnUnevenKnots)
{
    auto f = [](float x) { return x * x * x - 2 * x * x + x + 1; };
    auto df = [](float x) { return 3 * x * x - 4 * x + 1; };
    std::vector<float> xs = {0.0f, 0.5f, 1.5f, 2.0f, 3.0f};
    std::vector<float> ys;
    for (float x : xs)
        ys.push_back(f(x));
    Spline s = Built(xs, ys, df(0.0f), df(3.0f));
    for (float x : {-0.5f, 0.0f, 0.2f, 0.5f, 1.0f, 1.7f, 2.0f, 2.6f, 3.0f, 3.5f})
    {
        SCOPED_TRACE(x);
        // Each derivative is allowed ten times the error of the one before, because float rounding
        // is divided by the knot spacing once more.
        EXPECT_NEAR(s.GetYGivenX(x, 0), f(x), 2e-5);
        EXPECT_NEAR(s.GetYGivenX(x, 1), df(x), 2e-4);
        EXPECT_NEAR(s.GetYGivenX(x, 2), 6 * x - 4, 2e-3);
    }
}

TEST(Spline, ConstantKnotsGiveTheConstant)
{
    Spline s = Built({0.1f, 0.3f, 0.7f}, {0.23f, 0.23f, 0.23f}, 0, 0);
    for (float x : {0.1f, 0.15f, 0.3f, 0.45f, 0.69f, 0.7f})
        EXPECT_FLOAT_EQ(s.GetYGivenX(x, 0), 0.23f) << x;
}

TEST(Spline, NaturalSplineThroughALineIsTheLine)
{
    Spline s = Built({0, 1, 3}, {1, 3, 7}, kNatural, kNatural);
    for (float x : {0.0f, 0.4f, 1.0f, 2.2f, 3.0f})
    {
        EXPECT_NEAR(s.GetYGivenX(x, 0), 1 + 2 * x, 1e-5) << x;
        EXPECT_NEAR(s.GetYGivenX(x, 1), 2, 1e-5) << x;
    }
}

TEST(Spline, KnotsAreInterpolated)
{
    // The same knots as the swing foot's forward path in the trajectory tests, with uneven gaps
    // from 0.04 to 0.1.
    std::vector<float> xs = {0.2f, 0.24f, 0.3f, 0.4f, 0.44f};
    std::vector<float> ys = {0.1f, 0.1085f, 0.15f, 0.2915f, 0.3f};
    Spline s = Built(xs, ys, 0, 0);
    for (size_t i = 0; i < xs.size(); ++i)
        EXPECT_NEAR(s.GetYGivenX(xs[i], 0), ys[i], 1e-6) << i;
    EXPECT_NEAR(s.GetYGivenX(xs.front(), 1), 0, 1e-4);
    EXPECT_NEAR(s.GetYGivenX(xs.back(), 1), 0, 1e-4);
}

TEST(Spline, DerivativeOrderOutsideZeroToTwo)
{
    Spline s = Built({0, 1}, {0, 1}, 0, 0);

    // Order 3 gives zero quietly, a negative order gives zero with a message; separate captures
    // keep the two outcomes apart.
    testing::internal::CaptureStdout();
    EXPECT_EQ(s.GetYGivenX(0.5f, 3), 0.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    EXPECT_EQ(s.GetYGivenX(0.5f, -1), 0.0f);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "(Spline) GetYGivenX der error");
}

// Equal abscissae end in NaN (four knots) or in infinity (two knots with
// different values); both are refused.
TEST(Spline, EqualAbscissaeFail)
{
    const float x[] = {0.0f, 0.5f, 0.5f, 1.0f};
    const float y[] = {0.0f, 1.0f, 2.0f, 3.0f};
    Spline s;
    s.SetBreakPoints(x, y, 4, 0, 0);
    EXPECT_FALSE(s.General());

    const float x2[] = {1.0f, 1.0f};
    // With a count of 2 only the values 0 and 1 are used, both at x = 1. The query after this
    // refusal still runs and yields NaN, unlike the zero returned for too few knots.
    s.SetBreakPoints(x2, y, 2, 0, 0);
    EXPECT_FALSE(s.General());
    testing::internal::CaptureStdout();
    const float v = s.GetYGivenX(1.0f, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad x input to routine splint");
    EXPECT_TRUE(std::isnan(v));
}

TEST(Spline, NewBreakPointsReplaceTheOldOnes)
{
    Spline s = Built({0, 1, 2, 3}, {5, -5, 5, -5}, 0, 0);
    const float x[] = {0.0f, 1.0f};
    const float y[] = {2.0f, 4.0f};
    // The old knots reached x = 3, so a leftover one would bend the curve at 2.5. The new line is
    // 2 + 2x, giving 3 at 0.5 and 7 at 2.5.
    s.SetBreakPoints(x, y, 2, kNatural, kNatural);
    ASSERT_TRUE(s.General());
    EXPECT_EQ(s.GetN(), 2);
    EXPECT_NEAR(s.GetYGivenX(0.5f, 0), 3.0f, 1e-6);
    EXPECT_NEAR(s.GetYGivenX(2.5f, 0), 7.0f, 1e-5);  // straight-line extrapolation
}

TEST(Spline, TooFewKnotsAreRefusedNotRead)
{
    // Without two knots there is no interval to evaluate, so a query returns zero.
    Spline empty;
    EXPECT_FALSE(empty.General());
    EXPECT_EQ(empty.GetYGivenX(0.3f, 0), 0.0f);

    const float one = 1.0f;
    Spline single;
    single.SetBreakPoints(&one, &one, 1, 0, 0);
    EXPECT_FALSE(single.General());
    EXPECT_EQ(single.GetYGivenX(1.0f, 0), 0.0f);
}

}  // namespace
