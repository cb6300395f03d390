/*
 * Checks the scalar helpers for angles, sign and swapping, then the arithmetic and products of the
 * small vector types. The angle helpers are templates in effect: int, float and double arguments
 * are computed in their own type, which decides rounding and truncation. Normalizing is tested on
 * ordinary angles first and then on values where repeated subtraction of a turn would never
 * finish.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "geometry/gmath.h"
#include "geometry/vector.h"

using namespace salt;

namespace {

TEST(SaltScalar, DegToRadKeepsTheArgumentType) {
  static_assert(std::is_same<decltype(gDegToRad(90)), int>::value, "int in, int out");
  // 90 degrees are about 1.57 rad, cut to 1 in an int; 45 degrees are about 0.79 and become 0.
  EXPECT_EQ(gDegToRad(90), 1);
  EXPECT_EQ(gDegToRad(-90), -1);  // truncated towards zero
  EXPECT_EQ(gDegToRad(45), 0);
  EXPECT_EQ(gDegToRad(90.0f), static_cast<float>(gPI / 2));
  EXPECT_DOUBLE_EQ(gDegToRad(180.0), gPI);
  EXPECT_DOUBLE_EQ(gRadToDeg(gPI), 180.0);
  EXPECT_FLOAT_EQ(gRadToDeg(gDegToRad(33.0f)), 33.0f);
}

TEST(SaltScalar, NormalizeFoldsIntoOneTurn) {
  struct Case {
    // Both ends of the range are kept as they are: 540 - 360 stays 180 and -540 + 360 stays -180.
    // One degree past an end wraps, so 181 gives -179.
    double in, deg;
  } degCases[] = {{540, 180}, {-540, -180}, {180, 180}, {-180, -180},
                  {181, -179}, {-181, 179}, {725, 5}, {0, 0}};
  for (const Case& c : degCases) {
    EXPECT_DOUBLE_EQ(gNormalizeDeg(c.in), c.deg) << c.in;
    EXPECT_FLOAT_EQ(gNormalizeDeg(static_cast<float>(c.in)), static_cast<float>(c.deg)) << c.in;
  }
  EXPECT_DOUBLE_EQ(gNormalizeRad(4.0), 4.0 - 2 * gPI);
  EXPECT_FLOAT_EQ(gNormalizeRad(4.0f), static_cast<float>(4.0 - 2 * gPI));
  EXPECT_DOUBLE_EQ(gNormalizeRad(-4.0), -4.0 + 2 * gPI);
  EXPECT_DOUBLE_EQ(gNormalizeRad(3.0), 3.0);
  EXPECT_DOUBLE_EQ(gNormalizeRad(-7 * gPI), -gPI);
}

TEST(SaltScalar, NormalizeEndsOnHugeAndNonFiniteAngles) {
  // A float so large that subtracting one turn leaves it unchanged.
  const float huge = 1e20f;
  const float deg = gNormalizeDeg(huge);
  // Just the range is checked, as neighbouring floats near 1e20 lie far more than one turn apart
  // and the exact remainder carries no meaning.
  EXPECT_LE(deg, 180.0f);
  EXPECT_GE(deg, -180.0f);
  const float rad = gNormalizeRad(-huge);
  EXPECT_LE(rad, static_cast<float>(gPI));
  EXPECT_GE(rad, -static_cast<float>(gPI));
  const double inf = std::numeric_limits<double>::infinity();
  // Infinity comes back unchanged, so callers cannot rely on the result being within half a turn.
  EXPECT_EQ(gNormalizeDeg(inf), inf);
  EXPECT_TRUE(std::isnan(gNormalizeRad(std::nan(""))));
}

TEST(SaltScalar, SignAndSwap) {
  EXPECT_EQ(gSign(0), 0);
  EXPECT_EQ(gSign(0.0f), 0);
  // Negative zero compares equal to zero and therefore has sign 0.
  EXPECT_EQ(gSign(-0.0), 0);
  EXPECT_EQ(gSign(1e-30f), 1);
  EXPECT_EQ(gSign(-3), -1);
  float a = 1, b = 2;
  gSwap(a, b);
  EXPECT_EQ(a, 2.0f);
  EXPECT_EQ(b, 1.0f);
}

TEST(SaltVector, ArithmeticAndLengths) {
  const Vector3f a(1, 2, 3), b(-4, 5, 0.5f);
  const Vector3f sum = a + b, diff = a - b, neg = -a, scaled = a * 2.0f, left = 2.0f * a;
  // Rows follow the order of the pointers in got; the last two agree because the scalar may stand
  // on either side.
  const float want[][3] = {{-3, 7, 3.5f}, {5, -3, 2.5f}, {-1, -2, -3}, {2, 4, 6}, {2, 4, 6}};
  const Vector3f* got[] = {&sum, &diff, &neg, &scaled, &left};
  for (int k = 0; k < 5; ++k)
    for (int i = 0; i < 3; ++i) EXPECT_EQ((*got[k])[i], want[k][i]) << k << "," << i;
  EXPECT_EQ(a.SquareLength(), 14.0f);
  EXPECT_FLOAT_EQ(Vector3f(2, 3, 6).Length(), 7.0f);
  EXPECT_FLOAT_EQ(Vector2f(3, 4).Length(), 5.0f);
}

TEST(SaltVector, CrossIsRightHandedAndOrthogonal) {
  const Vector3f x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  EXPECT_EQ(x.Cross(y), z);
  EXPECT_EQ(y.Cross(z), x);
  EXPECT_EQ(z.Cross(x), y);
  EXPECT_EQ(y.Cross(x), -z);
  const Vector3f a(1, 2, 3), b(-4, 5, 0.5f);
  const Vector3f c = a.Cross(b);
  // The components work out to (-14, -12.5, 13); with a = (1, 2, 3) the dot product is -14 - 25 +
  // 39 = 0.
  EXPECT_EQ(c, Vector3f(2 * 0.5f - 3 * 5, 3 * -4 - 1 * 0.5f, 1 * 5 - 2 * -4));
  EXPECT_NEAR(c.Dot(a), 0.0f, 1e-5f);
  EXPECT_NEAR(c.Dot(b), 0.0f, 1e-5f);
}

}  // namespace
