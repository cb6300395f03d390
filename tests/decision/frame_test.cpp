// The shared frame: getting up after falls and the continuation of running
// multi-cycle motions, by role.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decision/decision.h"
#include "motion/acthandle.h"
#include "support/decision_driver.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::DecisionDriver;
using Names = std::vector<std::string>;

enum Role { kGoalie, kDefender, kFreeMan };

bool Continue(Role role) {
  switch (role) {
    case kGoalie:
      return decision.ContinueMotion_Goalie();
    case kDefender:
      return decision.ContinueMotion_DefendMan();
    case kFreeMan:
      return decision.ContinueMotion_FreeMan();
  }
  return false;
}

struct Row {
  Role role;
  MOTION_STATE state;
  KICK_TYPE kick;
  const char* request;
  int arg;              // iArg of the request
  Vector target;        // vTarget of the request
  bool stop;            // bStop of the request
  MOTION_STATE done;    // the state once the request reports finished
  bool clears;          // finishing resets skills and motions
};

const Vector kAvoid(-2, 3, 0);

const Row kRows[] = {
    {kDefender, StaticWalk_PERIOD, KICK_NONE, "ACT.StaticWalk", 0, Vector(), false, ACTION_READY, true},
    {kDefender, STEP_PERIOD, KICK_NONE, "skill.StaticWalk", 2, Vector(), false, ACTION_READY, true},
    {kDefender, KICK_PERIOD, KICK_NONE, "skill.KickBall", 0, Vector(), false, SQUAT_PERIOD, true},
    {kDefender, STOP_WALK_PERIOD, KICK_NONE, "skill.WalkStop", 0, Vector(), false, ACTION_READY, false},
    {kDefender, STOP_MICRO_PERIOD, KICK_NONE, "skill.MicroAdjustForShoot", 0, Vector(), true, ACTION_READY, false},
    {kDefender, STOP_MICRO_FREEKICK_PERIOD, KICK_NONE, "skill.MicroAdjustForFreeKick", 0, Vector(1.5, 0, 0), true, ACTION_READY, false},
    {kDefender, AVOID_PERIOD, KICK_NONE, "skill.WalkTo", 0, kAvoid, false, ACTION_READY, false},
    {kFreeMan, StaticWalk_PERIOD, KICK_NONE, "ACT.StaticWalk", 0, Vector(), false, ACTION_READY, true},
    {kFreeMan, STEP_PERIOD, KICK_NONE, "skill.StaticWalk", 4, Vector(), false, ACTION_READY, true},
    {kFreeMan, KICK_PERIOD, KICK, "skill.KickBall", 0, Vector(), false, StaticWalk_PERIOD, true},
    {kFreeMan, STOP_WALK_PERIOD, KICK_NONE, "skill.WalkStop", 0, Vector(), false, ACTION_READY, false},
    {kFreeMan, STOP_MICRO_PERIOD, KICK_NONE, "skill.MicroAdjustForShoot", 0, Vector(), true, ACTION_READY, false},
    {kFreeMan, AVOID_PERIOD, KICK_NONE, "skill.WalkTo", 0, kAvoid, false, ACTION_READY, false},
    {kGoalie, SQUAT_PERIOD, KICK_NONE, "ACT.StaticWalk", 0, Vector(), false, ACTION_READY, true},
    {kGoalie, STEP_PERIOD, KICK_NONE, "skill.StaticWalk", 2, Vector(), false, ACTION_READY, true},
    {kGoalie, KICK_PERIOD, KICK, "skill.KickBall", 0, Vector(), false, SQUAT_PERIOD, true},
    {kGoalie, STOP_WALK_PERIOD, KICK_NONE, "skill.WalkStop", 0, Vector(), false, ACTION_READY, false},
    {kGoalie, STOP_MICRO_PERIOD, KICK_NONE, "skill.MicroAdjustForShoot", 0, Vector(), true, ACTION_READY, false},
    {kGoalie, CATCH_PERIOD, KICK_NONE, "ACT.CatchBall", CATCH_RIGHT, Vector(), false, CLIMB_PERIOD, false},
};

