// Role dispatch by uniform number and play-mode change detection.
#include <gtest/gtest.h>

#include <string>

#include "decision/decision.h"
#include "support/decision_driver.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::DecisionDriver;

// One row of the role table. The test derives the starting value of ShouldSay from sayAfter, so a
// row gives only the expected end state.
struct RoleCase {
  int unum;
  bool sayAfter;      // ShouldSay after Do, having been the opposite before
  const char* trace;  // a line only this role prints in open play
};

class Dispatch : public testing::TestWithParam<RoleCase> {};

TEST_P(Dispatch, UniformNumberChoosesTheRole) {
  const RoleCase c = GetParam();
  DecisionDriver d(c.unum);
  d.SetPlayMode("PlayOn");
  d.SetBall(2, 0);
  // Starts the flag at the opposite of the expected value, so a dispatch that never writes it
  // fails. For number 1 it goes in as false and must come out true.
  wm.ShouldSay = !c.sayAfter;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(d.Cycle());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(wm.ShouldSay, c.sayAfter);
  EXPECT_NE(out.find(c.trace), std::string::npos) << out;
  EXPECT_TRUE(decision.bHaveIntro);
}

// Numbers 2 and 6 expect one trace, 7 and 11 another, and 1 has its own, so the rows pin both
// sides of each switch between roles: 1 to 2 and 6 to 7.
INSTANTIATE_TEST_SUITE_P(Roles, Dispatch,
                         testing::Values(RoleCase{1, true, "**************CATCH_GOALIE**************\n"},
                                         RoleCase{2, false, "NORMAL_DEFEND\n"},
                                         RoleCase{6, false, "NORMAL_DEFEND\n"},
                                         RoleCase{7, false, "PlayOn\n"},
                                         RoleCase{11, false, "PlayOn\n"}),
                         [](const testing::TestParamInfo<RoleCase>& info) {
                           return "Unum" + std::to_string(info.param.unum);
                         });

TEST(DispatchGoalie, ReportsItsPositionAfterItsBehaviour) {
  DecisionDriver d(1);
  d.SetPlayMode("PlayOn");
  d.SetPose(-10.4, 0.5);
  d.SetBall(3, 0);
  testing::internal::CaptureStdout();
  d.Cycle();
  const std::string out = testing::internal::GetCapturedStdout();
  // The pattern spans the line break, so the ShouldSay line must directly follow the position
  // line.
  const size_t pos = out.find("wm.m_vSelfPos(-10.4 0.5 0)\nwm.ShouldSay");
  ASSERT_NE(pos, std::string::npos) << out;
  // If CATCH_PERIOD was not printed, find gives npos, the largest size_t, and this check fails
  // too.
  EXPECT_LT(out.find("CATCH_PERIOD\n"), pos);
}

TEST(DispatchOutside, NumbersOutsideTheTeamDoNothing) {
  // 0 and 12 lie just outside the range 1 to 11.
  for (int unum : {0, 12, -1}) {
    // Both starting values are tried, because with one alone a stray write of that same value
    // would go unnoticed.
    for (bool say : {false, true}) {
      SCOPED_TRACE(unum);
      DecisionDriver d(unum);
      d.SetPlayMode("PlayOn");
      wm.ShouldSay = say;
      testing::internal::CaptureStdout();
      EXPECT_FALSE(d.Cycle());
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
      EXPECT_EQ(wm.ShouldSay, say);
      EXPECT_TRUE(d.Calls().empty());
      // The mode was set to PlayOn, yet the stored one keeps its initial value: the play-mode
      // update does not run either.
      EXPECT_EQ(decision.LastPlayMode, "Unknown");
    }
  }
}

// Each step: the play mode of the cycle and whether bFirstCheck (set before
// the call) survives it.
struct ModeStep {
  const char* mode;
  bool kept;
};

