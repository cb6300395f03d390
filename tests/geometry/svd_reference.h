#pragma once
// The least-squares solver as it was first written (see svd_reference.cpp).

namespace svdref {

// svd() of geometry/geo.h, computed the plain way.
bool Solve(float* X, float** A, float* B, int M, int N);

}  // namespace svdref