class Continuation : public testing::TestWithParam<Row> {};

TEST_P(Continuation, RunsTheMotionUntilItReportsDone) {
  const Row r = GetParam();
  DecisionDriver d(r.role == kGoalie ? 1 : r.role == kDefender ? 2 : 8);
  decision.Motion_State = r.state;
  decision.Kick_Type = r.kick;
  decision.CatchType = CATCH_RIGHT;
  decision.Avoid_Team_Point = kAvoid;
  decision.bActionFinish = true;
  wm.m_bNeedCheckFall = false;
  d.FinishOnCall(r.request, 3);

  for (int call = 1; call <= 3; ++call) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(Continue(r.role));
    testing::internal::GetCapturedStdout();
    const std::vector<DecisionCall>& calls = d.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().sName, r.request);
    EXPECT_EQ(calls.front().iArg, r.arg);
    EXPECT_EQ(calls.front().vTarget.Vx, r.target.Vx);
    EXPECT_EQ(calls.front().vTarget.Vy, r.target.Vy);
    EXPECT_EQ(calls.front().bStop, r.stop);
    EXPECT_FALSE(calls.front().bClear);
    EXPECT_EQ(calls.size(), call == 3 && r.clears ? 3u : 1u);
    EXPECT_EQ(d.State(), call == 3 ? r.done : r.state) << "call " << call;
    d.Forget();
  }
  EXPECT_EQ(decision.Kick_Type, KICK_NONE);
  if (r.state == CATCH_PERIOD) {
    EXPECT_TRUE(wm.m_bNeedCheckFall);
  }
  if (r.done == ACTION_READY && r.state != STEP_PERIOD && r.state != AVOID_PERIOD) {
    EXPECT_FALSE(decision.bActionFinish);
  }
}

std::string RowName(const testing::TestParamInfo<Row>& info) {
  static const char* const roles[] = {"Goalie", "DefendMan", "FreeMan"};
  return std::string(roles[info.param.role]) + "_State" + std::to_string(info.param.state);
}

INSTANTIATE_TEST_SUITE_P(Table, Continuation, testing::ValuesIn(kRows), RowName);

TEST(Continuation, StatesARoleDoesNotContinueAreLeftToItsBehaviour) {
  const std::pair<Role, MOTION_STATE> rows[] = {
      {kDefender, SQUAT_PERIOD},     {kDefender, CATCH_PERIOD},   {kDefender, WALK_PERIOD},
      {kDefender, STOP_MICRO_WALK_PERIOD},
      {kFreeMan, SQUAT_PERIOD},      {kFreeMan, CATCH_PERIOD},    {kFreeMan, STOP_MICRO_FREEKICK_PERIOD},
      {kFreeMan, MICRO_PERIOD},
      {kGoalie, StaticWalk_PERIOD},  {kGoalie, AVOID_PERIOD},     {kGoalie, STOP_MICRO_FREEKICK_PERIOD},
      {kGoalie, MICRO_WALK_PERIOD},  {kGoalie, ACTION_READY},
  };
  DecisionDriver d(2);
  for (const auto& row : rows) {
    decision.Motion_State = row.second;
    EXPECT_FALSE(Continue(row.first)) << row.first << " " << row.second;
    EXPECT_TRUE(d.Calls().empty());
    EXPECT_EQ(d.State(), row.second);
  }
}

TEST(Continuation, AnUnwantedKickIsDroppedAndTheDispatchRunsInTheSameCycle) {
  DecisionDriver d(1);
  d.SetPlayMode("PlayOn");
  d.SetBall(0, 0);
  decision.Motion_State = KICK_PERIOD;
  decision.Kick_Type = KICK_NONE;
  wm.m_bNeedCheckFall = false;
  testing::internal::CaptureStdout();
  d.Cycle();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(d.Called("skill.KickBall"));
  EXPECT_TRUE(d.Called("skill.ClearAll"));
  EXPECT_NE(out.find("CATCH_GOALIE"), std::string::npos);
  EXPECT_EQ(d.State(), ACTION_READY);
  EXPECT_TRUE(wm.m_bNeedCheckFall);
}

