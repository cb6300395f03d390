// The free men in kick-ins, corner kicks and goal kicks of both sides, and
// the frame around their play-mode branches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "decision/decision.h"
#include "perception/msgparse.h"
#include "support/decision_driver.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::DecisionDriver;
using Names = std::vector<std::string>;

void ExpectAt(const Vector& v, double x, double y) {
  EXPECT_NEAR(v.Vx, x, 1e-9);
  EXPECT_NEAR(v.Vy, y, 1e-9);
}

// One cycle with its console lines swallowed.
void QuietCycle(DecisionDriver& d) {
  testing::internal::CaptureStdout();
  d.Cycle();
  testing::internal::GetCapturedStdout();
}

// Uniform 8, whose set-play partner is team-mate 2, on the left.
struct Scene {
  DecisionDriver d{8};
  explicit Scene(const std::string& mode) {
    d.SetPlayMode(mode);
    wm.vGoalPos = Vector(10.5, 0, 0);
  }
  void Partner(double x, double y) { wm.m_TeamMate[1].vPos = Vector(x, y, 0); }
  // One cycle, returning what it printed.
  std::string Cycle() {
    testing::internal::CaptureStdout();
    d.Cycle();
    return testing::internal::GetCapturedStdout();
  }
};

// ---- who takes the ball ----

struct TakerRow {
  const char* name;
  const char* mode;
  double myX;       // me at (myX, 5), the partner at (0, 5), ball at (2, 5)
  SITUATION_FREEMAN expected;
};

const TakerRow kTakers[] = {
    {"KickInNearer", "KickIn_Left", 3, KICKINUS_ATTACK},
    {"KickInTie", "KickIn_Left", 4, KICKINUS_ATTACK},
    {"KickInFarther", "KickIn_Left", 4.5, KICKINUS_ASSIST_ATTACK},
    {"OppKickInNearer", "KickIn_Right", 3, KICKINOPP_DEFEND},
    {"OppKickInFarther", "KickIn_Right", 4.5, KICKINOPP_ASSIST_DEFEND},
    {"CornerNearer", "corner_kick_left", 4, CORNERKICKUS_ATTACK},
    {"CornerFarther", "corner_kick_left", 4.5, CORNERKICKUS_ASSIST_ATTACK},
    {"OppCornerNearer", "corner_kick_right", 4, CORNERKICKOPP_DEFEND},
    {"OppCornerFarther", "corner_kick_right", 4.5, CORNERKICKOPP_ASSIST_DEFEND},
};

class Taker : public testing::TestWithParam<TakerRow> {};

TEST_P(Taker, TheNearerOfPartnerAndMeTakesTheBall) {
  const TakerRow r = GetParam();
  Scene s(r.mode);
  s.d.SetBall(2, 5);
  s.d.SetPose(r.myX, 5);
  s.Partner(0, 5);
  const std::string out = s.Cycle();
  EXPECT_EQ(decision.Freeman_Situation, r.expected);
  EXPECT_TRUE(decision.bFirstCheck);
  EXPECT_EQ(out.rfind("(0 5 0)\n", 0), 0u) << out;
  ASSERT_FALSE(s.d.Actions().empty());
  EXPECT_EQ(s.d.Actions().front(), "skill.WalkTo");

  // Chosen once: moving changes nothing for the rest of the play mode.
  s.d.SetPose(r.myX == 3 ? 6 : 2.1, 5);
  const std::string later = s.Cycle();
  EXPECT_EQ(decision.Freeman_Situation, r.expected);
  EXPECT_EQ(later.find("(0 5 0)"), std::string::npos) << later;
}

INSTANTIATE_TEST_SUITE_P(Table, Taker, testing::ValuesIn(kTakers),
                         [](const testing::TestParamInfo<TakerRow>& i) { return i.param.name; });

// Our kick-in or corner: a free man the partner rule makes a taker leaves the
// ball to a free man it has seen standing within the last 3 s clearly nearer
// to it (or about as near with a lower uniform number). Without that, 9 to 11
// (the centre spot as partner) were all takers at a corner.
struct YieldRow {
  const char* name;
  const char* mode;
  int me;
  double meX, meY;
  double ballX, ballY;
  int mate;
  Vector matePos;  // z = -100: lying
  double seenAgo;  // seconds
  SITUATION_FREEMAN expected;
};

