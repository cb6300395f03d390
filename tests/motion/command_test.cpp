// Joint control table and the effector command text.
#include <gtest/gtest.h>

#include <string>

#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "support/motion_driver.h"
#include "support/sightings.h"
#include "walk/naowalk.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::MotionDriver;

TEST(AdjustHJ, DeadBandAndProportionalVelocity) {
  struct Case {
    double current, target, gain, accuracy;
    bool reached;
    double velocity;  // when not reached
  };
  const Case cases[] = {
      {10, 10.5, 0.1, 1, true, 0},
      {10, 11, 0.1, 1, true, 0},      // exactly on the band edge
      {10, 30, 0.1, 1, false, 1.7},
      {10, -10, 0.5, 1, false, -8.5},
      {-45, 0, 0.2, 2, false, 7.65},
      {0, 4.9, 0.8, 5, true, 0},
  };
  for (const Case& c : cases) {
    ACT.ClearControl();
    MotionDriver::SetJoint(JID_LLEG_3, c.current);
    EXPECT_EQ(ACT.AdjustHJ(JID_LLEG_3, c.target, c.gain, c.accuracy), c.reached)
        << c.current << " -> " << c.target;
    EXPECT_EQ(MotionDriver::Commanded(JID_LLEG_3), !c.reached);
    if (!c.reached) {
      EXPECT_NEAR(MotionDriver::Velocity(JID_LLEG_3), c.velocity, 1e-9);
    }
  }
}

TEST(AdjustHJ, LaterRequestReplacesEarlierUnlessInsideItsBand) {
  MotionDriver::SetJoint(JID_LLEG_6, 2);
  ACT.AdjustHJ(JID_LLEG_6, 0, 1, 1);  // |2 - 0| > 1: commanded toward 0
  ACT.AdjustHJ(JID_LLEG_6, 2.3, 1, 1);  // already within 1 degree: no change
  EXPECT_NEAR(MotionDriver::Velocity(JID_LLEG_6), -2 * 0.85, 1e-12);
  ACT.AdjustHJ(JID_LLEG_6, 12, 1, 1);
  EXPECT_NEAR(MotionDriver::Velocity(JID_LLEG_6), 10 * 0.85, 1e-12);
}

TEST(ClearControl, UncommandsButKeepsTheSentMark) {
  ACT.HJControl[JID_RARM_2].fAngle = 3;
  ACT.HJControl[JID_RARM_2].bCtrled = true;
  ACT.HJControl[JID_RARM_2].bChanged = true;
  ACT.ClearControl();
  EXPECT_EQ(ACT.HJControl[JID_RARM_2].fAngle, 0);
  EXPECT_FALSE(ACT.HJControl[JID_RARM_2].bCtrled);
  EXPECT_TRUE(ACT.HJControl[JID_RARM_2].bChanged);
}

TEST(DealWithDouble, TwoDecimalsInShortestForm) {
  const std::pair<double, std::string> cases[] = {
      {1.7, "1.7"},       {-3.41, "-3.4"},   {-3.4, "-3.39"},          {12, "12"},
      {0, "0"},           {-0.12, "-0.11"},        {0.125, "0.13"},
      {0.004, "0"},       {-0.006, "0"},           {2.999, "3"},
      {-1.0049, "-0.99"},    {123.456, "123.46"},     {12345.678, "12345.7"},
      {-98765.4321, "-98765.4"}, {1234567, "1.23457e+06"},
  };
  for (const auto& c : cases) EXPECT_EQ(ACT.DealWithDouble(c.first), c.second) << c.first;
}

