/*
 * Checks the geometry types against hand-computed values: angles, lengths and arithmetic of
 * vectors, vectors built from a distance and two angles, and the text they stream as. Polar and
 * line objects are checked for what they hold after construction and assignment. Angles are in
 * degrees, and results that pass through rounding are compared with a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "geometry/geometry.h"

namespace {

void ExpectNear(const Vector& v, double x, double y, double z, double eps = 1e-9) {
  EXPECT_NEAR(v.Vx, x, eps);
  EXPECT_NEAR(v.Vy, y, eps);
  EXPECT_NEAR(v.Vz, z, eps);
}

TEST(VectorTest, XYAngleCoversEveryQuadrantAndAxis) {
  struct Case {
    Vector v;
    double angle;
  };
  // The range is half open: straight back along x gives -180, not 180. A vector without a
  // horizontal part gives 0 whatever its height. The -1e-9 cases sit about 6e-8 degrees past the y
  // axis, well within the 1e-6 tolerance.
  const Case cases[] = {
      {{0, 0, 0}, 0},     {{0, 0, 7}, 0},    {{0, -2, 0}, -90},   {{0, 3, 0}, 90},
      {{-1, 0, 0}, -180}, {{-1, 1, 0}, 135}, {{-1, -1, 0}, -135}, {{1, 1, 0}, 45},
      {{1, -1, 5}, -45},  {{2, 0, 0}, 0},    {{-1e-9, 1, 0}, 90}, {{-1e-9, -1, 0}, -90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v);
    EXPECT_NEAR(c.v.GetXYAngle(), c.angle, 1e-6);
    EXPECT_LT(c.v.GetXYAngle(), 180.0);
    EXPECT_GE(c.v.GetXYAngle(), -180.0);
  }
}

TEST(VectorTest, SetModScalesOverAllComponents) {
  struct Case {
    Vector v;
    double mod;
    Vector expected;
  };
  // Every component gets the same factor: (3, 4, 0) has length 5, so a length of 2 scales by 0.4
  // to (1.2, 1.6, 0). A negative length reverses the vector.
  const Case cases[] = {
      {{3, 4, 0}, 2, {1.2, 1.6, 0}},
      {{0, 0, 5}, 2, {0, 0, 2}},
      {{3, 4, 12}, 0, {0, 0, 0}},
      {{1, 2, 3}, 0, {0, 0, 0}},
      {{3, 4, 0}, -5, {-3, -4, 0}},
      // The zero vector has no direction: it stays zero instead of becoming NaN.
      {{0, 0, 0}, 3, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v << " to " << c.mod);
    Vector v = c.v;
    v.SetMod(c.mod);
    ExpectNear(v, c.expected.Vx, c.expected.Vy, c.expected.Vz);
  }
}

TEST(VectorTest, ModAndDotProductUseTheHeight) {
  // 9 + 16 + 144 = 169 gives 13; leaving out the height would give 5.
  EXPECT_DOUBLE_EQ(Vector(3, 4, 12).GetMod(), 13);
  EXPECT_DOUBLE_EQ(Vector::DotMultiply(Vector(1, 2, 3), Vector(4, -5, 6)), 4 - 10 + 18);
}

TEST(VectorTest, ArithmeticAndTwoPointVector) {
  const Vector a(1, 2, 3), b(4, 6, 8);
  ExpectNear(a + b, 5, 8, 11);
  ExpectNear(a - b, -3, -4, -5);
  ExpectNear(b / 2, 2, 3, 4);
  ExpectNear(Vector::TwoPointMakeVector(a, b), 3, 4, 5);
  Vector c;
  ExpectNear(c, 0, 0, 0);
  c = b;
  c.SetVz(0);
  ExpectNear(c, 4, 6, 0);
}

TEST(VectorTest, DistAndDirectionInvertsAngleAndElevation) {
  ExpectNear(Vector::DistAndDirectionMakeVector(2, 90, 0), 0, 2, 0);
  ExpectNear(Vector::DistAndDirectionMakeVector(2, 0, 90), 0, 0, 2);
  ExpectNear(Vector::DistAndDirectionMakeVector(2, -180, 0), -2, 0, 0);
  // Elevations stay clear of 90 degrees, where the horizontal part vanishes and the angle could
  // not be recovered.
  for (double angle : {-135.0, -30.0, 0.0, 60.0, 170.0}) {
    for (double elev : {-40.0, 0.0, 25.0}) {
      const Vector v = Vector::DistAndDirectionMakeVector(3.5, angle, elev);
      EXPECT_NEAR(v.GetMod(), 3.5, 1e-9);
      EXPECT_NEAR(v.GetXYAngle(), angle, 1e-9);
      EXPECT_NEAR(v.Vz, 3.5 * std::sin(elev * 3.141592653589793 / 180), 1e-9);
    }
  }
}

TEST(VectorTest, StreamsAsParenthesisedTriple) {
  std::ostringstream os;
  os << Vector(1.5, -2, 0.25);
  EXPECT_EQ(os.str(), "(1.5 -2 0.25)");
}

TEST(PolarTest, KeepsAnglesAsReceived) {
  // 200 lies outside the range GetXYAngle returns and must not be wrapped to -160.
  const Polar p(5, 200, -10);
  EXPECT_EQ(p.GetPx(), 5);
  EXPECT_EQ(p.GetPy(), 200);
  EXPECT_EQ(p.GetPz(), -10);
  Polar q;
  EXPECT_EQ(q.GetPx() + q.GetPy() + q.GetPz(), 0);
  q = p;
  EXPECT_EQ(q.GetPy(), 200);
}

TEST(LineTest, AssignmentKeepsTheEndPoint) {
  Line a = geometry.MakeLineWithTwoVec(Vector(1, 2, 0), Vector(4, 6, 1));
  Line b;
  b = a;
  ExpectNear(b.GetvPoint(), 1, 2, 0);
  ExpectNear(b.GetvPoint2(), 4, 6, 1);
  // The direction is end minus start: (4 - 1, 6 - 2, 1 - 0).
  ExpectNear(b.vVector, 3, 4, 1);
}

}  // namespace