const YieldRow kYield[] = {
    {"CornerMateNearer", "corner_kick_left", 9, 8.5, 3, 10.458, 3.983, 10, {9.8, 4.5, 0}, 0.5, CORNERKICKUS_ASSIST_ATTACK},
    {"CornerMateFarther", "corner_kick_left", 9, 8.5, 3, 10.458, 3.983, 10, {6, 2, 0}, 0.5, CORNERKICKUS_ATTACK},
    {"CornerMateSeenLongAgo", "corner_kick_left", 9, 8.5, 3, 10.458, 3.983, 10, {9.8, 4.5, 0}, 3.5,
     CORNERKICKUS_ATTACK},
    {"CornerMateLying", "corner_kick_left", 9, 8.5, 3, 10.458, 3.983, 10, {9.8, 4.5, -100}, 0.5, CORNERKICKUS_ATTACK},
    {"CornerAsNearLowerNumber", "corner_kick_left", 10, 8.5, 3, 10.458, 3.983, 9, {8.4, 3.3, 0}, 0.5,
     CORNERKICKUS_ASSIST_ATTACK},
    {"CornerAsNearHigherNumber", "corner_kick_left", 9, 8.5, 3, 10.458, 3.983, 11, {8.4, 3.3, 0}, 0.5,
     CORNERKICKUS_ATTACK},
    {"KickInMateSeenTwoSecondsAgo", "KickIn_Left", 9, 0, 5, 2, 6.95, 11, {1.5, 6, 0}, 2, KICKINUS_ASSIST_ATTACK},
    {"FreeKickMateNearer", "free_kick_left", 11, 4, -2, 5, -6.95, 7, {5, -5.5, 0}, 0.2, KICKINUS_ASSIST_ATTACK},
};

class YieldTheSetPlay : public testing::TestWithParam<YieldRow> {};

