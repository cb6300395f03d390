#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "geometry/geo.h"

namespace {

// Row-major dense matrix with the row-pointer view the solver takes.
struct Dense {
  Dense(int rows, int cols) : m(rows), n(cols), data(rows * cols, 0.0f), ptr(rows) {
    for (int i = 0; i < rows; ++i) ptr[i] = &data[i * cols];
  }
  float& operator()(int i, int j) { return data[i * n + j]; }
  float** rows() { return ptr.data(); }
  int m, n;
  std::vector<float> data;
  std::vector<float*> ptr;
};

Dense Random(int rows, int cols, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> d(-1.0f, 1.0f);
  Dense a(rows, cols);
  for (float& v : a.data) v = d(gen);
  return a;
}

std::vector<double> Times(Dense& a, const std::vector<double>& x) {
  std::vector<double> y(a.m, 0.0);
  for (int i = 0; i < a.m; ++i)
    for (int j = 0; j < a.n; ++j) y[i] += a(i, j) * x[j];
  return y;
}

std::vector<float> ToFloat(const std::vector<double>& v) { return {v.begin(), v.end()}; }

// Solves A X = B and returns X (starting filled with a marker value).
std::vector<float> Solve(Dense a, std::vector<float> b, bool* ok = nullptr) {
  std::vector<float> x(a.n, 12345.0f);
  const bool result = svd(x.data(), a.rows(), b.data(), a.m, a.n);
  if (ok) *ok = result;
  return x;
}

TEST(Svd, SmallDiagonalSystems) {
  struct Case {
    const char* name;
    std::vector<float> diagonal;
    std::vector<float> want;  // for B = (1, 2, 3, 4, 5, 6)
  };
  const Case cases[] = {
      {"identity", {1, 1, 1, 1, 1, 1}, {1, 2, 3, 4, 5, 6}},
      {"scaled", {2, -4, 0.5f, 1, 10, 1}, {0.5f, -0.5f, 6, 4, 0.5f, 6}},
      {"zero column", {1, 1, 0, 1, 1, 1}, {1, 2, 0, 4, 5, 6}},
      {"tiny value dropped", {1, 1, 1, 1e-7f, 1, 1}, {1, 2, 3, 0, 5, 6}},
      {"small value kept", {1, 1, 1, 1e-5f, 1, 1}, {1, 2, 3, 4e5f, 5, 6}},
  };
  for (const Case& c : cases) {
    Dense a(6, 6);
    for (int i = 0; i < 6; ++i) a(i, i) = c.diagonal[i];
    bool ok = false;
    const std::vector<float> x = Solve(a, {1, 2, 3, 4, 5, 6}, &ok);
    EXPECT_TRUE(ok) << c.name;
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(x[i], c.want[i], 1e-5f * (1 + std::fabs(c.want[i])))
        << c.name << " " << i;
  }
}

TEST(Svd, ZeroColumnInAFullMatrix) {
  Dense a = Random(6, 6, 7);
  for (int i = 0; i < 6; ++i) a(i, 2) = 0.0f;
  const std::vector<double> truth = {0.4, -1.0, 0.0, 2.0, 0.25, -0.5};
  const std::vector<float> x = Solve(a, ToFloat(Times(a, truth)));
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(x[i], truth[i], 1e-4) << i;
}

TEST(Svd, WellConditionedSystemsMatchTheExactSolution) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    Dense a = Random(6, 6, seed);
    for (int i = 0; i < 6; ++i) a(i, i) += 3.0f;  // keeps the condition number small
    std::mt19937 gen(seed + 100);
    std::uniform_real_distribution<double> d(-2.0, 2.0);
    std::vector<double> truth(6);
    for (double& v : truth) v = d(gen);
    const std::vector<float> x = Solve(a, ToFloat(Times(a, truth)));
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(x[i], truth[i], 2e-5) << "seed " << seed << " " << i;
  }
}

TEST(Svd, OverdeterminedSystemGivesTheLeastSquaresSolution) {
  // Fit of a line y = p0 + p1 t through points that do not lie on one line:
  // the normal equations give the reference.
  const float t[] = {0, 1, 2, 3, 4, 5, 6, 7};
  const float y[] = {1.0f, 2.9f, 5.2f, 7.1f, 8.8f, 11.2f, 13.1f, 14.8f};
  Dense a(8, 2);
  std::vector<float> b(8);
  double st = 0, stt = 0, sy = 0, sty = 0;
  for (int i = 0; i < 8; ++i) {
    a(i, 0) = 1.0f;
    a(i, 1) = t[i];
    b[i] = y[i];
    st += t[i], stt += t[i] * t[i], sy += y[i], sty += t[i] * y[i];
  }
  const double det = 8 * stt - st * st;
  const double p0 = (stt * sy - st * sty) / det, p1 = (8 * sty - st * sy) / det;
  const std::vector<float> x = Solve(a, b);
  EXPECT_NEAR(x[0], p0, 1e-4);
  EXPECT_NEAR(x[1], p1, 1e-4);
}

