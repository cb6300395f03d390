#ifndef SALT_GMATH_H
#define SALT_GMATH_H

#include <cmath>

namespace salt {

constexpr double gPI = 3.141592653589793;
constexpr double gTwoPI = 2.0 * gPI;
constexpr double gHalfPI = 0.5 * gPI;

// Conversions keep the argument's type: an integer argument gives the product
// truncated towards zero.
template <typename T>
inline T gDegToRad(T deg) {
  return static_cast<T>(deg * 0.017453292519943295);
}

template <typename T>
inline T gRadToDeg(T rad) {
  return static_cast<T>(rad * 57.29577951308232);
}

namespace detail {
// Brings a into [-half, half] by whole periods. Values far outside the range
// are first reduced with fmod: subtracting one period from a huge float does
// not change it, so the plain loop would never end. Infinities and NaN come
// back unchanged.
template <typename T>
inline T NormalizePeriodic(T a, double half) {
  if (!std::isfinite(static_cast<double>(a))) return a;
  const double period = 2.0 * half;
  if (std::fabs(static_cast<double>(a)) > 1024.0 * period) {
    a = static_cast<T>(std::fmod(static_cast<double>(a), period));
  }
  while (static_cast<double>(a) > half) a = static_cast<T>(a - period);
  while (static_cast<double>(a) < -half) a = static_cast<T>(a + period);
  return a;
}
}  // namespace detail

// Angle in degrees folded into [-180, 180].
template <typename T>
inline T gNormalizeDeg(T deg) {
  return detail::NormalizePeriodic(deg, 180.0);
}

// Angle in radians folded into [-pi, pi].
template <typename T>
inline T gNormalizeRad(T rad) {
  return detail::NormalizePeriodic(rad, gPI);
}

// 1 for positive, -1 for negative, 0 otherwise (also for NaN).
template <typename T>
inline int gSign(T a) {
  if (a > T(0)) return 1;
  if (a < T(0)) return -1;
  return 0;
}

template <typename T>
inline T gAbs(T a) {
  return std::abs(a);
}

template <typename T>
inline T gSqrt(T a) {
  return std::sqrt(a);
}

template <typename T>
inline T gSin(T a) {
  return std::sin(a);
}

template <typename T>
inline T gCos(T a) {
  return std::cos(a);
}

template <typename T>
inline T gArcSin(T a) {
  return std::asin(a);
}

template <typename T>
inline T gArcCos(T a) {
  return std::acos(a);
}

template <typename T>
inline T gArcTan2(T y, T x) {
  return std::atan2(y, x);
}

inline void gSwap(float& a, float& b) {
  const float t = a;
  a = b;
  b = t;
}

}  // namespace salt

#endif  // SALT_GMATH_H