TEST_P(YieldTheSetPlay, OnlyTheNearestFreeManTakesIt) {
  const YieldRow r = GetParam();
  DecisionDriver d(r.me);
  d.SetPlayMode(r.mode);
  wm.vGoalPos = Vector(10.5, 0, 0);
  d.SetPose(r.meX, r.meY);
  d.SetBall(r.ballX, r.ballY);
  // The partners of 7 and 8 (defenders 3 and 2) far behind.
  wm.m_TeamMate[1].vPos = Vector(-9, 1, 0);
  wm.m_TeamMate[2].vPos = Vector(-9, -1, 0);
  VecPosInfo& mate = wm.m_TeamMate[r.mate - 1];
  mate.vPos = r.matePos;
  mate.bValid = r.matePos.Vz > -50;
  SenseParse.m_dServerTime = 100;
  mate.dTime = 100.02 - r.seenAgo;  // the next cycle's clock
  QuietCycle(d);
  EXPECT_EQ(decision.Freeman_Situation, r.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, YieldTheSetPlay, testing::ValuesIn(kYield),
                         [](const testing::TestParamInfo<YieldRow>& i) { return i.param.name; });

// ---- where the others go ----

struct TargetRow {
  const char* name;
  const char* mode;
  int unum;
  Vector self;
  Vector ball;
  SITUATION_FREEMAN situation;
  Vector target;
};

// Uniforms 9 to 11 have the centre spot as partner; the goal kicks read
// which side of it they stand.
const TargetRow kTargets[] = {
    {"KickInSupport", "KickIn_Left", 9, {5, -3, 0}, {2, 7, 0}, KICKINUS_ASSIST_ATTACK, {3, 0, 0}},
    {"KickInSupportNearGoal", "KickIn_Left", 9, {-5, -5, 0}, {8, 7, 0}, KICKINUS_ASSIST_ATTACK, {8, 0, 0}},
    {"KickInSupportDeep", "KickIn_Left", 9, {5, -5, 0}, {-8, 7, 0}, KICKINUS_ASSIST_ATTACK, {0, 5.25, 0}},
    {"OppKickInDefence", "KickIn_Right", 9, {-6, 3, 0}, {-2.5, 6, 0}, KICKINOPP_DEFEND, {-4.74, 4.32, 0}},
    {"OppKickInSecond", "KickIn_Right", 9, {5, 0, 0}, {2, 7, 0}, KICKINOPP_ASSIST_DEFEND, {-1, 0, 0}},
    {"CornerSupportBallRight", "corner_kick_left", 10, {-5, 5, 0}, {10.5, -7, 0}, CORNERKICKUS_ASSIST_ATTACK, {9.5, 0.5, 0}},
    {"CornerSupportBallLeft", "corner_kick_left", 10, {-5, -5, 0}, {10.5, 7, 0}, CORNERKICKUS_ASSIST_ATTACK, {9.5, -0.5, 0}},
    {"OppCornerDefence", "corner_kick_right", 11, {-8, -3, 0}, {-10.5, -7, 0}, CORNERKICKOPP_DEFEND, {-10.5, -4.2, 0}},
    {"OppCornerSecond", "corner_kick_right", 11, {5, 5, 0}, {-10.5, -7, 0}, CORNERKICKOPP_ASSIST_DEFEND, {-1, 0, 0}},
    {"GoalKickLeft", "goal_kick_left", 9, {-5, 0, 0}, {-9, 0, 0}, GOALKICKUS_LEFT, {-9, 3.3, 0}},
    {"GoalKickRight", "goal_kick_left", 10, {-5, -0.1, 0}, {-9, 0, 0}, GOALKICKUS_RIGHT, {-3, -2, 0}},
    {"OppGoalKick7", "goal_kick_right", 7, {5, -1, 0}, {9, 0, 0}, GOALKICKOPP_RIGHT, {6.76, 1.68, 0}},
    {"OppGoalKick8", "goal_kick_right", 8, {5, -1, 0}, {9, 0, 0}, GOALKICKOPP_RIGHT, {6.2, 0, 0}},  // 2.8 m off the ball
    {"OppGoalKick9", "goal_kick_right", 9, {5, -1, 0}, {9, 0, 0}, GOALKICKOPP_RIGHT, {6.76, -1.68, 0}},
    {"OppGoalKick10", "goal_kick_right", 10, {5, -1, 0}, {9, 0, 0}, GOALKICKOPP_RIGHT, {4, -2.2, 0}},
    {"OppGoalKick11", "goal_kick_right", 11, {5, -1, 0}, {9, 0, 0}, GOALKICKOPP_RIGHT, {4, 0, 0}},
};

class SetPlayTarget : public testing::TestWithParam<TargetRow> {};

TEST_P(SetPlayTarget, WalkThereMarkTimeWalkAgain) {
  const TargetRow r = GetParam();
  DecisionDriver d(r.unum);
  d.SetPlayMode(r.mode);
  d.SetPose(r.self.Vx, r.self.Vy);
  wm.m_vBallPos = r.ball;
  d.FinishOnCall("skill.WalkTo", 2);
  QuietCycle(d);
  EXPECT_EQ(decision.Freeman_Situation, r.situation);
  EXPECT_EQ(d.Actions(), Names({"skill.WalkTo"}));
  ExpectAt(d.First("skill.WalkTo").vTarget, r.target.Vx, r.target.Vy);
  EXPECT_EQ(d.State(), WALK_PERIOD);

  QuietCycle(d);
  const bool oppKickInTaker = r.situation == KICKINOPP_DEFEND;
  EXPECT_EQ(d.Actions(), oppKickInTaker ? Names({"skill.WalkTo", "ACT.StaticWalk"})
                                        : Names({"skill.WalkTo"}));
  EXPECT_EQ(d.State(), STEP_PERIOD);

  // Marking time, then the walk again.
  d.FinishOnCall("skill.StaticWalk", 1);
  QuietCycle(d);
  EXPECT_EQ(d.Actions(), Names({"skill.StaticWalk"}));
  EXPECT_EQ(d.First("skill.StaticWalk").iArg, 4);
  EXPECT_EQ(d.State(), ACTION_READY);
  QuietCycle(d);
  EXPECT_EQ(d.Actions(), Names({"skill.WalkTo"}));
  EXPECT_EQ(decision.Freeman_Situation, r.situation);
}

INSTANTIATE_TEST_SUITE_P(Table, SetPlayTarget, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<TargetRow>& i) { return i.param.name; });

