// Leg inverse kinematics: a closed-form solution of the leg as a two-segment
// chain, refined by a damped least-squares Jacobian iteration on the full
// link tree.

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/geo.h"
#include "geometry/gmath.h"
#include "walk/nao.h"

using salt::Matrix;
using salt::Vector3f;

namespace {

constexpr int kMaxRefineSteps = 30;
constexpr float kRefineTolerance = 0.001f;
constexpr float kRefineGain = 0.5f;

// First joint of a leg; the leg's joints follow at every second index.
int LegBase(bool left) { return left ? JID_LLEG_1 : JID_RLEG_1; }

// Folds an angle once into [-pi/2, pi/2] (the half turn it may be off by
// comes from the atan2 quadrant).
float FoldHalfTurn(float a) {
  if (static_cast<double>(a) > salt::gHalfPI) return static_cast<float>(a - salt::gPI);
  if (static_cast<double>(a) < -salt::gHalfPI) return static_cast<float>(a + salt::gPI);
  return a;
}

}  // namespace

bool Nao::IK_leg(const Matrix& torso, const Matrix& foot, bool left) {
  Link& root = uLINK[JID_ROOT];
  root.R = torso;
  root.p = torso.Pos();

  const Vector3f& D = left ? NAO_Dl : NAO_Dr;
  const int target = left ? JID_LLEG_6 : JID_RLEG_6;

  Matrix hip = torso;
  hip.Pos() = torso * D;
  Matrix ankle = foot;
  ankle.Pos() = foot * NAO_E;

  if (!IK_leg(hip, NAO_A, NAO_B, ankle, left)) return false;

  const int base = LegBase(left);
  for (int k = 0; k < 6; ++k) uLINK[base + 2 * k].q = mIKJointAngle[base + 2 * k];
  ForwardKinematics(JID_ROOT);

  if (!InverseKinematics(target, ankle)) return false;

  for (int k = 0; k < 6; ++k) mIKJointAngle[base + 2 * k] = uLINK[base + 2 * k].q;
  return true;
}

bool Nao::IK_leg(const Matrix& hip, float A, float B, const Matrix& ankle, bool left) {
  Matrix invHip = hip;
  invHip.InvertRotationMatrix();
  Matrix invAnkle = ankle;
  invAnkle.InvertRotationMatrix();

  // The hip joint seen from the ankle, in the ankle frame.
  const Vector3f r = invAnkle.Rotate(hip.Pos() - ankle.Pos());
  const float L = r.Length();

  const float cosKneePitch = (L * L - A * A - B * B) / (2.0f * A * B);
  // Out of reach (also a pose with NaN in it): nothing is written.
  if (!(cosKneePitch > -1.0f && cosKneePitch < 1.0f)) return false;

  const float kneePitch = -std::acos(cosKneePitch);
  const float q6a =
      static_cast<float>(std::asin((A / L) * std::sin(salt::gPI - static_cast<double>(kneePitch))));
  const float ankleRoll = -std::atan2(r.x(), r.z());
  const float anklePitch =
      std::atan2(r.y(), salt::gSign(r.z()) * std::sqrt(r.x() * r.x() + r.z() * r.z())) - q6a;

  // Strip the ankle and knee joints off the hip-to-ankle rotation: what
  // remains is produced by the three hip joints.
  Matrix T = invHip * ankle;
  T.RotateY(-ankleRoll);
  T.RotateX(-anklePitch);
  T.RotateX(-kneePitch);

  const float hipPitch = FoldHalfTurn(std::atan2(T(0, 1) + T(2, 1), T(2, 2) + T(0, 2)));
  const float cosHipPitch = std::cos(hipPitch);

  float hipYaw, addCSHipRoll, subCSHipRoll;
  if (left) {
    addCSHipRoll = (T(0, 2) + T(2, 2)) / cosHipPitch;
    const float cosHipYaw = (T(2, 0) - T(0, 0)) / addCSHipRoll;
    const float sinHipYaw =
        static_cast<float>(T(1, 0) / (static_cast<double>(addCSHipRoll) * -0.7071));
    hipYaw = FoldHalfTurn(-std::atan2(sinHipYaw, cosHipYaw));
    subCSHipRoll = 2.0f * T(0, 0) - std::cos(hipYaw) * addCSHipRoll;
  } else {
    subCSHipRoll = (T(2, 2) - T(0, 2)) / cosHipPitch;
    const float cosHipYaw = (T(0, 0) + T(2, 0)) / subCSHipRoll;
    const float sinHipYaw =
        static_cast<float>(T(1, 0) / (static_cast<double>(subCSHipRoll) * 0.7071));
    hipYaw = FoldHalfTurn(std::atan2(sinHipYaw, cosHipYaw));
    addCSHipRoll = 2.0f * T(0, 0) - std::cos(hipYaw) * subCSHipRoll;
  }
  const float cosHipRoll = addCSHipRoll + subCSHipRoll;
  const float sinHipRoll = addCSHipRoll - subCSHipRoll;
  const float hipRoll = FoldHalfTurn(std::atan2(sinHipRoll, cosHipRoll));

  const float angles[6] = {hipYaw, hipRoll, hipPitch, kneePitch, anklePitch, ankleRoll};
  const int base = LegBase(left);
  for (int k = 0; k < 6; ++k) mIKJointAngle[base + 2 * k] = angles[k];
  return true;
}

