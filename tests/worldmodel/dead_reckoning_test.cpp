#include <gtest/gtest.h>

#include <cmath>

#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "support/scenario.h"
#include "walk/nao.h"
#include "worldmodel/dead_reckoning.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::Scenario;

// A body standing upright with its weight on one foot.
DeadReckoning::Body Standing(bool leftSupport, double yawRate) {
  DeadReckoning::Body b;
  b.dt = 0.02;
  b.upright = true;
  b.yawRate = yawRate;
  b.leftLoad = leftSupport ? 40 : 2;
  b.rightLoad = leftSupport ? 2 : 40;
  b.leftAnkle = Vector(-0.055, 0, -0.3);
  b.rightAnkle = Vector(0.055, 0, -0.3);
  return b;
}

// A field-frame offset as the torso sees it, facing `heading` degrees:
// x to the right, y forward.
Vector TorsoFrame(const Vector& field, double heading) {
  const double h = heading * 3.141592653589793 / 180;
  return Vector(field.Vx * std::sin(h) - field.Vy * std::cos(h), field.Vx * std::cos(h) + field.Vy * std::sin(h),
                field.Vz);
}

TEST(DeadReckoning, TurnFromTheGyroAndTravelFromTheSupportingFoot) {
  struct Case {
    const char* what;
    bool leftSupport;
    bool upright;
    double load;          // on the supporting foot
    double yawRate;       // deg/s
    double ankleDx, ankleDy;  // the supporting ankle's motion per cycle, torso frame
    double bodyAng;
    double turn;          // expected after 50 cycles
    double travelX, travelY;
  };
  const Case cases[] = {
      {"turning left on the spot", true, true, 40, 30, 0, 0, 0, 30, 0, 0},
      {"turning right on the spot", false, true, 40, -45, 0, 0, 150, -45, 0, 0},
      {"walking forward facing +y, left foot down", true, true, 40, 0, 0, -0.004, 90, 0, 0, 0.2},
      {"walking forward facing +x, right foot down", false, true, 40, 0, 0, -0.004, 0, 0, 0.2, 0},
      {"walking backward facing -x", true, true, 40, 0, 0, 0.002, 180, 0, 0.1, 0},
      {"side step to the right facing +x", true, true, 40, 0, -0.002, 0, 0, 0, 0, -0.1},
      {"lying on the ground", true, false, 40, 30, 0, -0.004, 0, 0, 0, 0},
      {"no foot carries the robot", true, true, 3, 30, 0, -0.004, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    DeadReckoning r;
    r.FixPosition(Vector(1, 2, 0));
    r.FixFacing(c.bodyAng);
    DeadReckoning::Body b = Standing(c.leftSupport, c.yawRate);
    b.upright = c.upright;
    (c.leftSupport ? b.leftLoad : b.rightLoad) = c.load;
    Vector& ankle = c.leftSupport ? b.leftAnkle : b.rightAnkle;
    // Turning on the spot, the planted foot stays where it is on the field,
    // so the torso sees it turn the other way.
    const Vector planted(0.05, -0.03, -0.3);
    double heading = c.bodyAng;
    // The first cycle takes the foot's place; 50 more move it.
    for (int i = 0; i <= 50; ++i) {
      if (c.yawRate != 0) {
        heading += c.yawRate * b.dt;
        ankle = TorsoFrame(planted, heading);
      }
      r.Step(b, c.bodyAng);
      ankle = ankle + Vector(c.ankleDx, c.ankleDy, 0);
    }
    const double turned = c.turn * 51 / 50;
    EXPECT_NEAR(WorldModel::NormalizeAng(r.BodyAngle() - (c.bodyAng + turned)), 0, 1e-6) << c.what;
    EXPECT_NEAR(r.Position().Vx, 1 + c.travelX, 1e-6) << c.what;
    EXPECT_NEAR(r.Position().Vy, 2 + c.travelY, 1e-6) << c.what;
  }
}

TEST(DeadReckoning, ChangingTheSupportingFootDoesNotMoveTheRobot) {
  DeadReckoning r;
  r.FixPosition(Vector(0, 0, 0));
  r.FixFacing(0);
  r.Step(Standing(true, 0), 0);
  r.Step(Standing(true, 0), 0);
  // The ankles stand 0.11 m apart: taking the other as the reference must
  // not count that as a step.
  r.Step(Standing(false, 0), 0);
  r.Step(Standing(false, 0), 0);
  EXPECT_NEAR(r.Position().Vx, 0, 1e-9);
  EXPECT_NEAR(r.Position().Vy, 0, 1e-9);
}

// A damaged gyroscope or joint reading leaves the reckoned pose where it was.
TEST(DeadReckoning, ADamagedReadingIsNoMotion) {
  const double kBad[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
  for (const double bad : kBad) {
    for (int field = 0; field < 2; ++field) {
      DeadReckoning r;
      r.FixPosition(Vector(1, 2, 0));
      r.FixFacing(30);
      DeadReckoning::Body b = Standing(true, 20);
      r.Step(b, 30);
      if (field == 0) {
        b.yawRate = bad;
      } else {
        b.leftAnkle = Vector(bad, 0, -0.3);
      }
      r.Step(b, 30);
      EXPECT_TRUE(std::isfinite(r.BodyAngle())) << bad << " " << field;
      EXPECT_TRUE(std::isfinite(r.Position().Vx) && std::isfinite(r.Position().Vy)) << bad << " " << field;
    }
  }
}

TEST(DeadReckoning, UsedOnlyAfterTheCamerasGapAndWithinItsBounds) {
  DeadReckoning r;
  EXPECT_FALSE(r.PositionBlind()) << "no fix yet";
  EXPECT_FALSE(r.FacingBlind()) << "no fix yet";
  r.FixPosition(Vector(0, 0, 0));
  r.FixFacing(0);
  DeadReckoning::Body b = Standing(true, 20);
  struct Mark {
    int cycles;  // after the fixes
    bool blind;
  };
  const Mark marks[] = {{3, false}, {7, false}, {8, true}, {495, true}, {505, false}};
  int done = 0;
  for (const Mark& m : marks) {
    for (; done < m.cycles; ++done) {
      r.Step(b, 0);
      b.leftAnkle = b.leftAnkle + Vector(0, -0.01, 0);
    }
    EXPECT_EQ(r.PositionBlind(), m.blind) << m.cycles << " cycles";
    EXPECT_EQ(r.FacingBlind(), m.blind) << m.cycles << " cycles";
  }
  // 5 m walked, counted up to the bound.
  EXPECT_NEAR(r.Position().GetMod(), DeadReckoning::kMaxTravel, 1e-9);
  // A fix starts both again.
  r.FixPosition(Vector(4, -1, 0));
  r.FixFacing(-120);
  EXPECT_FALSE(r.PositionBlind());
  EXPECT_EQ(r.Position().Vx, 4);
  EXPECT_EQ(r.Position().Vy, -1);
  EXPECT_EQ(r.BodyAngle(), -120);
}

// ---- in the world model ----

// Upright on both feet, the weight on the left one, turning at yawRate.
void StandOnLeftFoot(double yawRate) {
  SenseParse.m_Acc.az = 9.8;
  SenseParse.m_frp_lf.dz = 30;
  SenseParse.m_frp_rf.dz = 15;
  SenseParse.m_Gyro.dz = yawRate;
}

double LeftAnkleForward() {
  gNao.UpdateLink();
  return gNao.uLINK[JID_LLEG_6].p.y();
}

TEST(DeadReckoningInTheWorldModel, BlindTheFacingFollowsTheGyroAndThePositionTheSteps) {
  struct Case {
    const char* what;
    bool isLeft;
    double x, y, facing;
    double yawRate;     // deg/s while blind
    double hipPitch;    // left hip pitch reached while blind (deg)
  };
  const Case cases[] = {
      {"left team by the upper side line, turning right", true, 2, 6.5, 90, -40, 0},
      {"right team by the lower side line, turning left", false, -3, -6.5, -90, 60, 0},
      {"left team walking towards the side line", true, 1, 6, 90, 0, -20},
  };
  for (const Case& c : cases) {
    Scenario scene(9, c.isLeft);
    scene.SetPose(c.x, c.y, c.facing);
    scene.ShowLandmarks({F_F1L, F_F1R});
    StandOnLeftFoot(0);
    for (int j = 0; j < 22; ++j) SenseParse.m_HJ[j].fAngle = 0;
    scene.Run(5);
    EXPECT_NEAR(wm.m_dBodyAng, c.facing, 0.5) << c.what;
    // Where the landmarks put it (the head height moves the fix off the
    // truth near a side line).
    const Vector fix = wm.m_vSelfPos;

    // The support ankle's forward offset before and after the hip moves.
    const double before = LeftAnkleForward();
    wm.m_HJ[JID_LLEG_3].fAngle = static_cast<float>(c.hipPitch);
    const double after = LeftAnkleForward();
    wm.m_HJ[JID_LLEG_3].fAngle = 0;

    scene.ShowLandmarks({});
    StandOnLeftFoot(c.yawRate);
    SenseParse.m_HJ[JID_LLEG_3].fAngle = static_cast<float>(c.hipPitch);
    scene.Run(50);  // 1 s
    // The turn counts from the last cycle with landmarks.
    const double turn = c.yawRate * 1.0;
    EXPECT_NEAR(WorldModel::NormalizeAng(wm.m_dBodyAng - (c.facing + turn)), 0, 1) << c.what;
    EXPECT_NEAR(WorldModel::NormalizeAng(wm.m_dFaceAng - wm.m_dBodyAng), 0, 1e-9) << c.what;
    if (c.hipPitch != 0) {
      // The leg's motion shows one message late in the kinematic model; the
      // torso moves against the planted foot.
      const double a = c.facing * 3.141592653589793 / 180;
      const double walked = before - after;
      EXPECT_GT(std::fabs(walked), 0.05) << c.what << ": the hip moved the foot";
      EXPECT_NEAR(wm.m_vSelfPos.Vx, fix.Vx + walked * std::cos(a), 0.005) << c.what;
      EXPECT_NEAR(wm.m_vSelfPos.Vy, fix.Vy + walked * std::sin(a), 0.005) << c.what;
    }

    // The next landmarks put the pose back where the camera says.
    SenseParse.m_Gyro.dz = 0;
    scene.ShowLandmarks({F_F1L, F_F1R});
    scene.Run(2);
    EXPECT_NEAR(wm.m_dBodyAng, c.facing, 0.5) << c.what;
    EXPECT_NEAR(wm.m_vSelfPos.Vx, fix.Vx, 0.02) << c.what;
    EXPECT_NEAR(wm.m_vSelfPos.Vy, fix.Vy, 0.02) << c.what;
  }
}

TEST(DeadReckoningInTheWorldModel, LyingTheBlindPoseHolds) {
  // A robot lying on the ground takes no dead reckoning: its pose holds,
  // whatever the gyroscope says.
  Scenario scene(9, true);
  scene.SetPose(2, 6.5, 90);
  scene.ShowLandmarks({F_F1L, F_F1R});
  StandOnLeftFoot(0);
  scene.Run(5);
  const Vector fix = wm.m_vSelfPos;
  scene.ShowLandmarks({});
  SenseParse.m_Acc.az = 0;  // the torso lies on its side
  SenseParse.m_Gyro.dz = 50;
  SenseParse.m_HJ[JID_LLEG_3].fAngle = -20;
  scene.Run(50);
  EXPECT_NEAR(wm.m_dBodyAng, 90, 0.5);
  EXPECT_NEAR(wm.m_vSelfPos.Vx, fix.Vx, 1e-9);
  EXPECT_NEAR(wm.m_vSelfPos.Vy, fix.Vy, 1e-9);
}

}  // namespace