// ---- the takers' routines ----

TEST(KickInTaker, WalksBehindTheBallThenKicksAndStartsOver) {
  // A free kick away from the side lines: the kick at the goal.
  Scene s("free_kick_left");
  s.d.SetBall(2, 3);
  s.d.SetPose(1, 2);
  s.Partner(-5, 0);
  s.Cycle();
  ASSERT_EQ(decision.Freeman_Situation, KICKINUS_ATTACK);
  EXPECT_EQ(s.d.Actions(), Names({"skill.WalkTo"}));
  const Vector behind = wm.GetShootPos(Vector(10.5, 0, 0), 0.3);
  ExpectAt(s.d.First("skill.WalkTo").vTarget, behind.Vx, behind.Vy);
  EXPECT_EQ(s.d.State(), WALK_PERIOD);

  // Arrived: the approach starts in the same cycle.
  s.d.Answer("skill.WalkTo", true);
  s.Cycle();
  EXPECT_EQ(s.d.Actions(), Names({"skill.WalkTo", "skill.MicroAdjustForShoot"}));
  const DecisionCall shot = s.d.First("skill.MicroAdjustForShoot");
  ExpectAt(shot.vTarget, 10.5, 0);
  EXPECT_FALSE(shot.bStop);
  EXPECT_EQ(s.d.State(), MICRO_PERIOD);

  s.Cycle();
  EXPECT_EQ(s.d.Actions(), Names({"skill.MicroAdjustForShoot"}));
  s.d.Answer("skill.MicroAdjustForShoot", true);
  s.Cycle();
  EXPECT_EQ(s.d.State(), ACTION_READY);
  s.Cycle();
  EXPECT_EQ(s.d.Actions(), Names({"skill.WalkTo", "skill.MicroAdjustForShoot"}));
}

struct SideLineRow {
  const char* name;
  const char* mode;
  SITUATION_FREEMAN situation;
  double ballX, ballY;
  double selfX, selfY;
  double standX, standY;  // where the push starts
  double pushX, pushY;    // where the walk through the ball ends
};

// The push runs along the line (the side line, or for a corner the goal
// line) from 0.35 m behind the ball, on a line 15 degrees into the field (the
// start stays 0.05 m inside a side line, not for a corner), to 0.3 m beyond the ball on the
// robot's own line through it, turned no farther in than the push and at
// most 10 degrees out of the field (a robot on the field side).
const SideLineRow kSideLine[] = {
    {"KickInOnTheLine", "KickIn_Left", KICKINUS_ATTACK, 2, 6.95, 0.5, 5.15, 1.661926, 6.95, 2.295442, 7.002094},
    {"FreeKickOnTheOtherLine", "free_kick_left", KICKINUS_ATTACK, 1, -6.95, -0.5, -5.75, 0.661926, -6.95, 1.295442,
     -7.002094},
    {"KickInHalfAMetreIn", "KickIn_Left", KICKINUS_ATTACK, 5, -6.5, 6, -5, 4.661926, -6.590587, 5.295442,
     -6.552094},
    {"CornerLeft", "corner_kick_left", CORNERKICKUS_ATTACK, 10.2, 6.7, 8.2, 5.2, 10.290587, 7.038074, 10.252094,
     6.404558},
    {"CornerRight", "corner_kick_left", CORNERKICKUS_ATTACK, 10.3, -6.9, 8.3, -5.4, 10.390587, -7.238074, 10.352094,
     -6.604558},
    // Behind the ball outside the line: on the push's own line, and between.
    {"KickInFromOutside", "KickIn_Left", KICKINUS_ATTACK, 2, 6.95, 0.5, 7.5, 1.661926, 6.95, 2.289778, 6.872354},
    {"KickInFromJustOutside", "KickIn_Left", KICKINUS_ATTACK, 2, 6.95, 1, 7.05, 1.661926, 6.95, 2.298511, 6.920149},
};

