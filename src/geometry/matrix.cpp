#include "geometry/matrix.h"

#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace salt {

const float Matrix::mIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Matrix::Matrix() {
  for (float& e : m) e = 0.0f;
}

void Matrix::Identity() {
  for (int i = 0; i < 16; ++i) m[i] = mIdentity[i];
}

void Matrix::Set(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                 float m13, float m20, float m21, float m22, float m23, float m30, float m31,
                 float m32, float m33) {
  const float rows[16] = {m00, m01, m02, m03, m10, m11, m12, m13,
                          m20, m21, m22, m23, m30, m31, m32, m33};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) El(r, c) = rows[4 * r + c];
}

Matrix Matrix::operator*(const Matrix& b) const {
  Matrix p;
#if defined(__SSE__)
  // A column of the product is the columns of this weighted by a column of
  // b; the four rows are summed side by side, each in the order k = 0..3.
  const __m128 a0 = _mm_loadu_ps(m);
  const __m128 a1 = _mm_loadu_ps(m + 4);
  const __m128 a2 = _mm_loadu_ps(m + 8);
  const __m128 a3 = _mm_loadu_ps(m + 12);
  for (int c = 0; c < 4; ++c) {
    const float* bc = b.m + 4 * c;
    __m128 s = _mm_mul_ps(a0, _mm_set1_ps(bc[0]));
    s = _mm_add_ps(s, _mm_mul_ps(a1, _mm_set1_ps(bc[1])));
    s = _mm_add_ps(s, _mm_mul_ps(a2, _mm_set1_ps(bc[2])));
    s = _mm_add_ps(s, _mm_mul_ps(a3, _mm_set1_ps(bc[3])));
    _mm_storeu_ps(p.m + 4 * c, s);
  }
#else
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float s = El(r, 0) * b.El(0, c);
      for (int k = 1; k < 4; ++k) s += El(r, k) * b.El(k, c);
      p.El(r, c) = s;
    }
  }
#endif
  return p;
}

Vector3f Matrix::operator*(const Vector3f& v) const {
  return Vector3f(El(0, 0) * v[0] + El(0, 1) * v[1] + El(0, 2) * v[2] + El(0, 3),
                  El(1, 0) * v[0] + El(1, 1) * v[1] + El(1, 2) * v[2] + El(1, 3),
                  El(2, 0) * v[0] + El(2, 1) * v[1] + El(2, 2) * v[2] + El(2, 3));
}

Vector3f Matrix::Rotate(const Vector3f& v) const {
  return Vector3f(El(0, 0) * v[0] + El(0, 1) * v[1] + El(0, 2) * v[2],
                  El(1, 0) * v[0] + El(1, 1) * v[1] + El(1, 2) * v[2],
                  El(2, 0) * v[0] + El(2, 1) * v[1] + El(2, 2) * v[2]);
}

void Matrix::InvertRotationMatrix() {
  // Transpose the rotation block.
  for (int r = 1; r < 3; ++r) {
    for (int c = 0; c < r; ++c) {
      const float t = El(r, c);
      El(r, c) = El(c, r);
      El(c, r) = t;
    }
  }
  // New translation from the transposed block and the old translation.
  const Vector3f t = Pos();
  Pos() = -Rotate(t);
}

namespace {
// Replaces columns i and j of the matrix (all four rows) by
// col_i * c + col_j * s and col_j * c - col_i * s, which is the right
// product with a rotation in the (i, j) plane.
void TurnColumns(Matrix& a, int i, int j, float c, float s) {
  for (int r = 0; r < 4; ++r) {
    const float ci = a.El(r, i);
    const float cj = a.El(r, j);
    a.El(r, i) = ci * c + cj * s;
    a.El(r, j) = cj * c - ci * s;
  }
}
}  // namespace

void Matrix::RotateX(float a) {
  // Rx: column 1 = (0, c, s), column 2 = (0, -s, c).
  TurnColumns(*this, 1, 2, std::cos(a), std::sin(a));
}

void Matrix::RotateY(float a) {
  // Ry: column 0 = (c, 0, -s), column 2 = (s, 0, c).
  TurnColumns(*this, 2, 0, std::cos(a), std::sin(a));
}

void Matrix::RotateZ(float a) {
  // Rz: column 0 = (c, s, 0), column 1 = (-s, c, 0).
  TurnColumns(*this, 0, 1, std::cos(a), std::sin(a));
}

}  // namespace salt