TEST(Continuation, ARunningMotionKeepsTheBehaviourOut) {
  DecisionDriver d(2);
  d.SetPlayMode("PlayOn");
  d.SetBall(0, 0);
  decision.Motion_State = STEP_PERIOD;
  testing::internal::CaptureStdout();
  d.Cycle();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(d.Actions(), Names({"skill.StaticWalk"}));
}

// ---- falls ----

TEST(FieldPlayerFall, AFallDuringAKickGetsUpInstead) {
  DecisionDriver d(4);
  d.SetPlayMode("PlayOn");
  d.SetBall(-2, 0);
  decision.Motion_State = KICK_PERIOD;
  wm.m_GYRIsLeftfall = true;
  d.FinishOnCall("skill.Climb", 3);

  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"skill.Climb"}));
  EXPECT_TRUE(d.Called("skill.ClearAll"));
  EXPECT_EQ(d.State(), CLIMB_PERIOD);

  // Up again but the get-up not finished: it goes on, without a new reset.
  wm.m_GYRIsLeftfall = false;
  d.Cycle();
  EXPECT_EQ(d.Calls().size(), 1u);
  EXPECT_EQ(d.Actions(), Names({"skill.Climb"}));
  EXPECT_EQ(d.State(), CLIMB_PERIOD);

  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"skill.Climb"}));
  EXPECT_TRUE(d.Called("ACT.ClearAll"));
  EXPECT_EQ(d.State(), ACTION_READY);
  EXPECT_TRUE(decision.bActionFinish);

  // The next fall resets skills and motions again on its first cycle.
  wm.m_cIsGrovel = true;
  d.Cycle();
  EXPECT_TRUE(d.Called("skill.ClearAll"));
  EXPECT_EQ(d.Actions(), Names({"skill.Climb"}));
}

TEST(FieldPlayerFall, TheFreeMansGetUpLeavesNoStepFinished) {
  DecisionDriver d(9);
  d.Answer("skill.Climb", true);
  decision.FieldPlayer_Climb(false);
  EXPECT_EQ(d.State(), ACTION_READY);
  EXPECT_FALSE(decision.bActionFinish);
}

struct GoalieFallCase {
  bool needCheck;
  bool fallen;
  bool mustFallDown;
  MOTION_STATE state;
  bool climbs;
};

TEST(GoalieFall, GetsUpOnlyWhileFallsAreMonitored) {
  const GoalieFallCase cases[] = {
      {false, true, false, ACTION_READY, false}, {false, false, true, ACTION_READY, false},
      {false, false, false, CLIMB_PERIOD, false}, {true, true, false, ACTION_READY, true},
      {true, false, true, ACTION_READY, true},    {true, false, false, CLIMB_PERIOD, true},
      {true, false, false, ACTION_READY, false},
  };
  DecisionDriver d(1);
  d.SetPlayMode("KickIn_Left");
  d.SetPose(-10.4, 0);
  d.SetBall(-5, 3);
  for (const GoalieFallCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.needCheck << c.fallen << c.mustFallDown << c.state);
    wm.m_bNeedCheckFall = c.needCheck;
    wm.m_cIsCouch = c.fallen;
    wm.MustFallDown = c.mustFallDown;
    decision.Motion_State = c.state;
    testing::internal::CaptureStdout();
    d.Cycle();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(d.Called("ACT.StandUp"), c.climbs);
    EXPECT_EQ(out.find("倒下 爬起\n") != std::string::npos, c.climbs);
    // Otherwise the goalie goes on placing itself on its defend point.
    if (c.state == ACTION_READY) {
      EXPECT_NE(d.Called("skill.MicroAdjust"), c.climbs);
    }
  }
}