namespace {

// Poses of link `top` and of everything below it (not its sisters) from its
// mother's pose, as ForwardKinematics computes them.
void SubtreeKinematics(Nao& nao, int top) {
  Link& l = nao.uLINK[top];
  const Link& mother = nao.uLINK[l.mother];
  l.p = mother.R.Rotate(l.b) + mother.p;
  l.R = mother.R * Rodrigues(l.a, l.q);
  nao.ForwardKinematics(l.child);
}

constexpr int kMaxChain = 24;

}  // namespace

bool Nao::InverseKinematics(int to, const Matrix& target) {
  // The chain from the torso down, as FindRoute gives it, in a vector kept
  // between calls so that no call allocates.
  static TIndex route;
  route.clear();
  for (int i = to; i != JID_ROOT; i = uLINK[i].mother) {
    if (!(i >= 0 && i < JID_NULL) || static_cast<int>(route.size()) >= kMaxChain) {
      route.clear();  // a broken tree: FindRoute reports it
      break;
    }
    route.push_back(i);
  }
  std::reverse(route.begin(), route.end());
  if (route.empty() && to != JID_ROOT) route = FindRoute(to);
  const int n = static_cast<int>(route.size());
  float dq[kMaxChain] = {};
  float jData[6 * kMaxChain] = {};
  float* J[6];
  for (int r = 0; r < 6; ++r) J[r] = &jData[r * n];

  bool ok = true;
  for (int step = 0; step < kMaxRefineSteps; ++step) {
    CalcJacobian(J, route);
    Matrix now = uLINK[to].R;
    now.Pos() = uLINK[to].p;
    float err[6];
    CalcVWerr(err, target, now);
    float sq = 0.0f;
    for (float e : err) sq += e * e;
    if (std::sqrt(sq) < kRefineTolerance) break;
    if (!Solve(dq, J, err, 6, n)) {
      ok = false;
      break;
    }
    for (int k = 0; k < n; ++k) {
      float& q = uLINK[route[k]].q;
      q = salt::gNormalizeRad(q + kRefineGain * dq[k]);
    }
    // Only the chain's subtree moves; the first pass refreshes the whole
    // tree, so that every link stands as a full pass would leave it.
    if (step == 0 || n == 0) {
      ForwardKinematics(JID_ROOT);
    } else {
      SubtreeKinematics(*this, route[0]);
    }
  }
  return ok;
}

void Nao::CalcJacobian(float** J, const TIndex& idx) {
  if (idx.empty()) return;
  const Vector3f e = uLINK[idx.back()].p;
  for (size_t k = 0; k < idx.size(); ++k) {
    const Link& l = uLINK[idx[k]];
    const Vector3f a = l.R.Rotate(l.a);  // joint axis in the world frame
    const Vector3f v = a.Cross(e - l.p);
    for (int r = 0; r < 3; ++r) {
      J[r][k] = v[r];
      J[r + 3][k] = a[r];
    }
  }
}

void Nao::CalcVWerr(float* err, const Matrix& ref, const Matrix& now) {
  const Vector3f dp = ref.Pos() - now.Pos();
  Matrix invNow = now;
  invNow.InvertRotationMatrix();
  const Vector3f dw = now.Rotate(RotToOmega(invNow * ref));
  for (int r = 0; r < 3; ++r) {
    err[r] = dp[r];
    err[r + 3] = dw[r];
  }
}