TEST(Svd, RankDeficientGivesTheMinimumNormSolution) {
  // Columns 0 and 1 equal, rows 0 and 1 equal with different right-hand
  // sides: least squares wants x0 + x1 = 2, minimum norm splits it evenly.
  Dense a(6, 6);
  a(0, 0) = a(0, 1) = a(1, 0) = a(1, 1) = 1.0f;
  for (int i = 2; i < 6; ++i) a(i, i) = 1.0f;
  const std::vector<float> x = Solve(a, {1, 3, 5, 6, 7, 8});
  const float want[] = {1, 1, 5, 6, 7, 8};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(x[i], want[i], 1e-5f) << i;
}

TEST(Svd, RankFourSystemGivesTheProjectionOntoTheRowSpace) {
  // A = P Q with P 6x4 and Q 4x6: rank 4. For B = A x0 the minimum-norm
  // solution is the projection of x0 onto the row space of Q,
  // Q^T (Q Q^T)^-1 Q x0, computed here in double.
  Dense p = Random(6, 4, 31), q = Random(4, 6, 32);
  Dense a(6, 6);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 4; ++k) a(i, j) += p(i, k) * q(k, j);
  const std::vector<double> x0 = {1.0, -2.0, 0.5, 3.0, -1.5, 0.75};

  double g[4][5];  // [Q Q^T | Q x0]
  for (int i = 0; i < 4; ++i) {
    g[i][4] = 0;
    for (int j = 0; j < 4; ++j) {
      g[i][j] = 0;
      for (int k = 0; k < 6; ++k) g[i][j] += double(q(i, k)) * q(j, k);
    }
    for (int k = 0; k < 6; ++k) g[i][4] += double(q(i, k)) * x0[k];
  }
  for (int c = 0; c < 4; ++c) {  // Gauss-Jordan; Q Q^T is positive definite
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      const double f = g[r][c] / g[c][c];
      for (int k = c; k < 5; ++k) g[r][k] -= f * g[c][k];
    }
  }
  std::vector<double> want(6, 0.0);
  for (int k = 0; k < 6; ++k)
    for (int i = 0; i < 4; ++i) want[k] += double(q(i, k)) * g[i][4] / g[i][i];

  const std::vector<float> x = Solve(a, ToFloat(Times(a, x0)));
  double diffFromX0 = 0;
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(x[i], want[i], 1e-3) << i;
    diffFromX0 += std::fabs(want[i] - x0[i]);
  }
  EXPECT_GT(diffFromX0, 0.1);  // the case really tells the two apart
}

TEST(Svd, NonFiniteInputReportsFailureAndKeepsX) {
  Dense a = Random(6, 6, 3);
  a(2, 4) = std::numeric_limits<float>::quiet_NaN();
  bool ok = true;
  const std::vector<float> x = Solve(a, {1, 2, 3, 4, 5, 6}, &ok);
  EXPECT_FALSE(ok);
  for (float v : x) EXPECT_EQ(v, 12345.0f);
}

// U diag(w) V^T rebuilds A, U and V have orthonormal columns, w >= 0.
TEST(Svdcmp, DecompositionRebuildsTheMatrix) {
  const int shapes[][2] = {{6, 6}, {8, 5}, {3, 3}, {6, 2}};
  for (const auto& shape : shapes) {
    const int m = shape[0], n = shape[1];
    Dense src = Random(m, n, 40 + m * n);
    Dense u(m + 1, n + 1), v(n + 1, n + 1);
    for (int i = 0; i < m; ++i)
      for (int j = 0; j < n; ++j) u(i + 1, j + 1) = src(i, j);
    std::vector<float> w(n + 1, -1.0f);
    ASSERT_TRUE(svdcmp(u.rows(), m, n, w.data(), v.rows()));
    for (int j = 1; j <= n; ++j) EXPECT_GE(w[j], 0.0f);
    for (int i = 1; i <= m; ++i) {
      for (int j = 1; j <= n; ++j) {
        double s = 0;
        for (int k = 1; k <= n; ++k) s += double(u(i, k)) * w[k] * v(j, k);
        EXPECT_NEAR(s, src(i - 1, j - 1), 1e-5) << m << "x" << n;
      }
    }
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) {
        double uu = 0, vv = 0;
        for (int k = 1; k <= m; ++k) uu += double(u(k, i)) * u(k, j);
        for (int k = 1; k <= n; ++k) vv += double(v(k, i)) * v(k, j);
        EXPECT_NEAR(uu, i == j ? 1.0 : 0.0, 1e-5);
        EXPECT_NEAR(vv, i == j ? 1.0 : 0.0, 1e-5);
      }
    }
  }
}

TEST(SvdHelpers, PythagAndSign) {
  struct Case {
    float a, b, pythag;
  };
  const Case cases[] = {{3, 4, 5}, {4, 3, 5}, {-3, 4, 5}, {0, 0, 0}, {0, -2, 2},
                        {1e30f, 1e30f, 1.41421356e30f}, {1e-30f, 0, 1e-30f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(pythag(c.a, c.b), c.pythag) << c.a << "," << c.b;
  EXPECT_EQ(SIGN(2, 0), -2.0f);
  EXPECT_EQ(SIGN(-2, 1), 2.0f);
  EXPECT_EQ(SIGN(2, 1e-30f), 2.0f);
  EXPECT_EQ(SIGN(-2, -1), -2.0f);
}

}  // namespace