TEST(GoalieFall, HandsFirstThenStandUp) {
  DecisionDriver d(1);
  d.SetPlayMode("PlayOn");
  d.SetBall(0, 0);
  decision.CatchType = CATCH_LEFT;
  wm.m_cIsCouch = true;
  d.FinishOnCall("ACT.handact", 2);
  d.Answer("ACT.StandUp", true);  // reports standing from the start

  // Only the first fall of the run resets skills and motions at its start.
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"ACT.handact", "ACT.StandUp"}));
  EXPECT_TRUE(d.Called("skill.ClearAll"));
  EXPECT_EQ(d.State(), CLIMB_PERIOD);
  d.Cycle();  // hands done: the StandUp of this cycle finishes
  EXPECT_EQ(d.Actions(), Names({"ACT.handact", "ACT.StandUp"}));
  EXPECT_EQ(d.State(), ACTION_READY);
  EXPECT_EQ(decision.CatchType, CATCH_NONE);
  EXPECT_TRUE(decision.bActionFinish);

  // Second fall: no reset at its start; a dive request starts over with the hands.
  d.FinishOnCall("ACT.handact", 1);
  d.Answer("ACT.StandUp", false);
  d.Cycle();
  EXPECT_EQ(d.Calls().size(), 2u);
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"ACT.StandUp"}));
  wm.MustFallDown = true;
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"ACT.handact", "ACT.StandUp"}));
  EXPECT_FALSE(wm.MustFallDown);
}

// Fall cues found on a robot that stands upright on its feet are stale: no
// get-up starts and the cues are lowered. A robot that is not upright gets up.
class StaleFallCues : public testing::TestWithParam<int> {};

