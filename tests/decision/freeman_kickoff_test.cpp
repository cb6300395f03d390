// The free men at kick-off: uniform 8 waits behind the ball without touching
// it; 7 and 11 hold still for the first second of play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decision/decision.h"
#include "support/decision_driver.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::DecisionDriver;
using Names = std::vector<std::string>;

void ExpectAt(const Vector& v, double x, double y, double z) {
  EXPECT_NEAR(v.Vx, x, 1e-9);
  EXPECT_NEAR(v.Vy, y, 1e-9);
  EXPECT_NEAR(v.Vz, z, 1e-9);
}

// One cycle, returning what it printed.
std::string CycleOut(DecisionDriver& d) {
  testing::internal::CaptureStdout();
  d.Cycle();
  return testing::internal::GetCapturedStdout();
}

TEST(KickOffTaker, WalkToPointBeyondTheBall) {
  DecisionDriver d(8);
  d.SetPose(-1, 0);
  wm.m_vBallPos = Vector(0, 0, 0);
  ExpectAt(decision.EstimateWalkToPos_kickoff(), 2, 0, 0);
  // Lengths count the height: (4, 0, 3) is 5 long, stretched to 6.
  wm.m_vBallPos = Vector(3, 0, 3);
  ExpectAt(decision.EstimateWalkToPos_kickoff(), 7.8, 0, 6.6);
}

TEST(KickOffTaker, WaitsBehindTheBallWithoutTouchingIt) {
  DecisionDriver d(8);
  d.SetPlayMode("KickOff_Left");
  d.SetBall(0, 0);
  d.SetPose(-1, 0.4);
  // The real resets print their own traces; keep them out of the output.
  d.Answer("skill.ClearAll", true);
  d.Answer("ACT.ClearAll", true);
  d.FinishOnCall("skill.WalkTo", 2);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(CycleOut(d), "    skill.WalkTo\n") << i;
    EXPECT_EQ(d.Actions(), Names({"skill.WalkTo"})) << i;
    ExpectAt(d.First("skill.WalkTo").vTarget, -0.5, 0, 0);
  }
  // Arrived: it marks time there and walks again if the ball has moved;
  // it never kicks.
  EXPECT_EQ(decision.Motion_State, STEP_PERIOD);
  d.FinishOnCall("skill.StaticWalk", 2);
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"skill.StaticWalk"}));
  d.SetBall(0.3, -0.2);
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"skill.StaticWalk"}));
  EXPECT_EQ(decision.Motion_State, ACTION_READY);
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"skill.WalkTo"}));
  EXPECT_EQ(decision.Motion_State, WALK_PERIOD);
  ExpectAt(d.First("skill.WalkTo").vTarget, -0.2, -0.2, 0);
}

TEST(KickOffTaker, StandingOnTheBallDoesNothing) {
  DecisionDriver d(8);
  d.SetPlayMode("KickOff_Left");
  d.SetBall(0.2, 0);
  d.SetPose(0.2, 0);
  d.Cycle();
  EXPECT_TRUE(d.Calls().empty());
}

struct HoldRow {
  int unum;
  const char* kickOffMotion;  // empty: none
  bool holds;
};

const HoldRow kHold[] = {
    {7, "ACT.StaticWalk", true},
    {11, "ACT.Squat", true},
    {9, "", false},
    {10, "", false},
};

class KickOffSupport : public testing::TestWithParam<HoldRow> {};

TEST_P(KickOffSupport, OneSecondOfMarkingTimeIntoPlay) {
  const HoldRow r = GetParam();
  DecisionDriver d(r.unum, false);
  d.SetBall(0, 0);
  d.SetPose(-3, 1);
  wm.strategy_container->iClosestDistBallTeammateNum = 2;
  d.SetPlayMode("KickOff_Right");
  for (int i = 0; i < 3; ++i) {
    d.Cycle();
    EXPECT_EQ(d.Actions(), r.holds ? Names({r.kickOffMotion}) : Names());
  }

  d.SetPlayMode("PlayOn");
  int held = 0;
  bool estimated = false;
  for (int i = 0; i < 60 && !estimated; ++i) {
    const std::string out = CycleOut(d);
    estimated = out.find("最近的队友") != std::string::npos;
    if (!estimated && d.Actions() == Names({"ACT.StaticWalk"})) ++held;
  }
  EXPECT_TRUE(estimated);
  if (r.holds) {
    // 50 cycles of 0.02 s, give or take the rounding of the clock.
    EXPECT_GE(held, 49);
    EXPECT_LE(held, 50);
  } else {
    EXPECT_EQ(held, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Uniforms, KickOffSupport, testing::ValuesIn(kHold),
                         [](const testing::TestParamInfo<HoldRow>& i) {
                           return "Unum" + std::to_string(i.param.unum);
                         });

TEST(KickOffOpp, EveryFreeManMarksTime) {
  for (int unum = 7; unum <= 11; ++unum) {
    DecisionDriver d(unum);
    d.SetPlayMode("KickOff_Right");
    d.Cycle();
    EXPECT_EQ(d.Actions(), Names({"ACT.StaticWalk"})) << unum;
  }
}

}  // namespace
