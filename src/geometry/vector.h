#ifndef SALT_VECTOR_H
#define SALT_VECTOR_H

#include "geometry/tvector.h"

namespace salt {

// Single-precision planar vector (x, y).
class Vector2f : public TVector<float, 2, Vector2f> {
 public:
  Vector2f() = default;
  Vector2f(float x, float y) {
    mData[0] = x;
    mData[1] = y;
  }

  float& x() { return mData[0]; }
  float& y() { return mData[1]; }
  const float& x() const { return mData[0]; }
  const float& y() const { return mData[1]; }
};

// Single-precision 3-D vector (x, y, z) of the walking engine.
class Vector3f : public TVector<float, 3, Vector3f> {
 public:
  Vector3f() = default;
  Vector3f(float x, float y, float z) {
    mData[0] = x;
    mData[1] = y;
    mData[2] = z;
  }

  float& x() { return mData[0]; }
  float& y() { return mData[1]; }
  float& z() { return mData[2]; }
  const float& x() const { return mData[0]; }
  const float& y() const { return mData[1]; }
  const float& z() const { return mData[2]; }

  Vector3f Cross(const Vector3f& v) const {
    return Vector3f(mData[1] * v.mData[2] - mData[2] * v.mData[1],
                    mData[2] * v.mData[0] - mData[0] * v.mData[2],
                    mData[0] * v.mData[1] - mData[1] * v.mData[0]);
  }
};

inline Vector2f operator*(float f, const Vector2f& v) { return v * f; }
inline Vector3f operator*(float f, const Vector3f& v) { return v * f; }

// Matrix::Pos overlays a Vector3f on three floats of the matrix array.
static_assert(sizeof(Vector3f) == 3 * sizeof(float), "Vector3f must hold only its components");
static_assert(alignof(Vector3f) == alignof(float), "Vector3f must align like float");

}  // namespace salt

#endif  // SALT_VECTOR_H
