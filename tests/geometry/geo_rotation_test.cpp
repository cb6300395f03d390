/*
 * Checks the conversions between axis-angle form and rotation matrices. Rodrigues turns a unit
 * axis and an angle into a matrix, RotToOmega takes a matrix back to the axis scaled by the angle,
 * and IsRi decides whether the 3x3 block counts as identity. The matrix is checked first on its
 * own and against RotateX, RotateY and RotateZ; after that the round trip uses Rodrigues to make
 * input for RotToOmega.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/geo.h"

using salt::Matrix;
using salt::Vector3f;

namespace {

Matrix Identity() {
  Matrix m;
  m.Identity();
  return m;
}

// The input must not be the zero vector, because the scale factor is one over its length.
Vector3f Unit(float x, float y, float z) {
  const Vector3f v(x, y, z);
  return v * (1.0f / v.Length());
}

TEST(IsRi, ToleranceOnBothSides) {
  struct Case {
    const char* name;
    int r, c;
    float value;
    bool identity;
  };
  const float tol = 0.001f;
  // Diagonal elements are compared with 1 and the others with 0. An off-diagonal element of
  // exactly 0.001 still passes, so that bound is inclusive, while 0.002 on either side fails. The
  // last row guards against a loop that stops before element (2, 2).
  const Case cases[] = {
      {"exact", 0, 0, 1.0f, true},
      {"diagonal off by half", 1, 1, 1.0f + 0.5f * tol, true},
      {"diagonal off by twice", 2, 2, 1.0f - 2 * tol, false},
      {"off-diagonal nine tenths", 2, 0, 0.9f * tol, true},
      {"off-diagonal exactly tol", 1, 2, tol, true},
      {"off-diagonal exactly -tol", 0, 1, -tol, true},
      {"off-diagonal twice", 0, 2, 2 * tol, false},
      {"off-diagonal twice below", 2, 1, -2 * tol, false},
      {"last element checked", 2, 2, 1.1f, false},
  };
  for (const Case& c : cases) {
    Matrix m = Identity();
    m(c.r, c.c) = c.value;
    EXPECT_EQ(IsRi(m), c.identity) << c.name;
  }
  // All elements slightly off at once, within tolerance.
  Matrix m;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m(r, c) = r == c ? 1.0f - 0.5f * tol : 0.9f * tol;
  EXPECT_TRUE(IsRi(m));
  // Translation and row 3 are not looked at.
  m.Pos() = Vector3f(5, 6, 7);
  m(3, 0) = 9.0f;
  EXPECT_TRUE(IsRi(m));
}

TEST(Rodrigues, IsARotationWithoutTranslation) {
  const Matrix r = Rodrigues(Unit(1, -2, 0.5f), 0.8f);
  // Orthonormal block with determinant +1.
  for (int i = 0; i < 3; ++i) {
    // Dot product of columns i and j: 1 for a column with itself, 0 for two different ones.
    for (int j = 0; j < 3; ++j) {
      float dot = 0;
      for (int k = 0; k < 3; ++k) dot += r(k, i) * r(k, j);
      EXPECT_NEAR(dot, i == j ? 1.0f : 0.0f, 1e-6f);
    }
  }
  const Vector3f c0(r(0, 0), r(1, 0), r(2, 0)), c1(r(0, 1), r(1, 1), r(2, 1));
  const Vector3f c2(r(0, 2), r(1, 2), r(2, 2));
  // The triple product of the columns is the determinant; -1 would mean a reflection, which the
  // dot products above cannot tell from a rotation.
  EXPECT_NEAR(c0.Cross(c1).Dot(c2), 1.0f, 1e-6f);
  // Row 3 and column 3 are all zero, the corner too.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(r(3, k), 0.0f);
    EXPECT_EQ(r(k, 3), 0.0f);
  }
  // The axis is fixed; a vector across it turns by the angle.
  const Vector3f axis = Unit(1, -2, 0.5f);
  const Vector3f turned = r.Rotate(axis);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(turned[i], axis[i], 1e-6f);
}

TEST(Rodrigues, MatchesTheAxisRotationsOfTheMatrix) {
  struct Case {
    Vector3f axis;
    void (Matrix::*rotate)(float);
  };
  const Case cases[] = {{Vector3f(1, 0, 0), &Matrix::RotateX},
                        {Vector3f(0, 1, 0), &Matrix::RotateY},
                        {Vector3f(0, 0, 1), &Matrix::RotateZ}};
  for (const Case& c : cases) {
    for (float angle : {-2.5f, -0.3f, 0.0f, 1.0f, 3.0f}) {
      // The member rotations multiply onto what the matrix already holds, so it has to start as
      // identity to end up as the bare rotation.
      Matrix want = Identity();
      (want.*c.rotate)(angle);
      const Matrix got = Rodrigues(c.axis, angle);
      for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got(r, k), want(r, k), 1e-6f) << angle;
    }
  }
}

TEST(RotToOmega, RecoversAxisTimesAngle) {
  EXPECT_EQ(RotToOmega(Identity()), Vector3f(0, 0, 0));
  struct Case {
    Vector3f axis;
    float angle;
  };
  // The angles stay below pi in size, since beyond that the same rotation has a shorter
  // description and the product could not be recovered. A negative angle comes back as a flipped
  // vector: -1.2 about x gives (-1.2, 0, 0).
  const Case cases[] = {{Vector3f(0, 0, 1), 0.5f},       {Vector3f(1, 0, 0), -1.2f},
                        {Unit(1, 1, 1), 2.0f},           {Unit(-0.7071f, 0, 0.7071f), 0.3f},
                        {Unit(0.2f, -1, 0.4f), 0.05f},   {Unit(3, 1, -2), 2.9f}};
  for (const Case& c : cases) {
    const Vector3f w = RotToOmega(Rodrigues(c.axis, c.angle));
    const Vector3f want = c.axis * c.angle;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(w[i], want[i], 2e-4f) << c.angle << " " << i;
  }
  // A rotation so small that the block passes as identity gives no rotation.
  EXPECT_EQ(RotToOmega(Rodrigues(Vector3f(0, 0, 1), 0.0005f)), Vector3f(0, 0, 0));
  // A block whose trace is out of range for a rotation gives no rotation.
  Matrix scaled;
  // The trace becomes 6, while a rotation has 1 + 2 cos(angle), which lies between -1 and 3.
  for (int i = 0; i < 3; ++i) scaled(i, i) = 2.0f;
  scaled(0, 1) = 0.5f;
  EXPECT_EQ(RotToOmega(scaled), Vector3f(0, 0, 0));
}

TEST(RotToOmega, ReadsOnlyTheRotationBlock) {
  Matrix r = Rodrigues(Vector3f(0, 1, 0), 0.7f);
  r.Pos() = Vector3f(1, 2, 3);
  // Rodrigues leaves the corner at 0; setting it to 1 and adding a position makes an ordinary
  // rigid transform, which must still give 0.7 about y.
  r(3, 3) = 1.0f;
  const Vector3f w = RotToOmega(r);
  EXPECT_NEAR(w.x(), 0.0f, 1e-6f);
  EXPECT_NEAR(w.y(), 0.7f, 1e-5f);
  EXPECT_NEAR(w.z(), 0.0f, 1e-6f);
}

}  // namespace
