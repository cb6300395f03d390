// The leg inverse kinematics against a plain reading of its refinement:
// the chain from FindRoute, work arrays per call, forward kinematics of the
// whole tree after every step. Over the poses of a walk and poses pushed
// off them, every solved angle and every link pose must agree bit for bit,
// and so must the result.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "geometry/gmath.h"
#include "walk/nao.h"
#include "walk/trajectory.h"
#include "walk/naowalk.h"

namespace {

using salt::Matrix;
using salt::Vector3f;

// Iterates on the joint angles in nao.uLINK, which must already hold a start posture with its
// forward kinematics done. It returns false only when Solve fails; running out of the 30 steps
// still counts as success.
bool Refine(Nao& nao, int to, const Matrix& target) {
  const TIndex route = nao.FindRoute(to);
  const int n = static_cast<int>(route.size());
  std::vector<float> dq(n, 0.0f);
  std::vector<float> jData(6 * n, 0.0f);
  float* J[6];
  // Row r starts at r * n in the flat array: for a leg of six joints, J[2] points at element 12.
  for (int r = 0; r < 6; ++r) J[r] = &jData[r * n];
  for (int step = 0; step < 30; ++step) {
    nao.CalcJacobian(J, route);
    Matrix now = nao.uLINK[to].R;
    now.Pos() = nao.uLINK[to].p;
    float err[6];
    nao.CalcVWerr(err, target, now);
    float sq = 0.0f;
    for (float e : err) sq += e * e;
    // Shift and turn errors share one norm, tested before solving, so a start posture that is
    // close enough is left unchanged.
    if (std::sqrt(sq) < 0.001f) break;
    if (!nao.Solve(dq.data(), J, err, 6, n)) return false;
    for (int k = 0; k < n; ++k) {
      float& q = nao.uLINK[route[k]].q;
      // Half steps roughly halve a small error each time: 0.03 falls below 0.001 after about five.
      q = salt::gNormalizeRad(q + 0.5f * dq[k]);
    }
    // The next Jacobian and error read the link poses, which must match the new angles.
    nao.ForwardKinematics(JID_ROOT);
  }
  return true;
}

// The whole leg solution: closed form, then the refinement from it.
bool ReferenceLeg(Nao& nao, const Matrix& torso, const Matrix& foot, bool left) {
  Link& root = nao.uLINK[JID_ROOT];
  root.R = torso;
  root.p = torso.Pos();
  Matrix hip = torso;
  hip.Pos() = torso * (left ? nao.NAO_Dl : nao.NAO_Dr);
  Matrix ankle = foot;
  // The solver aims at the ankle joint, not the foot centre, so the foot pose is moved by the
  // fixed offset NAO_E in the foot's own frame.
  ankle.Pos() = foot * nao.NAO_E;
  if (!nao.IK_leg(hip, nao.NAO_A, nao.NAO_B, ankle, left)) return false;
  const int base = left ? JID_LLEG_1 : JID_RLEG_1;
  // The joints of one leg are two ids apart, left and right alternating, hence the factor 2. The
  // closed-form angles become the start posture of the refinement.
  for (int k = 0; k < 6; ++k) nao.uLINK[base + 2 * k].q = nao.mIKJointAngle[base + 2 * k];
  nao.ForwardKinematics(JID_ROOT);
  if (!Refine(nao, left ? JID_LLEG_6 : JID_RLEG_6, ankle)) return false;
  for (int k = 0; k < 6; ++k) nao.mIKJointAngle[base + 2 * k] = nao.uLINK[base + 2 * k].q;
  return true;
}

// Compares bits, so 0.0 and -0.0 differ, while a NaN equals an identical NaN.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSameState(const Nao& a, const Nao& b, const char* what, int pose) {
  for (int i = 0; i < 24; ++i) {
    ASSERT_TRUE(Same(a.mIKJointAngle[i], b.mIKJointAngle[i])) << what << " pose " << pose << " angle " << i;
    const Link& la = a.uLINK[i];
    const Link& lb = b.uLINK[i];
    ASSERT_TRUE(Same(la.q, lb.q)) << what << " pose " << pose << " link " << i;
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(Same(la.p[k], lb.p[k])) << what << " pose " << pose << " link " << i;
    for (int k = 0; k < 16; ++k) ASSERT_TRUE(Same(la.R.m[k], lb.R.m[k])) << what << " pose " << pose << " link " << i;
  }
}

