#ifndef SALT_TVECTOR_H
#define SALT_TVECTOR_H

#include <cmath>

namespace salt {

// Fixed-size vector of N components stored contiguously in mData. The derived
// class is passed in so that arithmetic returns the concrete vector type.
// The object holds nothing but the components, so a vector can overlay a run
// of N values inside a larger array (see Matrix::Pos).
template <typename DATATYPE, int ELEMENTS, typename TYPE>
class TVector {
 public:
  TVector() {
    for (int i = 0; i < ELEMENTS; ++i) mData[i] = DATATYPE(0);
  }

  DATATYPE& operator[](int i) { return mData[i]; }
  const DATATYPE& operator[](int i) const { return mData[i]; }

  DATATYPE* GetData() { return mData; }
  const DATATYPE* GetData() const { return mData; }

  TYPE operator+(const TYPE& v) const {
    TYPE r;
    for (int i = 0; i < ELEMENTS; ++i) r.mData[i] = mData[i] + v.mData[i];
    return r;
  }
  TYPE operator-(const TYPE& v) const {
    TYPE r;
    for (int i = 0; i < ELEMENTS; ++i) r.mData[i] = mData[i] - v.mData[i];
    return r;
  }
  TYPE operator-() const {
    TYPE r;
    for (int i = 0; i < ELEMENTS; ++i) r.mData[i] = -mData[i];
    return r;
  }
  TYPE operator*(DATATYPE f) const {
    TYPE r;
    for (int i = 0; i < ELEMENTS; ++i) r.mData[i] = mData[i] * f;
    return r;
  }
  TYPE operator/(DATATYPE f) const {
    TYPE r;
    for (int i = 0; i < ELEMENTS; ++i) r.mData[i] = mData[i] / f;
    return r;
  }

  TYPE& operator+=(const TYPE& v) {
    for (int i = 0; i < ELEMENTS; ++i) mData[i] += v.mData[i];
    return Self();
  }
  TYPE& operator-=(const TYPE& v) {
    for (int i = 0; i < ELEMENTS; ++i) mData[i] -= v.mData[i];
    return Self();
  }
  TYPE& operator*=(DATATYPE f) {
    for (int i = 0; i < ELEMENTS; ++i) mData[i] *= f;
    return Self();
  }

  bool operator==(const TYPE& v) const {
    for (int i = 0; i < ELEMENTS; ++i)
      if (mData[i] != v.mData[i]) return false;
    return true;
  }
  bool operator!=(const TYPE& v) const { return !(*this == v); }

  DATATYPE Dot(const TYPE& v) const {
    DATATYPE s = DATATYPE(0);
    for (int i = 0; i < ELEMENTS; ++i) s += mData[i] * v.mData[i];
    return s;
  }

  DATATYPE SquareLength() const { return Dot(Self()); }
  DATATYPE Length() const { return std::sqrt(SquareLength()); }

 protected:
  TYPE& Self() { return static_cast<TYPE&>(*this); }
  const TYPE& Self() const { return static_cast<const TYPE&>(*this); }

  DATATYPE mData[ELEMENTS];
};

}  // namespace salt

#endif  // SALT_TVECTOR_H