TEST(JointKeys, EffectorKeysFillTheTableInJointOrder) {
  const std::string expected[kJointCount] = {
      "he1",  "he2",  "lae1", "rae1", "lae2", "rae2", "lae3", "rae3", "lae4", "rae4", "lle1",
      "rle1", "lle2", "rle2", "lle3", "rle3", "lle4", "rle4", "lle5", "rle5", "lle6", "rle6"};
  for (int i = 0; i < kJointCount; ++i) {
    EXPECT_EQ(ACT.HJControl[i].sName, expected[i]);
    std::string perceptor = expected[i];
    perceptor[perceptor.size() - 2] = 'j';
    EXPECT_EQ(JointPerceptorKey(i), perceptor);
  }
  for (int id : {-1, int(JID_ROOT), int(JID_NULL), int(JID_UNKNOW), 1000}) {
    EXPECT_STREQ(JointEffectorKey(id), "");
    EXPECT_STREQ(JointPerceptorKey(id), "");
  }
}

// A fallen field player far from the ball: no tracking, only the neck pitch
// (already at -15, so inside its band) and what the motions asked for.
class CommandText : public ::testing::Test {
 protected:
  void SetUp() override {
    wm.m_iUnum = 2;
    wm.m_cIsGrovel = true;
    wm.m_vSelfPos = Vector(0, 0, 0);
    wm.m_vBallPos = Vector(5, 0, 0);
    MotionDriver::SetAllJoints(0);
    MotionDriver::SetJoint(JID_HEAD_2, -15);
  }
};

TEST_F(CommandText, ItemsInJointOrderAndStopItemsOnce) {
  ACT.ClearControl();
  ACT.AdjustHJ(JID_RLEG_2, 20, 0.1, 1);   // 1.7
  ACT.AdjustHJ(JID_HEAD_1, -4, 1, 1);     // -3.4, written -3.39 by the rounding rule
  ACT.AdjustHJ(JID_LLEG_2, 10, 1.0 / 0.85 * 1.2, 1);  // 12
  EXPECT_EQ(ACT.MakeCommand(), "(he1 -3.39)(lle2 12)(rle2 1.7)");

  ACT.ClearControl();
  ACT.AdjustHJ(JID_LLEG_2, 10, 0.1, 1);
  EXPECT_EQ(ACT.MakeCommand(), "(he1 0)(lle2 0.85)(rle2 0)");

  ACT.ClearControl();
  EXPECT_EQ(ACT.MakeCommand(), "(lle2 0)");

  ACT.ClearControl();
  EXPECT_EQ(ACT.MakeCommand(), "");
}

TEST_F(CommandText, HeadTrackingOverridesAMotionsNeckRequest) {
  wm.m_cIsGrovel = false;
  wm.m_iUnum = 1;  // the goalie: no localisation attempt
  wm.m_vBallPos = Vector(0.5, 0, 0);
  SenseParse.m_PolBallPos.PolPos.Py = 60;
  MotionDriver::SetJoint(JID_HEAD_2, 0);
  ACT.ClearControl();
  ACT.AdjustHJ(JID_HEAD_1, 30, 0.5, 1);  // what a motion asked for the neck
  ACT.AdjustHJ(JID_HEAD_2, 40, 0.5, 1);
  ACT.MakeCommand();
  // Near the ball: pitch toward -30, yaw toward 60 / 5 with gain 0.3.
  EXPECT_NEAR(MotionDriver::Velocity(JID_HEAD_2), -30 * 0.1 * 0.85, 1e-12);
  EXPECT_NEAR(MotionDriver::Velocity(JID_HEAD_1), 12 * 0.3 * 0.85, 1e-12);
}

