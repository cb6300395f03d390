// Doubles as text: WriteDouble against what a default std::ostream writes,
// and a Vector printed to streams with default and with other settings.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>

#include "geometry/geometry.h"
#include "geometry/numtext.h"

namespace {

std::string StreamText(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string FastText(double v) {
  char buf[32];
  return std::string(buf, WriteDouble(buf, v));
}

TEST(WriteDouble, WritesWhatADefaultStreamWrites) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Signed zeros, exponent form at both ends, rounding at the sixth digit
  // (ties included), the largest and smallest doubles, infinities, NaNs.
  const double cases[] = {0.0,     -0.0,    1,        -3.39,   12.5,     0.0001,  0.00001, 123456,
                          1234567, 999999.5, 9999995, 0.125,   100.125,  2.5e-7,  1e300,   -1e-300,
                          5e-324,  1.7976931348623157e308,   inf,      -inf,    nan,     -nan};
  for (double v : cases) EXPECT_EQ(FastText(v), StreamText(v)) << StreamText(v);

  std::mt19937_64 rng(3);
  for (int i = 0; i < 200000; ++i) {
    std::uint64_t bits = rng();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    const double velocity = static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) / 100;
    const double tie = std::ldexp(static_cast<double>(2 * (rng() % 1000000) + 1), -static_cast<int>(rng() % 24));
    for (double v : {any, velocity, tie}) {
      ASSERT_EQ(FastText(v), StreamText(v)) << StreamText(v);
    }
  }
}

TEST(VectorText, SameOnEveryStream) {
  const Vector v(-3.25, 1.0 / 3, 1e-7);
  std::ostringstream plain;
  plain << v;
  EXPECT_EQ(plain.str(), "(-3.25 0.333333 1e-07)");

  // Other settings are the stream's own business and are honoured.
  std::ostringstream fixed;
  fixed << std::fixed << std::setprecision(2) << v;
  EXPECT_EQ(fixed.str(), "(-3.25 0.33 0.00)");
  std::ostringstream wide;
  wide << std::setw(4) << v << v;
  EXPECT_EQ(wide.str(), "   (-3.25 0.333333 1e-07)(-3.25 0.333333 1e-07)");

  // A failed stream writes nothing either way.
  std::ostringstream failed;
  failed.setstate(std::ios_base::badbit);
  failed << v;
  EXPECT_EQ(failed.str(), "");
}

}  // namespace
