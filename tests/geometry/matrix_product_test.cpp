// The 4x4 product against the plain triple loop, bit for bit: each element
// is a(r,0) b(0,c) + a(r,1) b(1,c) + a(r,2) b(2,c) + a(r,3) b(3,c), summed
// in that order, whatever the values (zeros of both signs, huge, tiny,
// infinite, not a number).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "geometry/matrix.h"

namespace {

using salt::Matrix;

Matrix PlainProduct(const Matrix& a, const Matrix& b) {
  Matrix p;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float s = a(r, 0) * b(0, c);
      s += a(r, 1) * b(1, c);
      s += a(r, 2) * b(2, c);
      s += a(r, 3) * b(3, c);
      p(r, c) = s;
    }
  }
  return p;
}

TEST(MatrixProduct, AgreesBitForBitWithThePlainSum) {
  const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e30f, -1e30f, 1e-30f, 3.4e38f,
                           std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::denorm_min()};
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> any(-3, 3);
  for (int round = 0; round < 3000; ++round) {
    Matrix a, b;
    for (int k = 0; k < 16; ++k) {
      a.m[k] = rng() % 8 == 0 ? special[rng() % 11] : any(rng);
      b.m[k] = rng() % 8 == 0 ? special[rng() % 11] : any(rng);
    }
    const Matrix got = a * b;
    const Matrix want = PlainProduct(a, b);
    for (int k = 0; k < 16; ++k) {
      const bool bothNaN = std::isnan(got.m[k]) && std::isnan(want.m[k]);
      ASSERT_TRUE(bothNaN || std::memcmp(&got.m[k], &want.m[k], sizeof(float)) == 0)
          << "round " << round << " element " << k << ": " << got.m[k] << " vs " << want.m[k];
    }
  }
}

}  // namespace
