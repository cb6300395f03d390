// Singular value decomposition (Golub-Reinsch) and the least-squares solver
// built on it. Arrays are one-based: row and column 0 are allocated but
// unused, which keeps the indices as in the usual textbook notation.

#include <cmath>
#include <vector>

#include "geometry/geo.h"

namespace {
// Systems up to this size are solved with work arrays on the stack.
constexpr int kSmall = 8;
}  // namespace

float SIGN(float a, float b) { return b > 0.0f ? std::fabs(a) : -std::fabs(a); }

float pythag(float a, float b) {
  const float absa = std::fabs(a);
  const float absb = std::fabs(b);
  if (absa > absb) {
    const float q = absb / absa;
    return static_cast<float>(absa * std::sqrt(1.0 + static_cast<double>(q) * q));
  }
  if (absb == 0.0f) return 0.0f;
  const float q = absa / absb;
  return static_cast<float>(absb * std::sqrt(1.0 + static_cast<double>(q) * q));
}

namespace {

// An element is negligible when adding it to the norm estimate leaves that
// float unchanged.
bool Negligible(float x, float anorm) {
  const float sum = std::fabs(x) + anorm;
  return sum == anorm;
}

// Plane rotation of columns i and j over rows 1..rows of a one-based array:
// (col_i, col_j) <- (col_i c + col_j s, col_j c - col_i s).
void RotateColumns(float** a, int rows, int i, int j, float c, float s) {
  for (int r = 1; r <= rows; ++r) {
    const float y = a[r][i];
    const float z = a[r][j];
    a[r][i] = y * c + z * s;
    a[r][j] = z * c - y * s;
  }
}

// Householder reduction of a to upper bidiagonal form: diagonal in w,
// superdiagonal in e[2..n] (e[1] is 0). The reflection vectors stay in a.
// Returns the norm estimate max(|w[i]| + |e[i]|).
float Bidiagonalise(float** a, int m, int n, float* w, float* e) {
  float g = 0.0f, scale = 0.0f, anorm = 0.0f;
  for (int i = 1; i <= n; ++i) {
    const int l = i + 1;
    e[i] = scale * g;

    // Left reflection: clears column i below the diagonal.
    g = scale = 0.0f;
    float s = 0.0f;
    if (i <= m) {
      for (int k = i; k <= m; ++k) scale += std::fabs(a[k][i]);
      if (scale != 0.0f) {
        for (int k = i; k <= m; ++k) {
          a[k][i] /= scale;
          s += a[k][i] * a[k][i];
        }
        const float f = a[i][i];
        g = -SIGN(std::sqrt(s), f);
        const float h = f * g - s;
        a[i][i] = f - g;
        for (int j = l; j <= n; ++j) {
          float dot = 0.0f;
          for (int k = i; k <= m; ++k) dot += a[k][i] * a[k][j];
          const float factor = dot / h;
          for (int k = i; k <= m; ++k) a[k][j] += factor * a[k][i];
        }
        for (int k = i; k <= m; ++k) a[k][i] *= scale;
      }
    }
    w[i] = scale * g;

    // Right reflection: clears row i right of the superdiagonal.
    g = s = scale = 0.0f;
    if (i <= m && i != n) {
      for (int k = l; k <= n; ++k) scale += std::fabs(a[i][k]);
      if (scale != 0.0f) {
        for (int k = l; k <= n; ++k) {
          a[i][k] /= scale;
          s += a[i][k] * a[i][k];
        }
        const float f = a[i][l];
        g = -SIGN(std::sqrt(s), f);
        const float h = f * g - s;
        a[i][l] = f - g;
        for (int k = l; k <= n; ++k) e[k] = a[i][k] / h;
        for (int j = l; j <= m; ++j) {
          float dot = 0.0f;
          for (int k = l; k <= n; ++k) dot += a[j][k] * a[i][k];
          for (int k = l; k <= n; ++k) a[j][k] += dot * e[k];
        }
        for (int k = l; k <= n; ++k) a[i][k] *= scale;
      }
    }
    const float size = std::fabs(w[i]) + std::fabs(e[i]);
    if (size > anorm) anorm = size;
  }
  return anorm;
}

// Builds V from the right reflections stored in the rows of a.
void AccumulateRight(float** a, int n, const float* e, float** v) {
  float g = 0.0f;  // scaled length of the reflection of row i (e[i + 1])
  int l = n + 1;
  for (int i = n; i >= 1; --i) {
    if (i < n) {
      if (g != 0.0f) {
        // Double division avoids an underflow in a[i][j] / (a[i][l] * g).
        for (int j = l; j <= n; ++j) v[j][i] = (a[i][j] / a[i][l]) / g;
        for (int j = l; j <= n; ++j) {
          float dot = 0.0f;
          for (int k = l; k <= n; ++k) dot += a[i][k] * v[k][j];
          for (int k = l; k <= n; ++k) v[k][j] += dot * v[k][i];
        }
      }
      for (int j = l; j <= n; ++j) v[i][j] = v[j][i] = 0.0f;
    }
    v[i][i] = 1.0f;
    g = e[i];
    l = i;
  }
}

// Turns a into U from the left reflections stored in its columns.
void AccumulateLeft(float** a, int m, int n, const float* w) {
  for (int i = (m < n ? m : n); i >= 1; --i) {
    const int l = i + 1;
    float g = w[i];
    for (int j = l; j <= n; ++j) a[i][j] = 0.0f;
    if (g != 0.0f) {
      g = 1.0f / g;
      for (int j = l; j <= n; ++j) {
        float dot = 0.0f;
        for (int k = l; k <= m; ++k) dot += a[k][i] * a[k][j];
        const float f = (dot / a[i][i]) * g;
        for (int k = i; k <= m; ++k) a[k][j] += f * a[k][i];
      }
      for (int j = i; j <= m; ++j) a[j][i] *= g;
    } else {
      for (int j = i; j <= m; ++j) a[j][i] = 0.0f;
    }
    a[i][i] += 1.0f;
  }
}

// Zeroes e[l] by rotations from the left once w[l - 1] is negligible, so the
// block l..k splits off from the rows above.
void CancelSuperdiagonal(float** a, int m, int l, int k, float* w, float* e, float anorm) {
  const int nm = l - 1;
  float c = 0.0f, s = 1.0f;
  for (int i = l; i <= k; ++i) {
    const float f = s * e[i];
    e[i] = c * e[i];
    if (Negligible(f, anorm)) break;
    const float g = w[i];
    float h = pythag(f, g);
    w[i] = h;
    h = 1.0f / h;
    c = g * h;
    s = -f * h;
    RotateColumns(a, m, nm, i, c, s);
  }
}

// One implicit-shift QR sweep over the unreduced block l..k, the shift taken
// from the trailing 2x2 minor.
void QrSweep(float** a, int m, int n, int l, int k, float* w, float* e, float** v) {
  float x = w[l];
  const int nm = k - 1;
  float y = w[nm];
  float g = e[nm];
  float h = e[k];
  float z = w[k];
  float f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0f * h * y);
  g = pythag(f, 1.0f);
  f = ((x - z) * (x + z) + h * ((y / (f + SIGN(g, f))) - h)) / x;