TEST_F(CommandText, NeckByBallDistanceAndAngle) {
  struct Case {
    double ballX;     // ball at (ballX, 0), robot at the origin
    double ballAng;   // parser's ball angle
    double neckYaw;
    double pitchTarget;
    bool yawCommanded;
    double yawTarget;
  };
  const Case cases[] = {
      {0.5, 60, 0, -30, true, 12},
      {0.5, 30, 20, -30, true, 10},   // 30 + 20 > 45: (30 + 20) / 5
      {0.5, 30, 10, -30, true, 0},    // 40: centre the head
      {0.5, -80, 0, -30, true, -16},
      {0.8, 20, 5, -30, true, 0},     // 0.8 m counts as near
      {0.81, 60, 0, -15, false, 0},   // far: no yaw request (goalie, ball unseen)
  };
  wm.m_cIsGrovel = false;
  wm.m_iUnum = 1;
  for (const Case& c : cases) {
    wm.m_vBallPos = Vector(c.ballX, 0, 0);
    SenseParse.m_PolBallPos.PolPos.Py = c.ballAng;
    SenseParse.m_PolBallPos.bCanSee = false;
    MotionDriver::SetJoint(JID_HEAD_1, c.neckYaw);
    MotionDriver::SetJoint(JID_HEAD_2, 0);
    ACT.ClearControl();
    ACT.MakeCommand();
    EXPECT_NEAR(MotionDriver::Velocity(JID_HEAD_2), c.pitchTarget * 0.1 * 0.85, 1e-12)
        << c.ballX;
    const bool yawMoves = c.yawCommanded && std::abs(c.yawTarget - c.neckYaw) > 1;
    EXPECT_EQ(MotionDriver::Commanded(JID_HEAD_1), yawMoves) << c.ballX << " " << c.ballAng;
    if (yawMoves) {
      EXPECT_NEAR(MotionDriver::Velocity(JID_HEAD_1), (c.yawTarget - c.neckYaw) * 0.3 * 0.85,
                  1e-12);
    }
  }
}

// The goalie scans after more than 10 cycles without the ball: toward -70,
// turning back at -60, then toward 70, turning again beyond 60.
TEST_F(CommandText, GoalieHeadScanStartsAfterTenUnseenCyclesAndSwings) {
  wm.m_cIsGrovel = false;
  wm.m_iUnum = 1;
  SenseParse.m_PolBallPos.bCanSee = false;
  for (int cycle = 1; cycle <= 10; ++cycle) {
    ACT.ClearControl();
    ACT.MakeCommand();
    EXPECT_FALSE(MotionDriver::Commanded(JID_HEAD_1)) << cycle;
  }
  ACT.ClearControl();
  ACT.MakeCommand();
  EXPECT_NEAR(MotionDriver::Velocity(JID_HEAD_1), -70 * 0.1 * 0.85, 1e-12);

  MotionDriver::SetJoint(JID_HEAD_1, -61);  // past the turning point
  ACT.ClearControl();
  ACT.MakeCommand();
  EXPECT_NEAR(MotionDriver::Velocity(JID_HEAD_1), (70 + 61) * 0.1 * 0.85, 1e-12);

  MotionDriver::SetJoint(JID_HEAD_1, 0);  // keeps sweeping toward 70
  ACT.ClearControl();
  ACT.MakeCommand();
  EXPECT_NEAR(MotionDriver::Velocity(JID_HEAD_1), 70 * 0.1 * 0.85, 1e-12);

  // Beyond 60 the sweep turns: this cycle still toward 70, the next toward -70.
  MotionDriver::SetJoint(JID_HEAD_1, 61);
  ACT.ClearControl();
  ACT.MakeCommand();
  EXPECT_NEAR(MotionDriver::Velocity(JID_HEAD_1), (70 - 61) * 0.1 * 0.85, 1e-12);
  ACT.ClearControl();
  ACT.MakeCommand();
  EXPECT_NEAR(MotionDriver::Velocity(JID_HEAD_1), (-70 - 61) * 0.1 * 0.85, 1e-12);

  // Seeing the ball stops the scan at once and restarts the count.
  SenseParse.m_PolBallPos.bCanSee = true;
  SenseParse.m_PolBallPos.PolPos.Py = 0;
  MotionDriver::SetJoint(JID_HEAD_1, 0);
  ACT.ClearControl();
  ACT.MakeCommand();
  EXPECT_FALSE(MotionDriver::Commanded(JID_HEAD_1));
  SenseParse.m_PolBallPos.bCanSee = false;
  for (int cycle = 1; cycle <= 10; ++cycle) {
    ACT.ClearControl();
    ACT.MakeCommand();
    EXPECT_FALSE(MotionDriver::Commanded(JID_HEAD_1)) << cycle;
  }
}

