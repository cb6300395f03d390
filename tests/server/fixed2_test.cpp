#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "practice/fixed2.h"

using practice::Fixed2;

namespace {

std::string Printf2(double v) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

TEST(Fixed2, WritesWhatPrintfWrites) {
  const double inf = std::numeric_limits<double>::infinity();
  // Zeros and signs, exact ties (half to even on the binary value), values
  // just beside a half, the fast path's limits, and what it leaves to the
  // general path.
  for (double v : {0.0, -0.0, 0.001, -0.001, -0.004999, -0.005, 0.005, 0.015, 0.125, -0.125, 0.375, 2.5, 2.675,
                   1.005, 0.995, 9.995, 99.995, 999999.995, 12.345, -93.456, 9999999.994, 9999999.996, 1e7, 1e9,
                   -1e9, 1e10, 1e300, -1e300, 5e-324, inf, -inf, std::nan("")})
    EXPECT_EQ(Fixed2(v), Printf2(v)) << v;

  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_int_distribution<int> exponent(-8, 11);
  std::uniform_int_distribution<long> hundredths(-100000000, 100000000);
  for (int i = 0; i < 200000; ++i) {
    const double any = unit(rng) * std::pow(10.0, exponent(rng));
    // k/200 is a half of a hundredth: exact ties where the binary value
    // allows, otherwise the nearest doubles on either side.
    const double half = static_cast<double>(hundredths(rng)) / 200;
    for (double v : {any, half, std::nextafter(half, inf), std::nextafter(half, -inf)})
      ASSERT_EQ(Fixed2(v), Printf2(v)) << std::hexfloat << v;
  }
}
