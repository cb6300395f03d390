#include "geometry/geo.h"

#include <cmath>

using salt::Matrix;
using salt::Vector3f;

bool IsRi(const Matrix& R) {
  const float tol = 0.001f;
  // Diagonal differences in double, off-diagonal magnitudes in float.
  if (std::fabs(static_cast<double>(R(0, 0)) - 1.0) > tol) return false;
  if (std::fabs(R(0, 1)) > tol) return false;
  if (std::fabs(R(0, 2)) > tol) return false;
  if (std::fabs(R(1, 0)) > tol) return false;
  if (std::fabs(static_cast<double>(R(1, 1)) - 1.0) > tol) return false;
  if (std::fabs(R(1, 2)) > tol) return false;
  if (std::fabs(R(2, 0)) > tol) return false;
  if (std::fabs(R(2, 1)) > tol) return false;
  if (std::fabs(static_cast<double>(R(2, 2)) - 1.0) > tol) return false;
  return true;
}

Vector3f RotToOmega(const Matrix& R) {
  Vector3f w(0, 0, 0);
  const float ca = (R(0, 0) + R(1, 1) + R(2, 2) - 1.0f) / 2.0f;
  if (IsRi(R)) return w;
  if (std::fabs(ca) > 1.0f) return w;
  const float theta = std::acos(ca);
  const float gain = theta * 0.5f / std::sin(theta);
  w = Vector3f(R(2, 1) - R(1, 2), R(0, 2) - R(2, 0), R(1, 0) - R(0, 1)) * gain;
  return w;
}

Matrix Rodrigues(const Vector3f& axis, float theta) {
  const float a = std::sin(theta);
  const float b = 1.0f - std::cos(theta);
  const float x = axis.x(), y = axis.y(), z = axis.z();
  // Cross-product matrix of the axis and its square.
  const float K[3][3] = {{0, -z, y}, {z, 0, -x}, {-y, x, 0}};
  // The loops are unrolled so that every index is a constant (the forward
  // kinematics calls this for each link of a leg, many times per cycle).
  float K2[3][3];
#pragma GCC unroll 3
  for (int r = 0; r < 3; ++r)
#pragma GCC unroll 3
    for (int c = 0; c < 3; ++c)
      K2[r][c] = K[r][0] * K[0][c] + K[r][1] * K[1][c] + K[r][2] * K[2][c];

  Matrix R;  // all zero: row 3 and column 3 stay 0
#pragma GCC unroll 3
  for (int r = 0; r < 3; ++r)
#pragma GCC unroll 3
    for (int c = 0; c < 3; ++c) R(r, c) = (r == c ? 1.0f : 0.0f) + a * K[r][c] + b * K2[r][c];
  return R;
}