  float c = 1.0f, s = 1.0f;
  for (int j = l; j <= nm; ++j) {
    const int i = j + 1;
    g = e[i];
    y = w[i];
    h = s * g;
    g = c * g;
    z = pythag(f, h);
    e[j] = z;
    c = f / z;
    s = h / z;
    f = x * c + g * s;
    g = g * c - x * s;
    h = y * s;
    y *= c;
    RotateColumns(v, n, j, i, c, s);
    z = pythag(f, h);
    w[j] = z;
    if (z != 0.0f) {
      z = 1.0f / z;
      c = f * z;
      s = h * z;
    }
    f = c * g + s * y;
    x = c * y - s * g;
    RotateColumns(a, m, j, i, c, s);
  }
  e[l] = 0.0f;
  e[k] = f;
  w[k] = x;
}

}  // namespace

bool svdcmp(float** a, int m, int n, float* w, float** v) {
  // Superdiagonal, one-based; on the stack for the small systems of the
  // leg kinematics.
  float small[kSmall + 1] = {};
  std::vector<float> large;
  float* e = small;
  if (n > kSmall) {
    large.assign(n + 1, 0.0f);
    e = large.data();
  }
  const float anorm = Bidiagonalise(a, m, n, w, e);
  AccumulateRight(a, n, e, v);
  AccumulateLeft(a, m, n, w);

  // Diagonalise, taking singular values off the bottom one at a time.
  for (int k = n; k >= 1; --k) {
    for (int its = 1;; ++its) {
      // Find the top l of the unreduced block ending at k. e[1] is always 0,
      // so the search stops at 1 at the latest (even on NaN input).
      int l = k;
      bool cancel = false;
      for (; l > 1; --l) {
        if (Negligible(e[l], anorm)) break;
        if (Negligible(w[l - 1], anorm)) {
          cancel = true;
          break;
        }
      }
      if (cancel) CancelSuperdiagonal(a, m, l, k, w, e, anorm);

      if (l == k) {
        // Converged: make the singular value non-negative.
        if (w[k] < 0.0f) {
          w[k] = -w[k];
          for (int j = 1; j <= n; ++j) v[j][k] = -v[j][k];
        }
        break;
      }
      if (its == 30) return false;
      QrSweep(a, m, n, l, k, w, e, v);
    }
  }
  return true;
}