class SideLineTaker : public testing::TestWithParam<SideLineRow> {};

// With the ball by a side line our taker walks to a point behind it inside
// the field and then through it along the line, a little into the field; a
// touch that starts play turns the walk into its stop.
TEST_P(SideLineTaker, WalksBehindTheBallThenThroughItAlongTheLine) {
  const SideLineRow r = GetParam();
  Scene s(r.mode);
  s.d.SetBall(r.ballX, r.ballY);
  s.d.SetPose(r.selfX, r.selfY);
  s.Partner(-8, 0);
  s.Cycle();
  ASSERT_EQ(decision.Freeman_Situation, r.situation);
  EXPECT_EQ(s.d.Actions(), Names({"skill.WalkTo"}));
  const Vector stand = s.d.First("skill.WalkTo").vTarget;
  EXPECT_NEAR(stand.Vx, r.standX, 1e-6);
  EXPECT_NEAR(stand.Vy, r.standY, 1e-6);
  EXPECT_EQ(s.d.State(), WALK_PERIOD);
  s.Cycle();
  EXPECT_EQ(s.d.Actions(), Names({"skill.WalkTo"}));
  EXPECT_EQ(s.d.State(), WALK_PERIOD);

  // Arrived: the walk through the ball begins in the same cycle.
  int walks = 0;
  s.d.Answer("skill.WalkTo", [&walks](const DecisionCall&) { return ++walks == 1; });
  s.Cycle();
  EXPECT_EQ(s.d.Actions(), Names({"skill.WalkTo", "skill.WalkTo"}));
  EXPECT_EQ(s.d.State(), MICRO_WALK_PERIOD);
  s.Cycle();
  EXPECT_EQ(s.d.Actions(), Names({"skill.WalkTo"}));
  EXPECT_EQ(s.d.State(), MICRO_WALK_PERIOD);
  const Vector push = s.d.First("skill.WalkTo").vTarget;
  EXPECT_NEAR(push.Vx, r.pushX, 1e-6);
  EXPECT_NEAR(push.Vy, r.pushY, 1e-6);
  EXPECT_FALSE(s.d.Called("skill.MicroAdjustForShoot"));

  // The touch starts play: the walk ends with its stop, then it stands.
  s.d.SetPlayMode("PlayOn");
  s.Cycle();
  EXPECT_EQ(s.d.State(), STOP_WALK_PERIOD);
  EXPECT_FALSE(s.d.Called("skill.WalkTo"));
}

INSTANTIATE_TEST_SUITE_P(Table, SideLineTaker, testing::ValuesIn(kSideLine),
                         [](const testing::TestParamInfo<SideLineRow>& i) { return i.param.name; });

// Near enough to the push's start the push begins, although the walk there
// has not ended: its small steps turned the robot away and back for the last
// decimetres until the ball was dropped.
struct PushReachRow {
  double offset;  // from the start (1.661926, 6.95), towards the field
  bool pushes;
  double endX, endY;  // where the push then ends
};

class SideLineTakerReach : public testing::TestWithParam<PushReachRow> {};

