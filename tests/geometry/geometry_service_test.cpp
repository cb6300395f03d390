/*
 * Checks line construction, line intersection, foot points and the box test of the shared geometry
 * object. Lines carry two points and a direction, built either by MakeLineWithTwoVec or by the
 * local DirLine. Intersection and box test work in the xy plane, whereas the foot point on a line
 * is also checked in three dimensions. Special outcomes are reported through the z component of
 * the returned vector, so the expected z values matter as much as x and y.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/geometry.h"

namespace {

void ExpectNear(const Vector& v, double x, double y, double z, double eps = 1e-9) {
  EXPECT_NEAR(v.Vx, x, eps);
  EXPECT_NEAR(v.Vy, y, eps);
  EXPECT_NEAR(v.Vz, z, eps);
}

// Fills the three fields consistently, with the direction kept at its given length and the second
// point one direction vector further on.
Line DirLine(Vector point, Vector dir) {
  Line l;
  l.vPoint = point;
  l.vVector = dir;
  l.vPoint2 = point + dir;
  return l;
}

TEST(GeometryTest, MakeLineWithTwoVecKeepsBothPoints) {
  const Line l = geometry.MakeLineWithTwoVec(Vector(1, -1, 2), Vector(-3, 5, 0));
  ExpectNear(l.vPoint, 1, -1, 2);
  ExpectNear(l.vPoint2, -3, 5, 0);
  // Second point minus first, not normalized: -3 - 1 = -4, 5 - (-1) = 6, 0 - 2 = -2.
  ExpectNear(l.vVector, -4, 6, -2);
}

TEST(GeometryTest, IntersectionPoint) {
  struct Case {
    Line l1, l2;
    Vector expected;
  };
  // A real intersection has z = 0, so (0, 0, 1) marks parallel lines, coinciding ones included. In
  // the last case the first line climbs 3 over 10.5 in x; at x = -4 it has covered 6.5 of that,
  // hence y = 3 * 6.5 / 10.5.
  const Case cases[] = {
      {DirLine({0, 0, 0}, {1, 0, 0}), DirLine({1, 1, 0}, {0, 1, 0}), {1, 0, 0}},
      // Parallel, whatever the points.
      {DirLine({0, 0, 0}, {1, 1, 0}), DirLine({5, -3, 0}, {2, 2, 0}), {0, 0, 1}},
      {DirLine({0, 0, 0}, {1, 1, 0}), DirLine({0, 0, 0}, {-3, -3, 0}), {0, 0, 1}},
      // Heights of points and directions are ignored.
      {DirLine({0, 2, 9}, {1, -1, 4}), DirLine({0, 0, -3}, {1, 1, 7}), {1, 1, 0}},
      {geometry.MakeLineWithTwoVec({-10.5, 0, 0}, {0, 3, 0}),
       geometry.MakeLineWithTwoVec({-4, -5, 0}, {-4, 5, 0}),
       {-4, 3 * 6.5 / 10.5, 0}},
  };
  for (const Case& c : cases) {
    ExpectNear(geometry.GetIntersectionPoint(c.l1, c.l2), c.expected.Vx, c.expected.Vy,
               c.expected.Vz);
    // The intersection does not depend on the order of the lines.
    ExpectNear(geometry.GetIntersectionPoint(c.l2, c.l1), c.expected.Vx, c.expected.Vy,
               c.expected.Vz);
  }
}

TEST(GeometryTest, FootPoints) {
  struct Case {
    Vector point;
    Line line;
    Vector onLine, onSegment;
  };
  const Line x02 = geometry.MakeLineWithTwoVec({0, 0, 0}, {2, 0, 0});
  const Line diag = geometry.MakeLineWithTwoVec({0, 0, 0}, {2, 2, 0});
  // Beyond the ends of the segment the foot point keeps its x and y but gets z = -1. For (3, 1)
  // the foot (3, 0) lies past the end at x = 2, so the segment version returns (3, 0, -1).
  const Case cases[] = {
      {{1, 1, 0}, x02, {1, 0, 0}, {1, 0, 0}},
      {{3, 1, 0}, x02, {3, 0, 0}, {3, 0, -1}},
      {{-1, 4, 0}, x02, {-1, 0, 0}, {-1, 0, -1}},
      {{0, 2, 0}, diag, {1, 1, 0}, {1, 1, 0}},
      {{2, 0, 0}, x02, {2, 0, 0}, {2, 0, 0}},  // the end point itself is on the segment
      // A line without direction: the foot point is its point.
      {{3, 4, 0}, geometry.MakeLineWithTwoVec({1, 1, 0}, {1, 1, 0}), {1, 1, 0}, {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.point << " on " << c.line.vPoint << c.line.vPoint2);
    ExpectNear(geometry.GetFootPointToLine(c.point, c.line), c.onLine.Vx, c.onLine.Vy, c.onLine.Vz);
    ExpectNear(geometry.GetFootPointToSegment(c.point, c.line), c.onSegment.Vx, c.onSegment.Vy,
               c.onSegment.Vz);
  }
}

TEST(GeometryTest, FootPointIsOrthogonalInThreeDimensions) {
  const Line l = geometry.MakeLineWithTwoVec({1, 2, 3}, {4, -2, 8});
  const Vector p(-2, 5, 1);
  const Vector f = geometry.GetFootPointToLine(p, l);
  EXPECT_NEAR(Vector::DotMultiply(p - f, l.vVector), 0, 1e-9);
  // f lies on the line: f - vPoint is parallel to the direction.
  const Vector d = f - l.vPoint;
  // The dot product reaches the product of the lengths just when the vectors are parallel. The
  // absolute value is needed because the foot lies behind vPoint here: (p - vPoint) dot direction
  // is -9 - 12 - 10 = -31.
  EXPECT_NEAR(std::fabs(Vector::DotMultiply(d, l.vVector)), d.GetMod() * l.vVector.GetMod(), 1e-9);
}

TEST(GeometryTest, IsInBetween) {
  struct Case {
    Vector pos, c1, c2;
    bool inside;
  };
  // The two corners may come in either order and the border counts as inside. A box shrunk to one
  // point still contains that point, but not one 0.001 away.
  const Case cases[] = {
      {{1, 1, 0}, {0, 0, 0}, {2, 2, 0}, true},
      {{1, 1, 0}, {2, 2, 0}, {0, 0, 0}, true},
      {{2, 0, 0}, {0, 0, 0}, {2, 2, 0}, true},  // a corner
      {{0, 0, 0}, {0, 0, 0}, {2, 2, 0}, true},
      {{1, 3, 0}, {0, 0, 0}, {2, 2, 0}, false},
      {{-1, 1, 0}, {0, 0, 0}, {2, 2, 0}, false},
      {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, true},  // degenerate box, the very point
      {{1, 1.001, 0}, {1, 1, 0}, {1, 1, 0}, false},
      {{1, 1, 50}, {0, 0, -3}, {2, 2, 3}, true},  // heights play no part
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pos << " in " << c.c1 << c.c2);
    EXPECT_EQ(geometry.IsInBetween(c.pos, c.c1, c.c2), c.inside);
  }
}

}  // namespace
