// The least-squares solver against its first, plain version: the same
// solution bit for bit (and the same success) for the 6 x 6 systems of the
// leg kinematics and for other shapes, well and badly conditioned, singular,
// with infinities and NaN.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "geometry/geo.h"
#include "svd_reference.h"

namespace {

struct System {
  int m, n;
  std::vector<float> a, b;
};

bool SameBits(float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0 || (std::isnan(x) && std::isnan(y)); }

TEST(SvdAgainstReference, SameSolutionBitForBit) {
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> any(-1, 1);
  const float odd[] = {0.0f, -0.0f, 1e-20f, 1e20f, std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()};
  const int shapes[][2] = {{6, 6}, {6, 6}, {6, 6}, {6, 5}, {6, 3}, {3, 6}, {1, 1}, {8, 8}, {9, 7}, {4, 9}};
  int solved = 0, failed = 0;
  for (int round = 0; round < 4000; ++round) {
    System s;
    s.m = shapes[round % 10][0];
    s.n = shapes[round % 10][1];
    s.a.resize(s.m * s.n);
    s.b.resize(s.m);
    const int kind = round % 7;
    for (float& x : s.a) x = any(rng);
    for (float& x : s.b) x = any(rng);
    if (kind == 1) {
      // A repeated column: singular.
      for (int r = 0; r < s.m && s.n > 1; ++r) s.a[r * s.n + 1] = s.a[r * s.n];
    } else if (kind == 2) {
      // Columns of very different sizes, as a Jacobian's position and angle parts.
      for (int r = 0; r < s.m; ++r)
        for (int c = 0; c < s.n; ++c) s.a[r * s.n + c] *= std::pow(10.0f, static_cast<float>(c % 4) - 2);
    } else if (kind == 3) {
      s.a[rng() % s.a.size()] = odd[rng() % 6];
    } else if (kind == 4) {
      for (float& x : s.a) x = 0;
    }
    std::vector<float*> rowsA(s.m);
    for (int r = 0; r < s.m; ++r) rowsA[r] = &s.a[r * s.n];
    std::vector<float> x1(s.n, 7.0f), x2(s.n, 7.0f);
    std::vector<float> a2 = s.a, b2 = s.b;
    std::vector<float*> rowsA2(s.m);
    for (int r = 0; r < s.m; ++r) rowsA2[r] = &a2[r * s.n];
    const bool ok1 = svd(x1.data(), rowsA.data(), s.b.data(), s.m, s.n);
    const bool ok2 = svdref::Solve(x2.data(), rowsA2.data(), b2.data(), s.m, s.n);
    ASSERT_EQ(ok1, ok2) << "round " << round;
    (ok1 ? solved : failed) += 1;
    for (int j = 0; j < s.n; ++j) ASSERT_TRUE(SameBits(x1[j], x2[j])) << "round " << round << " x" << j << ": " << x1[j] << " vs " << x2[j];
  }
  EXPECT_GT(solved, 3000);
}

}  // namespace
