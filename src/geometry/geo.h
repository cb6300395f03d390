#ifndef GEOMETRY_GEO_H
#define GEOMETRY_GEO_H

#include "geometry/matrix.h"
#include "geometry/vector.h"

// Rotation helpers of the leg kinematics. Only the 3x3 block of a matrix is
// read.

// True when the rotation block is the identity within 0.001 per element.
bool IsRi(const salt::Matrix& R);

// Rotation vector (unit axis times angle in radians) of the rotation block.
// The identity, and blocks whose trace is out of range, give (0, 0, 0).
salt::Vector3f RotToOmega(const salt::Matrix& R);

// Rotation of theta radians about the unit vector axis. Row 3 and column 3,
// the corner included, are 0: the result carries no translation.
salt::Matrix Rodrigues(const salt::Vector3f& axis, float theta);

// Least-squares solver by singular value decomposition.

// Solves A X = B in the least-squares sense. A is M rows of N floats, B has M
// floats, X receives N floats. Singular values below 1e-6 of the largest are
// dropped, which gives the minimum-norm solution of a (nearly) singular
// system. Returns false, leaving X untouched, when the decomposition does not
// converge.
bool svd(float* X, float** A, float* B, int M, int N);

// Decomposes the one-based m x n array a into U diag(w) V^T: U replaces a,
// the non-negative singular values go to w[1..n], V to v[1..n][1..n].
// Returns false when one singular value needs more than 30 QR iterations.
bool svdcmp(float** a, int m, int n, float* w, float** v);

// x = V diag(1/w) U^T b over one-based arrays; terms with w[j] == 0 add
// nothing.
void svdksb(float** u, float* w, float** v, int m, int n, float* b, float* x);

// sqrt(a^2 + b^2) without overflow in the squares.
float pythag(float a, float b);

// |a| when b > 0, -|a| otherwise.
float SIGN(float a, float b);

#endif  // GEOMETRY_GEO_H
