#ifndef SALT_MATRIX_H
#define SALT_MATRIX_H

#include "geometry/vector.h"

namespace salt {

// 4x4 single-precision homogeneous transform, column-major: element (r, c)
// is m[r + 4 * c]. The upper-left 3x3 block is the rotation, elements 12 to
// 14 the translation. Rotations multiply on the right, so a later call turns
// about the already turned axes.
class Matrix {
 public:
  // All sixteen elements start at 0; set the matrix with Identity() or Set().
  Matrix();

  float& El(int r, int c) { return m[r + 4 * c]; }
  const float& El(int r, int c) const { return m[r + 4 * c]; }
  float& operator()(int r, int c) { return m[r + 4 * c]; }
  const float& operator()(int r, int c) const { return m[r + 4 * c]; }

  void Identity();

  // Arguments row by row: m00 m01 m02 m03, m10 ..., m33.
  void Set(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13,
           float m20, float m21, float m22, float m23, float m30, float m31, float m32, float m33);

  // Matrix product this * b.
  Matrix operator*(const Matrix& b) const;
  // Affine transform of a point: R * v + t.
  Vector3f operator*(const Vector3f& v) const;
  // Rotation only: R * v.
  Vector3f Rotate(const Vector3f& v) const;

  // The translation, overlaying elements 12 to 14; writing through it moves
  // the frame.
  Vector3f& Pos() { return *reinterpret_cast<Vector3f*>(&m[12]); }
  const Vector3f& Pos() const { return *reinterpret_cast<const Vector3f*>(&m[12]); }

  // Inverts a rigid transform in place: R becomes R^T, t becomes -R^T t.
  // Row 3 is left alone.
  void InvertRotationMatrix();

  // this = this * Rx(a), this * Ry(a), this * Rz(a); a in radians.
  void RotateX(float a);
  void RotateY(float a);
  void RotateZ(float a);

  static const float mIdentity[16];

  float m[16];
};

}  // namespace salt

#endif  // SALT_MATRIX_H