TEST(PlayModeChange, EveryChangeClearsTheSetupFlag) {
  // Order matters: each step is compared with the mode the previous one left in LastPlayMode, so
  // the second PlayOn in a row keeps the flags.
  const ModeStep steps[] = {
      {"BeforeKickOff", false},  // from the initial "Unknown"
      {"BeforeKickOff", true},  {"KickOff_Left", false}, {"PlayOn", false},
      {"KickIn_Left", false},   {"PlayOn", false},       {"PlayOn", true},
  };
  for (bool goalie : {false, true}) {
    Decision dec;
    for (const ModeStep& s : steps) {
      SCOPED_TRACE(std::string(s.mode) + (goalie ? " goalie" : " field player"));
      wm.m_sPlayMode = s.mode;
      // Raised again before each step, since an earlier change has cleared the flags and a kept
      // one could not be told from a cleared one.
      dec.bFirstCheck = true;
      dec.GoalClear = true;
      dec.bHaveChoseGoalKickTar = true;
      dec.bHaveChoseRescueTar = true;
      if (goalie) {
        dec.UpdatePlayMode_Goalie();
        EXPECT_EQ(dec.bHaveChoseGoalKickTar, s.kept);
        EXPECT_EQ(dec.bHaveChoseRescueTar, s.kept);
        // Each role's update clears its own flags: the goalie's leaves GoalClear alone, the field
        // player's leaves bHaveChoseGoalKickTar.
        EXPECT_TRUE(dec.GoalClear);
      } else {
        dec.UpdatePlayMode();
        EXPECT_EQ(dec.GoalClear, s.kept);
        EXPECT_TRUE(dec.bHaveChoseGoalKickTar);
      }
      EXPECT_EQ(dec.bFirstCheck, s.kept);
      EXPECT_EQ(dec.LastPlayMode, s.mode);
    }
  }
}

TEST(PlayModeChange, StoppedPlayEndsTheGoaliesDive) {
  struct Case {
    const char* mode;
    MOTION_STATE before;
    MOTION_STATE after;
  };
  const Case cases[] = {
      {"PlayOn", CATCH_PERIOD, CATCH_PERIOD},
      {"KickIn_Left", CATCH_PERIOD, CLIMB_PERIOD},
      {"Goal_Right", CATCH_PERIOD, CLIMB_PERIOD},
      {"KickIn_Left", WALK_PERIOD, WALK_PERIOD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // A new Decision per case has LastPlayMode at "Unknown", so even PlayOn counts as a change.
    // Its row shows that a change alone does not end the dive.
    Decision dec;
    wm.m_sPlayMode = c.mode;
    wm.m_bNeedCheckFall = false;
    dec.Motion_State = c.before;
    dec.CatchFinish = true;
    dec.UpdatePlayMode_Goalie();
    EXPECT_EQ(dec.Motion_State, c.after);
    // True for the two rows that go from CATCH_PERIOD to CLIMB_PERIOD. Just those must turn the
    // fall check on and lower CatchFinish.
    const bool cut = c.before != c.after;
    EXPECT_EQ(wm.m_bNeedCheckFall, cut);
    EXPECT_EQ(dec.CatchFinish, !cut);
  }
}

TEST(Decision, StartsReady) {
  // Must precede the construction, which takes the y of vShootTarget from the goal position.
  wm.vGoalPos = Vector(10.5, 0.4, 0);
  Decision dec;
  EXPECT_EQ(dec.Motion_State, ACTION_READY);
  EXPECT_EQ(dec.Freeman_Situation, ATTACK_DRIBBLE);
  EXPECT_EQ(dec.Goalie_Situation, DEFEND_GOALIE);
  EXPECT_EQ(dec.Kick_Type, KICK_NONE);
  EXPECT_EQ(dec.CatchType, CATCH_NONE);
  EXPECT_EQ(dec.LastPlayMode, "Unknown");
  EXPECT_EQ(dec.Defend_Point.Vz, -1);
  EXPECT_EQ(dec.Attack_Point.Vz, -1);
  EXPECT_EQ(dec.vShootTarget.Vy, 0.4);
  EXPECT_FALSE(dec.bFirstCheck);
}

}  // namespace