TEST_P(SideLineTakerReach, PushesOnceNearItsStart) {
  const PushReachRow r = GetParam();
  Scene s("KickIn_Left");
  s.d.SetBall(2, 6.95);
  s.d.SetPose(1.661926, 6.95 - r.offset);
  s.Partner(-8, 0);
  s.d.Answer("skill.WalkTo", false);
  s.Cycle();
  s.Cycle();
  EXPECT_EQ(s.d.State(), r.pushes ? MICRO_WALK_PERIOD : WALK_PERIOD);
  ASSERT_FALSE(s.d.Calls().empty());
  EXPECT_NEAR(s.d.Calls().back().vTarget.Vx, r.endX, 1e-6);
  EXPECT_NEAR(s.d.Calls().back().vTarget.Vy, r.endY, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Offsets, SideLineTakerReach,
                         testing::Values(PushReachRow{0.29, true, 2.295442, 7.002094},
                                         PushReachRow{0.15, true, 2.295442, 7.002094},
                                         PushReachRow{-0.05, true, 2.296772, 6.906108},
                                         PushReachRow{0.31, false, 1.661926, 6.95},
                                         PushReachRow{0.5, false, 1.661926, 6.95}),
                         [](const testing::TestParamInfo<PushReachRow>& i) {
                           const int cm = static_cast<int>(std::fabs(i.param.offset) * 100 + 0.5);
                           return (i.param.offset < 0 ? "OutsideCm" : "Cm") + std::to_string(cm);
                         });

struct CornerRow {
  double ballDist;
  bool kicks;
};

class CornerTaker : public testing::TestWithParam<CornerRow> {};

TEST_P(CornerTaker, KicksOnlyWithinEightyCentimetres) {
  const CornerRow r = GetParam();
  Scene s("corner_kick_left");
  s.d.SetBall(10.5, r.ballDist);
  s.d.SetPose(10.5, 0);
  s.Partner(0, 0);
  s.d.Answer("skill.WalkTo", true);
  std::string out = s.Cycle();
  ASSERT_EQ(decision.Freeman_Situation, CORNERKICKUS_ATTACK);
  EXPECT_EQ(s.d.First("skill.WalkTo").vTarget.Vx, wm.GetShootPos(wm.vGoalPos, 0.4999).Vx);
  EXPECT_EQ(s.d.State(), MICRO_PERIOD);

  for (int i = 0; i < 2; ++i) {
    out = s.Cycle();
    if (r.kicks) {
      EXPECT_EQ(out, "CORNERKICKUS_ATTACK\n");
      EXPECT_EQ(s.d.Actions(), Names({"skill.MicroAdjustForShoot"}));
      ExpectAt(s.d.First("skill.MicroAdjustForShoot").vTarget, 9.5, 0);
    } else {
      EXPECT_EQ(out, "CORNERKICKUS_ATTACK\nWaiting for Mate !!!!\n");
      EXPECT_TRUE(s.d.Calls().empty());
    }
    EXPECT_EQ(s.d.State(), MICRO_PERIOD);
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, CornerTaker,
                         testing::Values(CornerRow{0.8, false}, CornerRow{0.79, true},
                                         CornerRow{1.5, false}),
                         [](const testing::TestParamInfo<CornerRow>& i) {
                           return "Cm" + std::to_string(static_cast<int>(i.param.ballDist * 100 + 0.5));
                         });

TEST(OppGoalKick, LeftRoleOnlyReports) {
  DecisionDriver d(10);
  d.SetPlayMode("goal_kick_right");
  d.SetPose(5, 0);  // y not below the partner's: the left role
  d.SetBall(9, 0);
  for (int i = 0; i < 3; ++i) {
    testing::internal::CaptureStdout();
    d.Cycle();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(decision.Freeman_Situation, GOALKICKOPP_LEFT);
    EXPECT_NE(out.find("There was something wrong with GoalKickOpp!!!!\n"), std::string::npos)
        << out;
    EXPECT_TRUE(d.Calls().empty());
    EXPECT_EQ(d.State(), ACTION_READY);
  }
}

// A free man near the ball at the other side's set play walks out to 2.8 m
// from it first, whatever its role, along its facing turned to within 60
// degrees of straight away from the ball (the walk out itself is tested with
// the defenders); then the right role walks on to its place.
struct OppWalkOutRow {
  const char* name;
  const char* mode;
  int unum;
  double selfX, selfY, facing;
  double ballX, ballY;
  SITUATION_FREEMAN situation;
  double outX, outY;  // where the walk out ends
};

const OppWalkOutRow kOppWalkOut[] = {
    {"GoalKickLeftRole", "goal_kick_right", 10, 8, 0, 180, 9, 0, GOALKICKOPP_LEFT, 6.2, 0},
    {"GoalKickRightRole", "goal_kick_right", 9, 8, -0.5, 180, 9, -0.5, GOALKICKOPP_RIGHT, 6.2, -0.5},
    // Facing along the side line: 60 degrees off straight away from the ball.
    {"KickInTaker", "KickIn_Right", 9, -2, 5, 0, -2, 6.95, KICKINOPP_DEFEND, -0.910184, 4.370794},
    // The ball behind on its right: along its facing, 53.7 degrees off
    // straight away from the ball.
    {"CornerBallBehind", "corner_kick_right", 11, -9, -2, 0, -10.458, -3.983, CORNERKICKOPP_DEFEND, -8.481207, -2},
};

class OppWalkOut : public testing::TestWithParam<OppWalkOutRow> {};

TEST_P(OppWalkOut, OutOfTheCircleFirst) {
  const OppWalkOutRow r = GetParam();
  DecisionDriver d(r.unum);
  d.SetPlayMode(r.mode);
  d.SetPose(r.selfX, r.selfY, r.facing);
  d.SetBall(r.ballX, r.ballY);
  QuietCycle(d);
  EXPECT_EQ(decision.Freeman_Situation, r.situation);
  ASSERT_EQ(d.Actions(), Names({"skill.WalkTo"}));
  const Vector out = d.First("skill.WalkTo").vTarget;
  EXPECT_NEAR(std::hypot(out.Vx - r.ballX, out.Vy - r.ballY), 2.8, 1e-9);
  EXPECT_NEAR(out.Vx, r.outX, 1e-6);
  EXPECT_NEAR(out.Vy, r.outY, 1e-6);
  EXPECT_EQ(d.State(), WALK_PERIOD);
  // Out: the role's own walk (the left role of a goal kick only reports).
  d.Answer("skill.WalkTo", true);
  QuietCycle(d);
  d.SetPose(out.Vx, out.Vy, r.facing);
  d.Answer("skill.WalkTo", false);
  QuietCycle(d);
  for (const DecisionCall& call : d.Calls()) {
    EXPECT_GT(std::hypot(call.vTarget.Vx - r.ballX, call.vTarget.Vy - r.ballY), 2.8 - 1e-9) << call.sName;
  }
  if (r.situation == GOALKICKOPP_LEFT) {
    EXPECT_TRUE(d.Calls().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, OppWalkOut, testing::ValuesIn(kOppWalkOut),
                         [](const testing::TestParamInfo<OppWalkOutRow>& i) { return i.param.name; });

// ---- the other side's set plays: 2.8 m from the ball ----

// A target the set play gives nearer the ball than 2.8 m is moved out to
// 2.8 m on the same side of the ball; one that would leave the field goes
// towards our goal instead. The second defender (not the nearer of 9's
// partner, the centre spot, and itself) takes 1 m goal-side of the opponent
// beside the ball.
struct KeepOffRow {
  const char* name;
  const char* mode;
  int unum;
  Vector self;
  Vector ball;
  Vector opponent;
  SITUATION_FREEMAN situation;
  Vector target;
};

const KeepOffRow kKeepOff[] = {
    {"KickInBesideTheTaker", "KickIn_Right", 9, {5, 0, 0}, {-2, 6.5, 0}, {-1.7, 6.5, 0}, KICKINOPP_ASSIST_DEFEND,
     {-4.8, 6.5, 0}},
    {"FreeKickBesideTheTaker", "free_kick_right", 9, {5, -5, 0}, {-2, 1, 0}, {-1.7, 1, 0}, KICKINOPP_ASSIST_DEFEND,
     {-4.8, 1, 0}},
    {"CornerBesideTheTaker", "corner_kick_right", 11, {5, 5, 0}, {-10.5, -6.8, 0}, {-10.2, -6.8, 0},
     CORNERKICKOPP_ASSIST_DEFEND, {-10.5, -4.0, 0}},
};

class KeepOff : public testing::TestWithParam<KeepOffRow> {};

TEST_P(KeepOff, TargetIsOutsideTheBallsCircle) {
  const KeepOffRow r = GetParam();
  DecisionDriver d(r.unum);
  d.SetPlayMode(r.mode);
  d.SetPose(r.self.Vx, r.self.Vy);
  wm.m_vBallPos = r.ball;
  wm.m_Opponent[3].bValid = true;
  wm.m_Opponent[3].vPos = r.opponent;
  QuietCycle(d);
  EXPECT_EQ(decision.Freeman_Situation, r.situation);
  ASSERT_EQ(d.Actions(), Names({"skill.WalkTo"}));
  const Vector t = d.First("skill.WalkTo").vTarget;
  EXPECT_NEAR(t.Vx, r.target.Vx, 1e-9);
  EXPECT_NEAR(t.Vy, r.target.Vy, 1e-9);
  EXPECT_GE(std::hypot(t.Vx - r.ball.Vx, t.Vy - r.ball.Vy), 2.8 - 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Table, KeepOff, testing::ValuesIn(kKeepOff),
                         [](const testing::TestParamInfo<KeepOffRow>& i) { return i.param.name; });

// ---- situations that belong to no column of the play mode ----

struct StrayRow {
  const char* mode;
  const char* message;  // empty: silent
};

const StrayRow kStray[] = {
    {"KickIn_Left", "There was something wrong with KICKINUS!!!!\n"},
    {"KickIn_Right", ""},
    {"corner_kick_left", "There was something wrong with CornerKickUs!!!!\n"},
    {"corner_kick_right", "There was something wrong with CornerKickOpp!!!!\n"},
    {"goal_kick_left", "There was something wrong with GoalKickUs!!!!\n"},
    {"goal_kick_right", ""},
};

class StraySituation : public testing::TestWithParam<StrayRow> {};

TEST_P(StraySituation, ReportedEveryCycleWithoutMotion) {
  const StrayRow r = GetParam();
  DecisionDriver d(9);
  d.SetPlayMode(r.mode);
  d.SetBall(5, 5);  // not on the ball: at the other side's set plays it would walk out first
  QuietCycle(d);
  decision.Freeman_Situation = ATTACK_SHOOT;
  decision.Motion_State = ACTION_READY;
  for (int i = 0; i < 2; ++i) {
    testing::internal::CaptureStdout();
    d.Cycle();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), r.message);
    EXPECT_TRUE(d.Calls().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, StraySituation, testing::ValuesIn(kStray),
                         [](const testing::TestParamInfo<StrayRow>& i) {
                           return std::string(i.param.mode);
                         });

// ---- the frame and the dispatch ----

TEST(FreeManFrame, FallenPlayerGetsUpOutsideGoals) {
  const std::pair<const char*, bool> rows[] = {
      {"PlayOn", true}, {"KickIn_Left", true}, {"KickOff_Left", true},
      {"Goal_Left", false}, {"Goal_Right", false},
  };
  for (const auto& row : rows) {
    DecisionDriver d(9);
    d.SetPlayMode(row.first);
    decision.Motion_State = ACTION_READY;
    wm.m_cIsCouch = true;
    QuietCycle(d);
    EXPECT_EQ(d.Called("skill.Climb"), row.second) << row.first;
    EXPECT_EQ(d.State() == CLIMB_PERIOD, row.second) << row.first;
    wm.m_cIsCouch = false;
  }
}

TEST(FreeManFrame, UnwantedKickFallsThroughToPlay) {
  DecisionDriver d(9);
  d.SetPlayMode("PlayOn");
  d.SetBall(3, 0);
  decision.Motion_State = KICK_PERIOD;
  decision.Kick_Type = KICK_NONE;
  d.Answer("skill.ClearAll", true);
  d.Answer("ACT.ClearAll", true);
  testing::internal::CaptureStdout();
  d.Cycle();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("PlayOn\n", 0), 0u) << out;
  EXPECT_FALSE(d.Called("skill.KickBall"));
}

TEST(FreeManFrame, RunningMotionIsContinuedBeforePlay) {
  DecisionDriver d(9);
  d.SetPlayMode("PlayOn");
  decision.Motion_State = STEP_PERIOD;
  testing::internal::CaptureStdout();
  d.Cycle();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(d.Actions(), Names({"skill.StaticWalk"}));
}

TEST(FreeManFrame, UnknownPlayModeDoesNothing) {
  DecisionDriver d(9);
  d.SetPlayMode("offside_left");
  testing::internal::CaptureStdout();
  d.Cycle();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(d.Calls().empty());
}

TEST(FreeManFrame, GameOverSaysGoodbye) {
  EXPECT_EXIT(
      {
        DecisionDriver d(11);
        d.SetPlayMode("GameOver");
        d.Cycle();
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