// A standing field player turns its neck to the ball; while the walking
// engine steps, and for 50 cycles after the decision last walked to a point,
// the neck stays within 40 degrees of straight ahead, so that the way ahead
// stays in the camera's view (and a ball up to 100 degrees aside with it).
TEST_F(CommandText, WalkerKeepsTheWayAheadInView) {
  struct Case {
    const char* what;
    bool engineDriven;  // the engine ran a phase this cycle
    bool inSteps;       // ... and is in its steps (not the start posture)
    int walkToAgo;      // cycles since the decision's last walk to a point (-1: never)
    double neckYaw;
    double ballAng;     // the ball's bearing from the camera
    double yawTarget;
  };
  const Case cases[] = {
      {"stepping, ball far left", true, true, -1, 0, 80, 40},
      {"stepping, ball far right", true, true, -1, 0, -95, -40},
      {"stepping, ball near ahead", true, true, -1, 0, 20, 20},
      {"stepping, neck turned, ball beyond the bound", true, true, -1, 50, 10, 40},
      {"stepping, neck turned, ball within", true, true, -1, 30, -25, 5},
      {"standing, walked to a point this cycle", false, false, 0, 0, 80, 40},
      {"standing, walked to a point 50 cycles ago", false, false, 50, 0, -80, -40},
      {"standing, walked to a point 51 cycles ago", false, false, 51, 0, -80, -80},
      {"engine left in its steps long ago", false, true, -1, 0, 80, 80},
      {"engine in its start posture", true, false, -1, 0, 80, 80},
  };
  wm.m_cIsGrovel = false;
  wm.m_iUnum = 4;
  wm.m_bIsLeft = true;
  wm.InitFlagPos();
  wm.m_vBallPos = Vector(5, 0, 0);
  const int kNow = 500;
  for (const Case& c : cases) {
    if (c.walkToAgo >= 0) {
      wm.m_iCycle = kNow - c.walkToAgo;
      ACT.LookAlongTheWay();
    }
    wm.m_iCycle = kNow;
    // Standing at the centre facing their goal: their posts and corner flags
    // are in view, so the player knows where it is.
    const testsupport::Pose pose{0, 0, 0, c.neckYaw};
    for (int i = 0; i < FLAG_NUM; ++i) {
      SenseParse.m_PolFlagPos[i].PolPos = testsupport::SightOf(pose, testsupport::LandmarkPos(i, true));
      SenseParse.m_PolFlagPos[i].bCanSee = testsupport::InView(SenseParse.m_PolFlagPos[i].PolPos);
    }
    SenseParse.m_PolBallPos.bCanSee = true;
    SenseParse.m_PolBallPos.PolPos.Py = c.ballAng;
    naowalk.mPhase = c.inSteps ? NORMAL_STEP : PREPARE;
    naowalk.mLastRunCycle = c.engineDriven ? kNow : kNow - 20;
    MotionDriver::SetJoint(JID_HEAD_1, c.neckYaw);
    ACT.ClearControl();
    ACT.MakeCommand();
    ASSERT_TRUE(MotionDriver::Commanded(JID_HEAD_1)) << c.what;
    EXPECT_NEAR(MotionDriver::Velocity(JID_HEAD_1), (c.yawTarget - c.neckYaw) * 0.1 * 0.85, 1e-9) << c.what;
    // The next case starts with no walk to a point for long.
    wm.m_iCycle = kNow - 200;
    ACT.LookAlongTheWay();
  }
}

TEST_F(CommandText, FallenFieldPlayerNeitherTracksNorScans) {
  SenseParse.m_PolBallPos.bCanSee = false;
  for (int cycle = 1; cycle <= 30; ++cycle) {
    ACT.ClearControl();
    EXPECT_EQ(ACT.MakeCommand(), "") << cycle;
  }
}

}  // namespace
