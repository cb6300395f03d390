#include "geometry/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

using salt::Matrix;
using salt::Vector3f;

namespace {

constexpr float kHalfPi = 1.5707963267948966f;

void ExpectNear(const Vector3f& got, const Vector3f& want, float tol) {
  EXPECT_NEAR(got.x(), want.x(), tol);
  EXPECT_NEAR(got.y(), want.y(), tol);
  EXPECT_NEAR(got.z(), want.z(), tol);
}

Matrix Translation(float x, float y, float z) {
  Matrix t;
  t.Identity();
  t.Pos() = Vector3f(x, y, z);
  return t;
}

// A rigid transform with a non-trivial rotation and translation.
Matrix SomeRigid() {
  Matrix t = Translation(0.3f, -1.2f, 2.5f);
  t.RotateZ(0.7f);
  t.RotateX(-0.4f);
  t.RotateY(1.1f);
  return t;
}

TEST(SaltMatrix, ElementsAreColumnMajorAndSetTakesRows) {
  Matrix a;
  a.Set(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  EXPECT_EQ(a.m[1], 4.0f);
  EXPECT_EQ(a.m[4], 1.0f);
  EXPECT_EQ(&a.El(0, 3), &a.m[12]);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(a.El(r, c), static_cast<float>(4 * r + c));
      EXPECT_EQ(a(r, c), a.m[r + 4 * c]);
    }
  }
  // Pos overlays elements 12..14: writing through it changes the matrix.
  a.Pos() = Vector3f(-1, -2, -3);
  EXPECT_EQ(a.m[12], -1.0f);
  EXPECT_EQ(a.m[13], -2.0f);
  EXPECT_EQ(a.m[14], -3.0f);
  EXPECT_EQ(a.m[15], 15.0f);
  a.Pos().y() = 7.0f;
  EXPECT_EQ(a.El(1, 3), 7.0f);
}

TEST(SaltMatrix, IdentityAndCopy) {
  Matrix a;
  a.Identity();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(a.m[i], Matrix::mIdentity[i]);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(a(r, c), r == c ? 1.0f : 0.0f);
  Matrix b = SomeRigid();
  Matrix copy = b;
  b.El(2, 1) = 99.0f;
  EXPECT_NE(copy.El(2, 1), 99.0f);
}

TEST(SaltMatrix, ProductSumsOverTheInnerIndex) {
  Matrix a, b;
  a.Set(1, 2, 0, 0, 0, 1, 0, 0, 3, 0, 1, 0, 0, 0, 0, 1);
  b.Set(1, 0, 0, 5, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  Matrix p = a * b;
  // Reference product written out by hand.
  const float want[4][4] = {{1, 4, 0, 5}, {0, 2, 0, 0}, {3, 0, 1, 15}, {0, 0, 0, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(p(r, c), want[r][c]) << r << "," << c;
  // Not commutative: b * a differs.
  EXPECT_NE((b * a)(0, 1), p(0, 1));
}

struct AxisCase {
  const char* name;
  void (Matrix::*rotate)(float);
  Vector3f in;
  Vector3f out;  // image of `in` after a quarter turn
};

TEST(SaltMatrix, QuarterTurnsAboutEachAxisAreRightHanded) {
  const AxisCase cases[] = {
      {"x", &Matrix::RotateX, Vector3f(0, 1, 0), Vector3f(0, 0, 1)},
      {"x", &Matrix::RotateX, Vector3f(0, 0, 1), Vector3f(0, -1, 0)},
      {"y", &Matrix::RotateY, Vector3f(0, 0, 1), Vector3f(1, 0, 0)},
      {"y", &Matrix::RotateY, Vector3f(1, 0, 0), Vector3f(0, 0, -1)},
      {"z", &Matrix::RotateZ, Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
      {"z", &Matrix::RotateZ, Vector3f(0, 1, 0), Vector3f(-1, 0, 0)},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix a;
    a.Identity();
    (a.*c.rotate)(kHalfPi);
    ExpectNear(a.Rotate(c.in), c.out, 1e-6f);
    // The axis itself stays put.
    ExpectNear(a.Rotate(c.in.Cross(c.out)), c.in.Cross(c.out), 1e-6f);
  }
}

TEST(SaltMatrix, RotationsMultiplyOnTheRightAndKeepTheTranslation) {
  // T * Rz(c) * Rx(b): the x turn is about the already turned x axis, which
  // after a quarter turn about z points along world y.
  Matrix a = Translation(1, 2, 3);
  a.RotateZ(kHalfPi);
  a.RotateX(kHalfPi);
  ExpectNear(a.Pos(), Vector3f(1, 2, 3), 0.0f);
  EXPECT_EQ(a.El(3, 3), 1.0f);
  // Local z -> Rx -> -y local -> Rz -> world +x.
  ExpectNear(a.Rotate(Vector3f(0, 0, 1)), Vector3f(1, 0, 0), 1e-6f);
  // Local x is the turned axis: it goes to world y.
  ExpectNear(a.Rotate(Vector3f(1, 0, 0)), Vector3f(0, 1, 0), 1e-6f);
  // The opposite order gives a different matrix.
  Matrix b = Translation(1, 2, 3);
  b.RotateX(kHalfPi);
  b.RotateZ(kHalfPi);
  ExpectNear(b.Rotate(Vector3f(0, 0, 1)), Vector3f(0, -1, 0), 1e-6f);
}

TEST(SaltMatrix, AffineProductAddsTheTranslationRotateDoesNot) {
  const Matrix t = Translation(1, 2, 3);
  ExpectNear(t * Vector3f(0, 0, 0), Vector3f(1, 2, 3), 0.0f);
  ExpectNear(t.Rotate(Vector3f(0, 0, 0)), Vector3f(0, 0, 0), 0.0f);
  Matrix r = Translation(1, 2, 3);
  r.RotateZ(kHalfPi);
  ExpectNear(r * Vector3f(1, 0, 0), Vector3f(1, 3, 3), 1e-6f);
  ExpectNear(r.Rotate(Vector3f(1, 0, 0)), Vector3f(0, 1, 0), 1e-6f);
}

TEST(SaltMatrix, RigidInverse) {
  // Pure translation: the inverse translates back.
  Matrix t = Translation(1, 2, 3);
  t.InvertRotationMatrix();
  ExpectNear(t.Pos(), Vector3f(-1, -2, -3), 0.0f);

  const Matrix a = SomeRigid();
  Matrix inv = a;
  inv.InvertRotationMatrix();
  // inv * a is the identity and undoes the point transform.
  const Matrix prod = inv * a;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(prod(r, c), r == c ? 1.0f : 0.0f, 1e-6f);
  const Vector3f p(0.5f, -0.25f, 2.0f);
  ExpectNear(inv * (a * p), p, 1e-5f);
  // Row 3 is left as it was.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(inv(3, c), a(3, c));

  // Twice gives back the start.
  Matrix twice = a;
  twice.InvertRotationMatrix();
  twice.InvertRotationMatrix();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(twice.m[i], a.m[i], 1e-6f) << i;
}

}  // namespace