TEST_P(StaleFallCues, AnUprightRobotStartsNoGetUp) {
  struct Case {
    const char* what;
    double az, feet;  // accelerometer z; vertical force on each foot, N
    bool getsUp;
  };
  const Case cases[] = {
      {"standing upright", 9.75, 22.6, false},
      {"lying on the back", 0.3, 8, true},
      {"sitting", 9.8, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecisionDriver d(GetParam());
    d.SetPlayMode("PlayOn");
    d.SetPose(-10.4, 0);
    d.SetBall(3, 2);
    wm.m_bNeedCheckFall = true;
    wm.m_cIsCouch = true;
    wm.m_FRPIsLeftfall = true;
    wm.m_Acc.az = c.az;
    wm.m_frp_lf.dz = wm.m_frp_rf.dz = c.feet;
    testing::internal::CaptureStdout();
    d.Cycle();
    testing::internal::GetCapturedStdout();
    const bool climbs = d.Called("skill.Climb") || d.Called("ACT.StandUp");
    EXPECT_EQ(climbs, c.getsUp);
    EXPECT_EQ(d.State() == CLIMB_PERIOD, c.getsUp);
    EXPECT_EQ(wm.IsFallOver(), c.getsUp);
  }
}

TEST_P(StaleFallCues, AGetUpUnderWayGoesOnOnceTheRobotIsUp) {
  DecisionDriver d(GetParam());
  d.SetPlayMode("PlayOn");
  d.SetPose(-10.4, 0);
  d.SetBall(3, 2);
  wm.m_cIsCouch = true;
  decision.Motion_State = CLIMB_PERIOD;
  wm.m_Acc.az = 9.75;  // the get-up has stood it up; its last steps still run
  wm.m_frp_lf.dz = wm.m_frp_rf.dz = 22.6;
  testing::internal::CaptureStdout();
  d.Cycle();
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(d.Called("skill.Climb") || d.Called("ACT.StandUp"));
  EXPECT_TRUE(wm.m_cIsCouch);
}

INSTANTIATE_TEST_SUITE_P(Roles, StaleFallCues, testing::Values(1, 4, 8));

// A robot lying still can leave every fall cue low; two seconds (100 cycles)
// without standing upright raise the cue of the side gravity points to.
struct StillRow {
  const char* what;
  double ay, az;          // accelerometer, m/s2
  bool couch, grovel;     // the cue raised at the 100th cycle
};

const StillRow kStill[] = {
    {"OnTheBack", 9.8, 0.2, true, false},
    {"OnTheFront", -9.8, 0.2, false, true},
    {"NoGravityReadAtAll", 0, 0, true, false},
};

class LyingStill : public testing::TestWithParam<StillRow> {};

TEST_P(LyingStill, GetsUpAfterTwoSecondsWithoutCues) {
  const StillRow r = GetParam();
  for (int unum : {4, 8}) {
    SCOPED_TRACE(unum);
    DecisionDriver d(unum);
    d.SetPlayMode("PlayOn");
    d.SetPose(-2, 0);
    d.SetBall(3, 2);
    // The previous role's robot got up; this one starts on its feet.
    wm.ClearFallCues();
    decision.Motion_State = ACTION_READY;
    decision.iNotUprightCycles = 0;
    wm.m_Acc.ay = r.ay;
    wm.m_Acc.az = r.az;
    wm.m_frp_lf.dz = wm.m_frp_rf.dz = 0;
    int climbAt = 0;
    for (int i = 1; i <= 100 && climbAt == 0; ++i) {
      testing::internal::CaptureStdout();
      d.Cycle();
      testing::internal::GetCapturedStdout();
      if (d.State() == CLIMB_PERIOD) climbAt = i;
    }
    EXPECT_EQ(climbAt, 100);
    EXPECT_EQ(wm.m_cIsCouch, r.couch);
    EXPECT_EQ(wm.m_cIsGrovel, r.grovel);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LyingStill, testing::ValuesIn(kStill),
                         [](const testing::TestParamInfo<StillRow>& i) { return i.param.what; });

TEST(LyingStill, TheDivingGoalieRaisesNoCue) {
  DecisionDriver d(1);
  d.SetPlayMode("PlayOn");
  d.SetPose(-10.4, 0);
  d.SetBall(-6, 2);
  d.Answer("ACT.CatchBall", false);  // the dive goes on
  decision.Motion_State = CATCH_PERIOD;
  wm.m_Acc.az = 0.2;
  wm.m_frp_lf.dz = wm.m_frp_rf.dz = 0;
  for (int i = 0; i < 150; ++i) {
    wm.m_bNeedCheckFall = false;  // as the dive keeps it
    testing::internal::CaptureStdout();
    d.Cycle();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(d.Actions(), Names({"ACT.CatchBall"})) << i;
  }
  EXPECT_FALSE(wm.IsFallOver());
  EXPECT_EQ(decision.iNotUprightCycles, 0);
}

// Upright readings come and go both in a walker (a swing foot off the
// ground, the torso shaken: measured in matches, a walker reads not upright
// in 15-35 % of cycles, up to about 20 in a row) and in a robot on the
// ground that still moves its legs (one reading in 10-15 upright, measured
// on a robot lying on its front for 20 s). Only the second gets up.
struct ShakenRow {
  const char* what;
  int period, uprightCycles;  // upright in the first uprightCycles of each period
  double ay;                  // accelerometer while not upright, m/s2
  bool getsUp, fromFront;
};

const ShakenRow kShaken[] = {
    {"WalkerShakenOneCycleInThree", 3, 2, 0, false, false},
    {"WalkerNotUprightTwentyInARow", 60, 40, 0, false, false},
    {"OnTheFrontMovingItsLegs", 10, 1, -9.8, true, true},
    {"OnTheBackMovingItsLegs", 12, 1, 9.8, true, false},
};

class ShakenReadings : public testing::TestWithParam<ShakenRow> {};

TEST_P(ShakenReadings, OnlyTheRobotOnTheGroundGetsUp) {
  const ShakenRow r = GetParam();
  DecisionDriver d(8);
  d.SetPlayMode("PlayOn");
  d.SetPose(-2, 0);
  d.SetBall(3, 2);
  int climbAt = 0;
  for (int i = 0; i < 400 && climbAt == 0; ++i) {
    const bool upright = i % r.period < r.uprightCycles;
    wm.m_Acc.ay = upright ? 0 : r.ay;
    wm.m_Acc.az = upright ? 9.8 : 1;
    wm.m_frp_lf.dz = wm.m_frp_rf.dz = upright ? 22 : 5;
    testing::internal::CaptureStdout();
    d.Cycle();
    testing::internal::GetCapturedStdout();
    if (d.State() == CLIMB_PERIOD) climbAt = i + 1;
  }
  if (!r.getsUp) {
    EXPECT_EQ(climbAt, 0);
    EXPECT_FALSE(wm.IsFallOver());
    return;
  }
  // Within five seconds, from the side gravity points to.
  EXPECT_GT(climbAt, 100);
  EXPECT_LE(climbAt, 250);
  EXPECT_EQ(wm.m_cIsGrovel, r.fromFront);
  EXPECT_EQ(wm.m_cIsCouch, !r.fromFront);
}

INSTANTIATE_TEST_SUITE_P(Table, ShakenReadings, testing::ValuesIn(kShaken),
                         [](const testing::TestParamInfo<ShakenRow>& i) { return i.param.what; });

// Right after its spawn the robot drops onto the field: until it has landed
// on both feet, or has been beamed, the decision asks for nothing.
TEST(Landing, NothingMovesBeforeTheRobotHasLanded) {
  for (int unum : {1, 3, 9}) {
    SCOPED_TRACE(unum);
    DecisionDriver d(unum);
    wm.m_bLanded = false;
    d.SetPlayMode("BeforeKickOff");
    d.Answer("ACT.StaticWalk", true);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(d.Run(20));
    EXPECT_TRUE(d.Actions().empty());
    EXPECT_TRUE(d.Beams().empty());
    wm.SetLanded();
    d.Cycle();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(d.Actions().empty());
  }
}

class NoGetUpDuringAGoal : public testing::TestWithParam<int> {};

TEST_P(NoGetUpDuringAGoal, TheFallenPlayerIsBeamedInstead) {
  DecisionDriver d(GetParam());
  d.SetPlayMode("Goal_Left");
  wm.m_FRPIsRightfall = true;
  wm.MustFallDown = true;
  decision.Motion_State = CLIMB_PERIOD;
  d.Answer("ACT.StaticWalk", true);
  int beams = 0;
  for (int i = 0; i < 8; ++i) {
    d.Cycle();
    EXPECT_FALSE(d.Called("skill.Climb"));
    EXPECT_FALSE(d.Called("ACT.StandUp"));
    beams += static_cast<int>(d.Beams().size());
  }
  EXPECT_EQ(beams, 5);
}

INSTANTIATE_TEST_SUITE_P(Roles, NoGetUpDuringAGoal, testing::Values(1, 3));

}  // namespace

// A free man's walk that moves no leg for a second (50 cycles) is reset and
// decided afresh; a walk that drives its legs, or play that is not on, is
// left alone.
TEST(StillWalk, AWalkWithoutLegCommandsForASecondStartsOver) {
  struct Case {
    const char* what;
    const char* mode;
    bool legs;       // the walk commands a leg joint in every call
    bool resetAt50;  // back to ACTION_READY after the 50th cycle of the walk
  };
  const Case cases[] = {
      {"still walk in play", "PlayOn", false, true},
      {"walking legs", "PlayOn", true, false},
      {"not in play", "KickIn_Left", false, false},
  };
  for (const Case& c : cases) {
    DecisionDriver d(9);
    d.SetPose(-2, 0);
    d.SetBall(3, 1);
    d.Answer("skill.WalkTo", [&](const DecisionCall&) {
      if (c.legs) ACT.HJControl[JID_RLEG_4].bCtrled = true;
      return false;
    });
    d.SetPlayMode(c.mode);
    decision.Motion_State = WALK_PERIOD;  // set plays have their own walk cycle
    d.Run(49);
    EXPECT_EQ(decision.iStillWalkCycles, c.resetAt50 ? 49 : 0) << c.what;
    d.Cycle();
    EXPECT_EQ(decision.iStillWalkCycles, 0) << c.what;
    if (c.resetAt50) {
      EXPECT_EQ(d.State(), ACTION_READY) << c.what;
      EXPECT_TRUE(d.Called("skill.ClearAll")) << c.what;
    }
  }
}