// leftHold tells which leg the hold pose belongs to; move is the other foot.
struct Pose {
  Matrix torso, hold, move;
  bool leftHold;
};

std::vector<Pose> WalkPoses() {
  std::vector<Pose> poses;
  NaoWalk walk;
  walk.SetParam();
  Trajectory& t = walk.mTrajectory;
  for (float s = 0; s <= t.GetTs(); s += 0.01f) {
    Pose p;
    p.leftHold = false;
    t.GetStartTrajectoryMatrix(s, p.torso, p.hold, p.move, p.leftHold);
    poses.push_back(p);
  }
  for (int turn = -1; turn <= 1; ++turn) {
    t.SetTurnAngle(4.0f * turn);
    for (float s = t.GetTc(); s <= 2 * t.GetTc(); s += 0.01f) {
      Pose p;
      p.leftHold = turn != 0;
      t.GetTrajectoryMatrix(s, p.torso, p.hold, p.move, p.leftHold);
      poses.push_back(p);
    }
  }
  for (float s = 0; s <= t.GetTe(); s += 0.01f) {
    Pose p;
    p.leftHold = true;
    t.GetEndTrajectoryMatrix(s, p.torso, p.hold, p.move, p.leftHold);
    poses.push_back(p);
  }
  return poses;
}

TEST(LegIkAgainstReference, WalkPosesAndPosesPushedOffThem) {
  std::vector<Pose> poses = WalkPoses();
  ASSERT_GT(poses.size(), 20u);
  // Pushed off the walk: moved feet (some out of reach), turned torsos.
  std::mt19937 rng(5);
  // The fixed seed above makes the same poses come up in each run, so a pose number in a failure
  // can be found again.
  std::uniform_real_distribution<float> shift(-0.06f, 0.06f), turn(-0.4f, 0.4f);
  const std::size_t walk = poses.size();
  for (int k = 0; k < 300; ++k) {
    // Draws only from the original walk poses, so pushes never add up.
    Pose p = poses[rng() % walk];
    p.move.Pos() = p.move.Pos() + Vector3f(shift(rng), shift(rng), shift(rng));
    p.torso.RotateX(turn(rng));
    p.torso.RotateZ(turn(rng));
    p.hold.RotateY(turn(rng) / 4);
    poses.push_back(p);
  }

  // Both models live through all poses, so state left behind by one solution is carried into the
  // next and has to agree as well.
  Nao fast;
  Nao reference;
  int solved = 0, refused = 0;
  for (std::size_t i = 0; i < poses.size(); ++i) {
    const Pose& p = poses[i];
    for (bool left : {p.leftHold, !p.leftHold}) {
      // With leftHold false, the right leg gets hold and the left leg gets move.
      const Matrix& foot = left == p.leftHold ? p.hold : p.move;
      const bool a = fast.IK_leg(p.torso, foot, left);
      const bool b = ReferenceLeg(reference, p.torso, foot, left);
      ASSERT_EQ(a, b) << "pose " << i;
      (a ? solved : refused) += 1;
      // Runs after refusals too: both models must then be left in the same state.
      ExpectSameState(fast, reference, left ? "left" : "right", static_cast<int>(i));
    }
  }
  // Both outcomes were exercised.
  EXPECT_GT(solved, 100);
  EXPECT_GT(refused, 5);
}

}  // namespace