void svdksb(float** u, float* w, float** v, int m, int n, float* b, float* x) {
  float small[kSmall + 1] = {};
  std::vector<float> large;
  float* tmp = small;
  if (n > kSmall) {
    large.assign(n + 1, 0.0f);
    tmp = large.data();
  }
  for (int j = 1; j <= n; ++j) {
    float s = 0.0f;
    if (w[j] != 0.0f) {
      for (int i = 1; i <= m; ++i) s += u[i][j] * b[i];
      s /= w[j];
    }
    tmp[j] = s;
  }
  for (int j = 1; j <= n; ++j) {
    float s = 0.0f;
    for (int jj = 1; jj <= n; ++jj) s += v[j][jj] * tmp[jj];
    x[j] = s;
  }
}

namespace {

// svd over caller-provided one-based work arrays, all zero: u (M+1 rows of
// N+1), v (N+1 rows of N+1), w, x (N+1), b (M+1).
bool SolveWith(float* X, float** A, float* B, int M, int N, float** u, float** v, float* w, float* x, float* b) {
  for (int i = 1; i <= M; ++i) {
    for (int j = 1; j <= N; ++j) u[i][j] = A[i - 1][j - 1];
    b[i] = B[i - 1];
  }

  if (!svdcmp(u, M, N, w, v)) return false;

  float wmax = 0.0f;
  for (int j = 1; j <= N; ++j)
    if (w[j] > wmax) wmax = w[j];
  const float wmin = static_cast<float>(wmax * 1e-6);
  for (int j = 1; j <= N; ++j)
    if (w[j] < wmin) w[j] = 0.0f;

  svdksb(u, w, v, M, N, b, x);
  for (int j = 1; j <= N; ++j) X[j - 1] = x[j];
  return true;
}

}  // namespace

bool svd(float* X, float** A, float* B, int M, int N) {
  if (M >= 0 && N >= 0 && M <= kSmall && N <= kSmall) {
    // The leg kinematics' 6 x 6 systems: work arrays on the stack.
    constexpr int S = kSmall + 1;
    float uData[S * S] = {};
    float vData[S * S] = {};
    float* u[S];
    float* v[S];
    for (int i = 0; i <= M; ++i) u[i] = &uData[i * (N + 1)];
    for (int i = 0; i <= N; ++i) v[i] = &vData[i * (N + 1)];
    float w[S] = {}, x[S] = {}, b[S] = {};
    return SolveWith(X, A, B, M, N, u, v, w, x, b);
  }
  // One-based work arrays, freed on return.
  std::vector<float> uData((M + 1) * (N + 1), 0.0f);
  std::vector<float> vData((N + 1) * (N + 1), 0.0f);
  std::vector<float*> u(M + 1), v(N + 1);
  for (int i = 0; i <= M; ++i) u[i] = &uData[i * (N + 1)];
  for (int i = 0; i <= N; ++i) v[i] = &vData[i * (N + 1)];
  std::vector<float> w(N + 1, 0.0f), x(N + 1, 0.0f), b(M + 1, 0.0f);
  return SolveWith(X, A, B, M, N, u.data(), v.data(), w.data(), x.data(), b.data());
}
