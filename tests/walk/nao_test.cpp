#include "walk/nao.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/geo.h"
#include "perception/msgparse.h"
#include "worldmodel/worldmodel.h"

using salt::Matrix;
using salt::Vector3f;

namespace {

void ExpectNear(const Vector3f& got, const Vector3f& want, float tol, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " [" << i << "]";
}

// Pose with the given translation, turned about the vertical by yaw and then
// about its own x axis by pitch.
Matrix Pose(float x, float y, float z, float yaw = 0, float pitch = 0) {
  Matrix m;
  m.Identity();
  m.Pos() = Vector3f(x, y, z);
  m.RotateZ(yaw);
  m.RotateX(pitch);
  return m;
}

// The ankle joint of a foot pose: the foot centre lies 0.03 in front of it
// and 0.035 below it.
Matrix AnkleOf(const Matrix& foot) {
  Matrix a = foot;
  a.Pos() = foot * Vector3f(0, -0.03f, 0.035f);
  return a;
}

// Angle of the rotation between the 3x3 blocks of a and b, in double. The
// sine comes from the skew part of a^T b: the trace alone loses small angles
// in the rounding of the float matrices.
double AngleBetween(const Matrix& a, const Matrix& b) {
  double d[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      d[i][j] = 0;
      for (int k = 0; k < 3; ++k) d[i][j] += double(a(k, i)) * b(k, j);
    }
  const double sx = d[2][1] - d[1][2], sy = d[0][2] - d[2][0], sz = d[1][0] - d[0][1];
  const double sine = 0.5 * std::sqrt(sx * sx + sy * sy + sz * sz);
  const double cosine = 0.5 * (d[0][0] + d[1][1] + d[2][2] - 1);
  return std::atan2(sine, cosine);
}

const int kLeftLeg[6] = {JID_LLEG_1, JID_LLEG_2, JID_LLEG_3, JID_LLEG_4, JID_LLEG_5, JID_LLEG_6};
const int kRightLeg[6] = {JID_RLEG_1, JID_RLEG_2, JID_RLEG_3, JID_RLEG_4, JID_RLEG_5, JID_RLEG_6};

// Where a separate model puts the ankle link for the torso pose and the
// given leg angles.
Matrix AnkleByForwardKinematics(const Matrix& torso, const float* angles, bool left) {
  Nao model;
  model.uLINK[JID_ROOT].R = torso;
  model.uLINK[JID_ROOT].p = torso.Pos();
  const int* leg = left ? kLeftLeg : kRightLeg;
  for (int k = 0; k < 6; ++k) model.uLINK[leg[k]].q = angles[leg[k]];
  model.ForwardKinematics(JID_ROOT);
  Matrix ankle = model.uLINK[leg[5]].R;
  ankle.Pos() = model.uLINK[leg[5]].p;
  return ankle;
}

TEST(NaoModel, LinkTreeAfterConstruction) {
  const Nao nao;
  struct Case {
    int id;
    const char* name;
    const char* eff;
    int mother, child, sister;
    Vector3f a, b, c;
  };
  const Case cases[] = {
      {JID_ROOT, "j0", "e0", JID_NULL, JID_LLEG_1, JID_NULL, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {JID_LLEG_1, "llj1", "lle1", JID_ROOT, JID_LLEG_2, JID_RLEG_1, {-0.7071f, 0, -0.7071f},
       {-0.055f, -0.01f, -0.115f}, {0, 0, 0}},
      {JID_LLEG_2, "llj2", "lle2", JID_LLEG_1, JID_LLEG_3, JID_NULL, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}},
      {JID_LLEG_3, "llj3", "lle3", JID_LLEG_2, JID_LLEG_4, JID_NULL, {1, 0, 0}, {0, 0, 0},
       {0, 0.01f, -0.04f}},
      {JID_LLEG_4, "llj4", "lle4", JID_LLEG_3, JID_LLEG_5, JID_NULL, {1, 0, 0},
       {0, 0.005f, -0.12f}, {0, 0.01f, -0.045f}},
      {JID_LLEG_5, "llj5", "lle5", JID_LLEG_4, JID_LLEG_6, JID_NULL, {1, 0, 0}, {0, 0, -0.1f},
       {0, 0, 0}},
      {JID_LLEG_6, "llj6", "lle6", JID_LLEG_5, JID_NULL, JID_NULL, {0, 1, 0}, {0, 0, 0},
       {0, 0.03f, -0.035f}},
      {JID_RLEG_1, "rlj1", "rle1", JID_ROOT, JID_RLEG_2, JID_NULL, {-0.7071f, 0, 0.7071f},
       {0.055f, -0.01f, -0.115f}, {0, 0, 0}},
      {JID_RLEG_4, "rlj4", "rle4", JID_RLEG_3, JID_RLEG_5, JID_NULL, {1, 0, 0},
       {0, 0.005f, -0.12f}, {0, 0.01f, -0.045f}},
      {JID_RLEG_6, "rlj6", "rle6", JID_RLEG_5, JID_NULL, JID_NULL, {0, 1, 0}, {0, 0, 0},
       {0, 0.03f, -0.035f}},
  };
  for (const Case& c : cases) {
    const Link& l = nao.uLINK[c.id];
    const std::string what = c.name;
    EXPECT_EQ(l.name, c.name);
    EXPECT_EQ(l.eff_name, c.eff);
    EXPECT_EQ(l.mother, c.mother) << what;
    EXPECT_EQ(l.child, c.child) << what;
    EXPECT_EQ(l.sister, c.sister) << what;
    ExpectNear(l.a, c.a, 1e-7f, what + " axis");
    ExpectNear(l.b, c.b, 1e-7f, what + " joint offset");
    ExpectNear(l.c, c.c, 1e-7f, what + " body offset");
    if (c.id != JID_ROOT) {
      EXPECT_EQ(l.q, 0.0f) << what;
    }
  }
  // Head and arm entries carry only their names.
  EXPECT_EQ(nao.uLINK[JID_HEAD_2].name, "hj2");
  EXPECT_EQ(nao.uLINK[JID_RARM_4].eff_name, "rae4");
  EXPECT_EQ(nao.uLINK[JID_NULL].name, "<unnamed>");
}

TEST(NaoModel, ZeroPostureAndDerivedConstants) {
  const Nao nao;
  ExpectNear(nao.uLINK[JID_ROOT].p, Vector3f(0, 0, 0.385f), 0, "torso");
  ExpectNear(nao.uLINK[JID_LLEG_3].p, Vector3f(-0.055f, -0.01f, 0.27f), 1e-6f, "left hip");
  ExpectNear(nao.uLINK[JID_LLEG_5].p, Vector3f(-0.055f, -0.005f, 0.05f), 1e-6f, "left ankle");
  ExpectNear(nao.uLINK[JID_RLEG_5].p, Vector3f(0.055f, -0.005f, 0.05f), 1e-6f, "right ankle");
  EXPECT_NEAR(nao.NAO_A, std::sqrt(0.014425f), 1e-6f);
  EXPECT_NEAR(nao.NAO_A, 0.120104f, 1e-6f);
  EXPECT_NEAR(nao.NAO_B, 0.1f, 1e-6f);
  ExpectNear(nao.NAO_Dl, Vector3f(-0.055f, -0.01f, -0.115f), 1e-6f, "Dl");
  ExpectNear(nao.NAO_Dr, Vector3f(0.055f, -0.01f, -0.115f), 1e-6f, "Dr");
  ExpectNear(nao.NAO_E, Vector3f(0, -0.03f, 0.035f), 0, "E");
  for (int id : kLeftLeg) EXPECT_TRUE(IsRi(nao.uLINK[id].R));
}

TEST(NaoModel, RoutesRunFromTheTorsoOutwards) {
  Nao nao;
  EXPECT_EQ(nao.FindRoute(JID_LLEG_6), TIndex({10, 12, 14, 16, 18, 20}));
  EXPECT_EQ(nao.FindRoute(JID_RLEG_6), TIndex({11, 13, 15, 17, 19, 21}));
  EXPECT_EQ(nao.FindRoute(JID_RLEG_3), TIndex({11, 13, 15}));
}

TEST(NaoModel, ForwardKinematicsFollowsTheJoints) {
  // One joint turned at a time; where a link further down ends up.
  struct Case {
    const char* name;
    int joint;
    float angle;
    int link;
    Vector3f p;
  };
  const float h = 1.5707964f;
  const Case cases[] = {
      // The knee bends the shank backwards: the ankle moves 0.1 behind the knee.
      {"left knee", JID_LLEG_4, -h, JID_LLEG_5, {-0.055f, -0.105f, 0.15f}},
      {"right knee", JID_RLEG_4, -h, JID_RLEG_5, {0.055f, -0.105f, 0.15f}},
      // Hip pitch swings thigh and shank forward about the hip joint.
      {"left hip pitch", JID_LLEG_3, h, JID_LLEG_5, {-0.055f, 0.21f, 0.275f}},
      // Hip roll about the forward axis moves the ankle sideways.
      {"right hip roll", JID_RLEG_2, h, JID_RLEG_5, {0.055f - 0.22f, -0.005f, 0.27f}},
      // The ankle joints do not move the ankle-roll joint.
      {"left ankle pitch", JID_LLEG_5, 0.7f, JID_LLEG_6, {-0.055f, -0.005f, 0.05f}},
  };
  for (const Case& c : cases) {
    Nao nao;
    nao.uLINK[c.joint].q = c.angle;
    nao.ForwardKinematics(JID_ROOT);
    ExpectNear(nao.uLINK[c.link].p, c.p, 1e-6f, c.name);
    // The other leg stays in the zero posture.
    const int other = (c.link % 2 == 0) ? JID_RLEG_5 : JID_LLEG_5;
    ExpectNear(nao.uLINK[other].p, Nao().uLINK[other].p, 0, c.name);
  }

  // A turned and moved torso carries the whole tree, attitude included.
  Nao nao;
  const Matrix torso = Pose(1, 2, 0.3f, 0.4f, 0.2f);
  nao.uLINK[JID_ROOT].R = torso;
  nao.uLINK[JID_ROOT].p = torso.Pos();
  nao.uLINK[JID_LLEG_4].q = -0.5f;
  nao.ForwardKinematics(JID_ROOT);
  Nao still;
  still.uLINK[JID_LLEG_4].q = -0.5f;
  still.ForwardKinematics(JID_ROOT);
  const Vector3f rel = still.uLINK[JID_LLEG_6].p - still.uLINK[JID_ROOT].p;
  ExpectNear(nao.uLINK[JID_LLEG_6].p, torso * rel, 1e-6f, "moved torso");
  EXPECT_LT(AngleBetween(nao.uLINK[JID_LLEG_6].R, torso * still.uLINK[JID_LLEG_6].R), 1e-3);
  // Leg attitudes carry no translation even below a translated torso.
  ExpectNear(nao.uLINK[JID_LLEG_6].R.Pos(), Vector3f(0, 0, 0), 0, "leg R translation");
}

TEST(NaoModel, UpdateLinkTakesThePerceivedAnglesInDegrees) {
  Nao nao;
  wm.m_HJ[JID_LLEG_4].fAngle = -90;
  wm.m_HJ[JID_HEAD_1].fAngle = 45;
  wm.m_HJ[JID_RLEG_2].fAngle = 10;
  nao.UpdateLink();
  EXPECT_FLOAT_EQ(nao.uLINK[JID_LLEG_4].q, -1.5707964f);
  EXPECT_FLOAT_EQ(nao.uLINK[JID_HEAD_1].q, 0.7853982f);
  EXPECT_FLOAT_EQ(nao.uLINK[JID_RLEG_2].q, 0.17453292f);
  ExpectNear(nao.uLINK[JID_LLEG_5].p, Vector3f(-0.055f, -0.105f, 0.15f), 1e-6f, "bent knee");

  // All angles back to 0: the zero posture again.
  for (HJInfo& j : wm.m_HJ) j.fAngle = 0;
  nao.UpdateLink();
  const Nao fresh;
  for (int id = JID_LLEG_1; id <= JID_RLEG_6; ++id) {
    EXPECT_EQ(nao.uLINK[id].q, 0.0f);
    ExpectNear(nao.uLINK[id].p, fresh.uLINK[id].p, 1e-7f, nao.uLINK[id].name);
    EXPECT_TRUE(IsRi(nao.uLINK[id].R));
  }
}

TEST(NaoModel, WorldUpdateRefreshesTheModelFromThePreviousAngles) {
  // The world model's angles of the previous message are in wm.m_HJ; the
  // parser holds this message's (all 0).
  wm.m_HJ[JID_LLEG_4].fAngle = -90;
  for (HJInfo& j : SenseParse.m_HJ) j.fAngle = 0;
  wm.UpdateBasicInfo();
  EXPECT_FLOAT_EQ(gNao.uLINK[JID_LLEG_4].q, -1.5707964f);
  ExpectNear(gNao.uLINK[JID_LLEG_5].p, Vector3f(-0.055f, -0.105f, 0.15f), 1e-6f, "bent knee");
  EXPECT_EQ(wm.m_HJ[JID_LLEG_4].fAngle, 0.0);
  wm.UpdateBasicInfo();
  EXPECT_EQ(gNao.uLINK[JID_LLEG_4].q, 0.0f);
}

TEST(NaoIK, FootStraightBelowTheHip) {
  for (bool left : {true, false}) {
    Nao nao;
    const Matrix torso = Pose(0, 0, 0.33f);
    const float hipX = left ? -0.055f : 0.055f;
    // Ankle joint right below the hip joint (-0.01 forward, 0.215 high).
    const Matrix foot = Pose(hipX, 0.02f, 0.035f);
    ASSERT_TRUE(nao.IK_leg(torso, foot, left));
    const float* q = nao.GetIKJointAngle().get();
    const int* leg = left ? kLeftLeg : kRightLeg;
    EXPECT_NEAR(q[leg[0]], 0.0f, 1e-4f) << "hip yaw";
    EXPECT_NEAR(q[leg[1]], 0.0f, 1e-4f) << "hip roll";
    EXPECT_NEAR(q[leg[5]], 0.0f, 1e-4f) << "ankle roll";
    EXPECT_NEAR(q[leg[2]] + q[leg[3]] + q[leg[4]], 0.0f, 1e-3f) << "pitches";
    // The knee closes the triangle of thigh, shank and hip-ankle distance;
    // the thigh leans forward by its 0.005 offset over 0.12.
    const double A = std::sqrt(0.014425), B = 0.1, L = 0.215 - 0.07;
    const double knee = std::asin(0.005 / A) - std::acos((L * L - A * A - B * B) / (2 * A * B));
    // 1 mm of hip-ankle distance is about 0.012 rad of knee here.
    EXPECT_NEAR(q[leg[3]], knee, 0.015) << "knee";
    EXPECT_NEAR(q[leg[3]], -1.68f, 0.02f) << "knee";
  }
}

TEST(NaoIK, ClosedFormLeftLegKeepsTheAttitude) {
  // Without the refinement the left leg's attitude is exact and its position
  // a few millimetres off (the knee's lateral offset is not in the triangle).
  Nao nao;
  const Matrix torso = Pose(0, 0, 0.33f);
  for (float yaw : {-0.3f, 0.0f, 0.2f}) {
    const Matrix ankle = AnkleOf(Pose(-0.07f, 0.04f, 0.04f, yaw));
    Matrix hip = torso;
    hip.Pos() = torso * nao.NAO_Dl;
    ASSERT_TRUE(nao.IK_leg(hip, nao.NAO_A, nao.NAO_B, ankle, true));
    const Matrix got = AnkleByForwardKinematics(torso, nao.mIKJointAngle.get(), true);
    EXPECT_LT(AngleBetween(got, ankle), 1e-3) << yaw;
    EXPECT_LT((got.Pos() - ankle.Pos()).Length(), 0.01f) << yaw;
  }
}

TEST(NaoIK, ReachesAGridOfFootPosesWithBothLegs) {
  const Matrix torsos[] = {Pose(0, 0, 0.33f), Pose(0.01f, 0.02f, 0.32f, 0.1f, 0.15f)};
  int checked = 0;
  for (bool left : {true, false}) {
    Nao nao;
    const float hipX = left ? -0.055f : 0.055f;
    for (const Matrix& torso : torsos) {
      for (float dx : {-0.04f, 0.0f, 0.04f}) {
        for (float dy : {-0.06f, 0.0f, 0.06f}) {
          for (float z : {0.03f, 0.07f}) {
            for (float yaw : {-0.3f, -0.15f, 0.0f, 0.15f, 0.3f}) {
              const Matrix foot = Pose(torso.Pos().x() + hipX + dx, torso.Pos().y() + 0.02f + dy,
                                       z, yaw);
              const std::string where = std::string(left ? "left" : "right") +
                                        " dx=" + std::to_string(dx) + " dy=" + std::to_string(dy) +
                                        " z=" + std::to_string(z) + " yaw=" + std::to_string(yaw);
              ASSERT_TRUE(nao.IK_leg(torso, foot, left)) << where;
              const Matrix want = AnkleOf(foot);
              const Matrix got = AnkleByForwardKinematics(torso, nao.mIKJointAngle.get(), left);
              const double dp = (got.Pos() - want.Pos()).Length();
              const double da = AngleBetween(got, want);
              // The refinement stops below 1 mm and 1 mrad of error; an
              // attitude within 0.001 per matrix element already counts as
              // reached, which allows up to sqrt(3) mrad of turn.
              EXPECT_LT(dp, 1e-3) << where;
              EXPECT_LT(da, 1.75e-3) << where;
              ++checked;
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(checked, 2 * 2 * 3 * 3 * 2 * 5);
}

TEST(NaoIK, WritesOnlyTheSolvedLeg) {
  Nao nao;
  float* q = nao.mIKJointAngle.get();
  for (int i = 0; i < 24; ++i) q[i] = 100.0f + i;
  ASSERT_TRUE(nao.IK_leg(Pose(0, 0, 0.33f), Pose(0.06f, 0.03f, 0.04f, 0.2f), false));
  for (int i = 0; i < 24; ++i) {
    const bool rightLeg = i >= JID_RLEG_1 && i <= JID_RLEG_6 && i % 2 == 1;
    if (rightLeg) {
      EXPECT_LT(std::fabs(q[i]), 3.2f) << i;
    } else {
      EXPECT_EQ(q[i], 100.0f + i) << i;
    }
  }
}

TEST(NaoIK, UnreachablePoseLeavesTheAnglesUntouched) {
  struct Case {
    const char* name;
    Matrix foot;
  };
  const Case cases[] = {
      {"too far below", Pose(-0.055f, 0.02f, -0.1f)},
      {"too far aside", Pose(-0.3f, 0.02f, 0.1f)},
      {"ankle at the hip", Pose(-0.055f, 0.02f, 0.18f)},
      {"not a number", Pose(std::nanf(""), 0.02f, 0.05f)},
  };
  for (const Case& c : cases) {
    Nao nao;
    // A previous solution in place.
    ASSERT_TRUE(nao.IK_leg(Pose(0, 0, 0.33f), Pose(-0.055f, 0.02f, 0.05f), true));
    float before[24], qBefore[24];
    for (int i = 0; i < 24; ++i) {
      before[i] = nao.mIKJointAngle[i];
      qBefore[i] = nao.uLINK[i].q;
    }
    EXPECT_FALSE(nao.IK_leg(Pose(0, 0, 0.33f), c.foot, true)) << c.name;
    for (int i = 0; i < 24; ++i) {
      EXPECT_EQ(nao.mIKJointAngle[i], before[i]) << c.name << " " << i;
      EXPECT_EQ(nao.uLINK[i].q, qBefore[i]) << c.name << " " << i;
    }
  }
}

TEST(NaoIK, JointAngleHandleSharesTheSolution) {
  Nao nao;
  boost::shared_array<float> handle = nao.GetIKJointAngle();
  EXPECT_EQ(handle.get(), nao.mIKJointAngle.get());
  ASSERT_TRUE(nao.IK_leg(Pose(0, 0, 0.33f), Pose(-0.055f, 0.02f, 0.05f), true));
  EXPECT_EQ(handle[JID_LLEG_4], nao.uLINK[JID_LLEG_4].q);
  EXPECT_LT(handle[JID_LLEG_4], -0.5f);
}

TEST(NaoIK, RefinementErrorAndJacobian) {
  Nao nao;
  // The error of a pose against itself is zero; against a shifted and turned
  // copy it is the shift and the turn (world frame).
  Matrix now = Pose(0.1f, 0.2f, 0.3f, 0.5f, 0.2f);
  float err[6];
  nao.CalcVWerr(err, now, now);
  for (float e : err) EXPECT_NEAR(e, 0.0f, 1e-6f);
  Matrix turn;
  turn.Identity();
  turn.RotateZ(0.1f);
  Matrix ref = turn * now;
  ref.Pos() = now.Pos() + Vector3f(0.01f, -0.02f, 0.03f);
  nao.CalcVWerr(err, ref, now);
  const float want[6] = {0.01f, -0.02f, 0.03f, 0, 0, 0.1f};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(err[i], want[i], 2e-5f) << i;

  // Each Jacobian column predicts the motion of the ankle for a small turn
  // of its joint.
  for (int id : kLeftLeg) nao.uLINK[id].q = 0.2f;
  nao.ForwardKinematics(JID_ROOT);
  const TIndex route = nao.FindRoute(JID_LLEG_6);
  float data[6][6];
  float* J[6];
  for (int r = 0; r < 6; ++r) J[r] = data[r];
  nao.CalcJacobian(J, route);
  const float dq = 1e-3f;
  for (size_t k = 0; k < route.size(); ++k) {
    Nao moved;
    for (int id : kLeftLeg) moved.uLINK[id].q = 0.2f;
    moved.uLINK[route[k]].q += dq;
    moved.ForwardKinematics(JID_ROOT);
    const Vector3f dp = moved.uLINK[JID_LLEG_6].p - nao.uLINK[JID_LLEG_6].p;
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(dp[r] / dq, J[r][k], 2e-3f) << k << "," << r;
    Vector3f axis(J[3][k], J[4][k], J[5][k]);
    EXPECT_NEAR(axis.Length(), 1.0f, 1e-4f);
  }
}

}  // namespace
