// The defend men: situation by the ball's x, holding the line, clearing the
// ball, urgent defence, set plays and the modes they have no branch for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "decision/decision.h"
#include "support/decision_driver.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::DecisionDriver;
using Names = std::vector<std::string>;

const double kBz = 0.042;  // the ball lies on the ground

void ExpectAt(const Vector& v, const Vector& want) {
  EXPECT_NEAR(v.Vx, want.Vx, 1e-9);
  EXPECT_NEAR(v.Vy, want.Vy, 1e-9);
  EXPECT_NEAR(v.Vz, want.Vz, 1e-9);
}

// ---- situation ----

struct SituationCase {
  double ballX;
  double closestDist;  // dClosestDistBallPlayer; this defender is 1 m from the ball
  int closestNum;      // iClosestDistBallPlayerNum
  SITUATION_FREEMAN situation;
  const char* line;
};

TEST(DefendManSituation, ByTheBallsXAndWhoIsClosest) {
  const SituationCase cases[] = {
      {3, 0.2, 7, NORMAL_DEFEND, "NORMAL_DEFEND\n"},
      {0, 5, 4, NORMAL_DEFEND, "NORMAL_DEFEND\n"},
      {-0.01, 1.01, 7, KICK_DEFEND, "KICK_DEFEND\n"},
      {-4, 1.01, 7, KICK_DEFEND, "KICK_DEFEND\n"},
      {-4, 1, 7, NORMAL_DEFEND, "NORMAL_DEFEND\n"},  // as near as the closest: not closer
      {-4, 1, 4, KICK_DEFEND, "KICK_DEFEND\n"},      // the record names this defender
      {-2, 0.5, 2, NORMAL_DEFEND, "NORMAL_DEFEND\n"},
      {-4.01, 9, 4, BAD_DEFEND, "BAD_DEFEND\n"},
      {-9, 9, 4, BAD_DEFEND, "BAD_DEFEND\n"},
      {-9.01, 9, 4, URGENCY_DEFEND, "URGENCY_DEFEND\n"},
      {-10.5, 9, 4, URGENCY_DEFEND, "URGENCY_DEFEND\n"},
      {-10.51, 9, 4, UNKNOWN_SITUATION, ""},
  };
  DecisionDriver d(4);
  Strategy_Context& ctx = *wm.strategy_container;
  for (const SituationCase& c : cases) {
    SCOPED_TRACE(c.ballX);
    wm.m_vBallPos = Vector(c.ballX, 0, 0.042);
    wm.m_vSelfPos = Vector(c.ballX, 1, 0);
    ctx.dClosestDistBallPlayer = c.closestDist;
    ctx.iClosestDistBallPlayerNum = c.closestNum;
    testing::internal::CaptureStdout();
    decision.EstimateSituationUpdate_DefendMan();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
    EXPECT_EQ(decision.Freeman_Situation, c.situation);
  }
}

// The defender nearest of the tracked players leaves the ball in its kick
// zone to a free man about as near as itself (within 0.4 m) or nearer.
TEST(DefendManSituation, AFreeManAboutAsNearPlaysTheBall) {
  struct Case {
    const char* what;
    double mateDist;  // free man 9 from the ball; this defender is 1 m from it
    double mateZ;     // -100: lying
    int holding;      // the taker holding off after its touch
    SITUATION_FREEMAN situation;
  } cases[] = {
      {"free man 0.3 m farther", 1.3, 0.4, 0, NORMAL_DEFEND},
      {"free man nearer", 0.5, 0.4, 0, NORMAL_DEFEND},
      {"free man 0.5 m farther", 1.5, 0.4, 0, KICK_DEFEND},
      {"free man lying", 1.3, -100, 0, KICK_DEFEND},
      {"free man holding off as the taker", 1.3, 0.4, 9, KICK_DEFEND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecisionDriver d(4);
    Strategy_Context& ctx = *wm.strategy_container;
    wm.m_dServerTime = 100;
    wm.m_vBallPos = Vector(-2, 0, 0.042);
    wm.m_vSelfPos = Vector(-2, 1, 0);
    ctx.dClosestDistBallPlayer = 3;
    ctx.iClosestDistBallPlayerNum = 2;
    wm.m_TeamMate[8].vPos = Vector(-2 + c.mateDist, 0, c.mateZ);
    wm.m_TeamMate[8].dTime = 99.9;
    decision.iHoldingTaker = c.holding;
    testing::internal::CaptureStdout();
    decision.EstimateSituationUpdate_DefendMan();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(decision.Freeman_Situation, c.situation);
  }
}

TEST(DefendManSituation, AChangeTurnsAMotionIntoItsStoppingForm) {
  const std::pair<MOTION_STATE, MOTION_STATE> rows[] = {
      {WALK_PERIOD, STOP_WALK_PERIOD},           {MICRO_PERIOD, STOP_MICRO_PERIOD},
      {MICRO_WALK_PERIOD, STOP_MICRO_WALK_PERIOD}, {STEP_PERIOD, STEP_PERIOD},
      {KICK_PERIOD, KICK_PERIOD},                {WalkToForward_PREIOD, WalkToForward_PREIOD},
  };
  DecisionDriver d(3);
  wm.m_vBallPos = Vector(2, 0, 0.042);
  for (const auto& row : rows) {
    for (bool change : {false, true}) {
      decision.Freeman_Situation = change ? BAD_DEFEND : NORMAL_DEFEND;
      decision.Motion_State = row.first;
      testing::internal::CaptureStdout();
      decision.EstimateSituationUpdate_DefendMan();
      testing::internal::GetCapturedStdout();
      EXPECT_EQ(decision.Motion_State, change ? row.second : row.first) << row.first;
      EXPECT_EQ(decision.Freeman_Situation, NORMAL_DEFEND);
    }
  }
}

TEST(DefendManSituation, AWalkCutByTheBallCrossingMinusFourRestartsNextCycle) {
  DecisionDriver d(2);
  d.SetPlayMode("PlayOn");
  d.SetPose(-9, 1);
  d.SetBall(-3, 2);
  d.Cycle();
  ASSERT_EQ(decision.Freeman_Situation, NORMAL_DEFEND);
  ASSERT_EQ(d.State(), WALK_PERIOD);

  d.SetBall(-5, 2);
  d.Cycle();
  EXPECT_EQ(decision.Freeman_Situation, BAD_DEFEND);
  EXPECT_TRUE(d.Calls().empty());
  EXPECT_EQ(d.State(), ACTION_READY);

  d.Cycle();
  EXPECT_TRUE(d.Called("skill.ClearAll"));
  EXPECT_EQ(d.Actions(), Names({"skill.WalkTo"}));
  ExpectAt(d.First("skill.WalkTo").vTarget, wm.GetShootPosEx(Vector(-5.03, 2, 0.042)));
  EXPECT_EQ(d.State(), WALK_PERIOD);
}

TEST(DefendManSituation, ABallBehindTheGoalLineLetsTheWalkStop) {
  DecisionDriver d(2);
  d.SetPlayMode("PlayOn");
  d.SetPose(-9, 1);
  d.SetBall(-3, 2);
  d.Cycle();
  ASSERT_EQ(d.State(), WALK_PERIOD);
  d.SetBall(-10.7, 0.5);
  d.Cycle();
  EXPECT_EQ(decision.Freeman_Situation, UNKNOWN_SITUATION);
  EXPECT_EQ(d.State(), STOP_WALK_PERIOD);
  EXPECT_TRUE(d.Calls().empty());
  d.FinishOnCall("skill.WalkStop", 2);
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"skill.WalkStop"}));
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"skill.WalkStop"}));
  EXPECT_EQ(d.State(), ACTION_READY);
  d.Cycle();
  EXPECT_TRUE(d.Calls().empty());
}

// ---- holding the line ----

struct LineCase {
  int unum;
  Vector target;  // with the ball at (1, 2, 0.042)
};

class HoldTheLine : public testing::TestWithParam<LineCase> {};

TEST_P(HoldTheLine, WalksToItsPlaceThenMarksTime) {
  const LineCase c = GetParam();
  DecisionDriver d(c.unum);
  d.SetPlayMode("PlayOn");
  d.SetPose(-5, 0);
  d.SetBall(1, 2);
  d.FinishOnCall("skill.WalkTo", 2);
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"skill.WalkTo"}));
  ExpectAt(d.First("skill.WalkTo").vTarget, c.target);
  EXPECT_EQ(d.State(), WALK_PERIOD);
  d.Cycle();
  EXPECT_EQ(d.State(), STEP_PERIOD);
  d.FinishOnCall("skill.StaticWalk", 1);
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"skill.StaticWalk"}));
  EXPECT_EQ(d.State(), ACTION_READY);
}

INSTANTIATE_TEST_SUITE_P(Uniforms, HoldTheLine,
                         testing::Values(LineCase{2, Vector(-9.5, 1.2, 0)},
                                         LineCase{3, Vector(-9.5, -1.2, 0)},
                                         LineCase{4, Vector(1, 3.5, 0.042)},
                                         LineCase{5, Vector(-0.5, 2, 0.042)},
                                         LineCase{6, Vector(1, 0.5, 0.042)}),
                         [](const testing::TestParamInfo<LineCase>& info) {
                           return "Unum" + std::to_string(info.param.unum);
                         });

// The wide defenders keep their line round the ball wherever it is, the
// target kept on the field and out of the penalty area; a target that this
// brings within 1 m of the ball moves back toward our goal.
TEST(HoldTheLine, WideDefendersKeepItWhenTheBallIsInFrontOfTheBox) {
  struct Case {
    int unum;
    double ballX, ballY;
    double x, y;  // the walk target
  };
  const Case cases[] = {
      {4, -6, 2, -6, 3.5},     {5, -6, 2, -7.5, 2},   {6, -6, 2, -6, 0.5},  // in front of the box
      {5, -9.5, 0, -8.5, 0},   {6, -9.5, 0, -8.5, -1.5},                    // in the box
      {4, 1, 6, 0, 6.5},       {6, 1, -5.5, 1, -6.5},                       // by a side line
      {6, 1.86, -6.32, 0.86, -6.5}, {4, -8, 6.4, -8.5, 6.5},                // at a side line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unum << " ball " << c.ballX << " " << c.ballY);
    DecisionDriver d(c.unum);
    decision.Motion_State = ACTION_READY;  // nothing left from the case before
    decision.Freeman_Situation = UNKNOWN_SITUATION;
    d.SetPlayMode("PlayOn");
    d.SetPose(-3, 0);
    d.SetBall(c.ballX, c.ballY);
    d.Cycle();
    ASSERT_EQ(d.Actions(), Names({"skill.WalkTo"}));
    ExpectAt(d.First("skill.WalkTo").vTarget, Vector(c.x, c.y, kBz));
  }
}

// ---- clearing the ball (-4 <= x < 0, this defender closest) ----

struct KickCase {
  double ballY;
  double ownY;
  int unum;
  int point;  // which walk point this uniform takes: 1 first, 2 second, 0 none
  Vector aim; // the aim of that point, ball at (-2, ballY)
};

class ClearTheBall : public testing::TestWithParam<KickCase> {};

TEST_P(ClearTheBall, WalksToItsPointByTheSidesOfBallAndDefender) {
  const KickCase c = GetParam();
  DecisionDriver d(c.unum);
  d.SetPose(-3, c.ownY);
  d.SetBall(-2, c.ballY);
  decision.Freeman_Situation = KICK_DEFEND;
  wm.strategy_container->dBallDistToMe = 3;
  decision.DefendManKick();
  if (c.point == 0) {
    EXPECT_FALSE(d.Called("skill.WalkTo"));
    EXPECT_EQ(d.State(), MICRO_PERIOD);  // nothing to walk: straight to the approach
    return;
  }
  ASSERT_TRUE(d.Called("skill.WalkTo"));
  ExpectAt(d.First("skill.WalkTo").vTarget, wm.GetShootPosEx(c.aim));
  EXPECT_EQ(d.State(), WALK_PERIOD);
}


INSTANTIATE_TEST_SUITE_P(
    Cases, ClearTheBall,
    testing::Values(KickCase{0, 0.5, 4, 1, Vector(-3, 0, kBz)},  // y = 0 is the left side
                    KickCase{0, 0.5, 5, 2, Vector(-4, 0, kBz)},
                    KickCase{1, 0.5, 5, 1, Vector(-2, 1.03, kBz)},
                    KickCase{1, 0.5, 4, 2, Vector(-4, 1, kBz)},
                    KickCase{-1, 0, 6, 1, Vector(-2, -1.03, kBz)},
                    KickCase{-1, 0, 5, 2, Vector(-4, -1, kBz)},
                    KickCase{-1, -2, 5, 1, Vector(0, 0, 0)},  // the previous point, at first zero
                    KickCase{-1, -2, 6, 2, Vector(-4, -1, kBz)},
                    KickCase{1, 2, 6, 0, Vector()}, KickCase{1, 2, 2, 0, Vector()}),
    [](const testing::TestParamInfo<KickCase>& info) { return "Case" + std::to_string(info.index); });

TEST(ClearTheBall, ApproachesWhenNearAndKicks) {
  DecisionDriver d(4);
  d.SetPose(-2.3, 1);
  d.SetBall(-2, 0.5);
  Strategy_Context& ctx = *wm.strategy_container;
  decision.Motion_State = MICRO_PERIOD;
  decision.bActionFinish = true;

  ctx.dBallDistToMe = 0.5;  // not near enough: back to walking
  decision.DefendManKick();
  EXPECT_EQ(d.Actions(), Names());
  EXPECT_EQ(d.State(), WALK_PERIOD);

  d.Forget();
  decision.Motion_State = MICRO_PERIOD;
  ctx.dBallDistToMe = 0.49;
  decision.DefendManKick();
  EXPECT_EQ(d.Actions(), Names({"skill.MicroAdjustForShoot"}));
  EXPECT_EQ(d.State(), KICK_PERIOD);

  d.Forget();
  decision.Motion_State = MICRO_PERIOD;
  ctx.dBallDistToMe = 2;  // an approach under way goes on wherever the ball is
  d.Answer("skill.MicroAdjustForShoot", true);
  decision.DefendManKick();
  EXPECT_EQ(d.Actions(), Names({"skill.MicroAdjustForShoot"}));
  EXPECT_EQ(d.State(), STEP_PERIOD);
}

// ---- the ball in front of the box (-9 <= x < -4) ----

TEST(DefendManBad, TheCentralDefenderOnTheBallsSideGoesForIt) {
  struct Case {
    int unum;
    double ballY;
    bool acts;
  };
  const Case cases[] = {{2, 0, true}, {3, 0, false}, {2, -0.1, false}, {3, -0.1, true},
                        {5, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unum << " " << c.ballY);
    DecisionDriver d(c.unum);
    wm.m_vBallPos = Vector(-6, c.ballY, kBz);
    decision.Motion_State = ACTION_READY;
    decision.DefendManBad();
    EXPECT_EQ(d.Called("skill.WalkTo"), c.acts);
    if (c.acts) {
      ExpectAt(d.First("skill.WalkTo").vTarget, wm.GetShootPosEx(Vector(-6.03, c.ballY, kBz)));
    }
    EXPECT_EQ(d.State(), c.acts ? WALK_PERIOD : WalkToForward_PREIOD);
  }
}

TEST(DefendManBad, WalksForwardThroughTheBallWhenNear) {
  DecisionDriver d(3);
  wm.m_vBallPos = Vector(-6, -1, kBz);
  Strategy_Context& ctx = *wm.strategy_container;
  decision.Motion_State = WalkToForward_PREIOD;
  decision.bActionFinish = true;
  ctx.dBallDistToMe = 0.4;
  decision.DefendManBad();
  EXPECT_EQ(d.Actions(), Names({"skill.WalkToForward"}));
  ExpectAt(d.First("skill.WalkToForward").vTarget, wm.GetShootPosEx(Vector(-6.03, -1, kBz)));
  EXPECT_EQ(d.State(), KICK_PERIOD);

  // The kick finishes into SQUAT_PERIOD, which the behaviour turns into a new start.
  decision.Motion_State = SQUAT_PERIOD;
  decision.DefendManBad();
  EXPECT_EQ(d.State(), ACTION_READY);
}

// ---- urgent defence (ball in -10.5 <= x < -8) ----

TEST(UrgencyDefend, TheGoalieAndTheCentralDefenderOnTheBallsSideClear) {
  struct Case {
    int unum;
    double ballX;
    double ballY;
    double targetX;  // 0: does not walk
  };
  const Case cases[] = {
      {2, -9, 0, -9.25},   {3, -9, 0, 0},       {3, -9, -0.5, -9.25}, {2, -9, -0.5, 0},
      {1, -10.5, 1, -11},  {1, -8, 1, 0},       {4, -9, 0, 0},        {8, -9, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.unum << " " << c.ballX << " " << c.ballY);
    DecisionDriver d(c.unum);
    wm.m_vSelfPos = Vector(-5, 0, 0);
    wm.m_vBallPos = Vector(c.ballX, c.ballY, kBz);
    decision.Motion_State = WALK_PERIOD;
    decision.bActionFinish = false;
    decision.FreeMan_UgencyDefend();
    if (c.targetX == 0) {
      EXPECT_TRUE(d.Actions().empty());
      EXPECT_EQ(d.State(), WALK_PERIOD);
    } else {
      ASSERT_EQ(d.Actions(), Names({"skill.WalkTo"}));
      ExpectAt(d.First("skill.WalkTo").vTarget, Vector(c.targetX, c.ballY, kBz));
    }
  }
}

// Where the walk to 0.25 m behind the ball ends, up to 0.15 m off it, the
// approach begins (as at our post in a match: 0.33 m from the ball, the
// walk already done, for 200 s).
TEST(UrgencyDefend, WhereTheWalkEndsTheApproachBegins) {
  const double offsets[][2] = {{-0.32, 0.09}, {-0.4, 0}, {-0.25, 0.15}};
  for (const auto& o : offsets) {
    SCOPED_TRACE(testing::Message() << o[0] << " " << o[1]);
    DecisionDriver d(2);
    wm.m_vBallPos = Vector(-9.79, 0.96, kBz);
    wm.m_vSelfPos = Vector(-9.79 + o[0], 0.96 + o[1], 0);
    decision.Motion_State = MICRO_PERIOD;
    decision.bActionFinish = true;
    decision.FreeMan_UgencyDefend();
    EXPECT_EQ(d.Actions(), Names({"skill.MicroAdjustForShoot"}));
    EXPECT_EQ(d.State(), KICK_PERIOD);
  }
  // Farther off, it walks again.
  DecisionDriver d(2);
  wm.m_vSelfPos = Vector(-10.3, 0.96, 0);
  decision.Motion_State = MICRO_PERIOD;
  decision.bActionFinish = true;
  decision.FreeMan_UgencyDefend();
  EXPECT_TRUE(d.Actions().empty());
  EXPECT_EQ(d.State(), WALK_PERIOD);
}

TEST(UrgencyDefend, NearTheBallApproachesAndWantsTheKick) {
  DecisionDriver d(2);
  d.SetPlayMode("PlayOn");
  d.SetPose(-9.5, 0.5);
  d.SetBall(-9.3, 0.6);  // 0.22 away
  d.Cycle();
  EXPECT_EQ(decision.Freeman_Situation, URGENCY_DEFEND);
  EXPECT_EQ(d.Actions(), Names({"skill.MicroAdjustForShoot"}));
  EXPECT_EQ(d.State(), KICK_PERIOD);
  EXPECT_EQ(decision.Kick_Type, KICK);
  // The defend man's frame kicks whatever Kick_Type says.
  d.Answer("skill.KickBall", true);
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"skill.KickBall"}));
  EXPECT_EQ(d.State(), SQUAT_PERIOD);
  EXPECT_EQ(decision.Kick_Type, KICK_NONE);
}

// ---- set plays and other modes ----

struct SetPlayCase {
  const char* mode;
  int unum;
  Vector target;
};

class DefendManSetPlay : public testing::TestWithParam<SetPlayCase> {};

TEST_P(DefendManSetPlay, WalksToTheSetPlacePlaceThenMarksTime) {
  const SetPlayCase c = GetParam();
  DecisionDriver d(c.unum);
  d.SetPlayMode(c.mode);
  // Far from the ball (on it, the defender walks out of its circle first).
  d.SetBall(8, 5);
  decision.Motion_State = WALK_PERIOD;
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"skill.WalkTo"}));
  ExpectAt(d.First("skill.WalkTo").vTarget, c.target);
  EXPECT_TRUE(d.Called("skill.ClearAll"));  // a fresh start in a new set play
  d.Answer("skill.WalkTo", true);
  d.Cycle();
  EXPECT_EQ(d.State(), STEP_PERIOD);
  d.Answer("skill.StaticWalk", true);
  d.Cycle();
  EXPECT_EQ(d.State(), ACTION_READY);
  d.Cycle();  // and again while the mode lasts
  EXPECT_EQ(d.Actions(), Names({"skill.WalkTo"}));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DefendManSetPlay,
    testing::Values(SetPlayCase{"goal_kick_left", 5, Vector(-6, 2, 0)},
                    SetPlayCase{"goal_kick_right", 2, Vector(-6, -2, 0)},
                    SetPlayCase{"corner_kick_left", 6, Vector(-6, -2, 0)},
                    SetPlayCase{"corner_kick_right", 5, Vector(-6, 2, 0)}),
    [](const testing::TestParamInfo<SetPlayCase>& info) {
      return std::string(info.param.mode) + "_Unum" + std::to_string(info.param.unum);
    });

TEST(DefendManOtherModes, KickInsReportEveryCycleAndStand) {
  for (const char* mode : {"KickIn_Left", "KickIn_Right", "free_kick_left", "free_kick_right", "offside_right"}) {
    DecisionDriver d(3);
    d.SetPlayMode(mode);
    d.SetPose(-9.5, -1.2);
    d.SetBall(-3, -7);  // 8.7 m away: no need to keep off
    for (int i = 0; i < 3; ++i) {
      testing::internal::CaptureStdout();
      EXPECT_TRUE(d.Cycle());
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "There was something wrong with FreeMan_DO!!!\n")
          << mode;
      EXPECT_TRUE(d.Calls().empty());
    }
  }
}

// The other side's kick-in, free kick, goal kick or corner with a defender
// inside 2.6 m of the ball: it walks out to 2.8 m from the ball at once,
// along its facing turned to within 60 degrees of straight away from the ball
// (straight away when that would leave the field, and towards our goal when
// that does too or it stands on the ball). Out of the circle it walks out no
// more; in our own set plays it stands.
struct KeepOffCase {
  const char* name;
  const char* mode;
  Vector self;
  double facing;
  Vector ball;
  bool walks;
  bool exact;  // the target below is exact; else only its properties are checked
  Vector target;
};

class DefendManKeepOff : public testing::TestWithParam<KeepOffCase> {};

TEST_P(DefendManKeepOff, WalksOutOfTheBallsCircle) {
  const KeepOffCase c = GetParam();
  DecisionDriver d(4);
  d.SetPlayMode(c.mode);
  d.SetPose(c.self.Vx, c.self.Vy, c.facing);
  d.SetBall(c.ball.Vx, c.ball.Vy);
  testing::internal::CaptureStdout();
  d.Cycle();
  testing::internal::GetCapturedStdout();
  if (!c.walks) {
    EXPECT_TRUE(d.Calls().empty());
    return;
  }
  ASSERT_EQ(d.Actions(), Names({"skill.WalkTo"}));
  const Vector t = d.First("skill.WalkTo").vTarget;
  EXPECT_NEAR(std::hypot(t.Vx - c.ball.Vx, t.Vy - c.ball.Vy), 2.8, 1e-9);
  if (c.exact) {
    EXPECT_NEAR(t.Vx, c.target.Vx, 1e-3);
    EXPECT_NEAR(t.Vy, c.target.Vy, 1e-3);
  } else {
    // The way out: at most 60 degrees off straight away from the ball, and
    // turned from the facing only by what lies beyond those 60 degrees.
    const double way = std::atan2(t.Vy - c.self.Vy, t.Vx - c.self.Vx) * 180 / M_PI;
    const double away = std::atan2(c.self.Vy - c.ball.Vy, c.self.Vx - c.ball.Vx) * 180 / M_PI;
    const double beyond = std::max(0.0, std::fabs(WorldModel::NormalizeAng(c.facing - away)) - 60);
    EXPECT_LE(std::fabs(WorldModel::NormalizeAng(way - away)), 60 + 1e-6);
    EXPECT_NEAR(std::fabs(WorldModel::NormalizeAng(way - c.facing)), beyond, 1e-6);
  }
  // The same walk goes on until it is done; out of the circle, the walk out
  // is not begun again (at a goal kick or corner the walk to the defender's
  // set-play place follows).
  d.Cycle();
  ASSERT_EQ(d.Actions(), Names({"skill.WalkTo"}));
  EXPECT_NEAR(d.First("skill.WalkTo").vTarget.Vx, t.Vx, 1e-9);
  EXPECT_NEAR(d.First("skill.WalkTo").vTarget.Vy, t.Vy, 1e-9);
  d.Answer("skill.WalkTo", true);
  testing::internal::CaptureStdout();
  d.Cycle();
  testing::internal::GetCapturedStdout();
  d.SetPose(t.Vx, t.Vy, c.facing);
  d.Answer("skill.WalkTo", false);
  for (int i = 0; i < 2; ++i) {
    testing::internal::CaptureStdout();
    d.Cycle();
    testing::internal::GetCapturedStdout();
    for (const DecisionCall& call : d.Calls()) {
      EXPECT_GT(std::hypot(call.vTarget.Vx - t.Vx, call.vTarget.Vy - t.Vy), 0.5) << call.sName;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DefendManKeepOff,
    testing::Values(
        // 1 m straight behind the ball, facing away from it: 2.8 m straight behind it.
        KeepOffCase{"KickInBehind", "KickIn_Right", Vector(-4, 6, 0), 180, Vector(-3, 6, 0), true, true,
                    Vector(-5.8, 6, 0)},
        KeepOffCase{"FreeKickBehind", "free_kick_right", Vector(-4, 0, 0), 180, Vector(-3, 0, 0), true, true,
                    Vector(-5.8, 0, 0)},
        // Facing across: 60 degrees off straight away, no turn.
        KeepOffCase{"FreeKickFacingAcross", "free_kick_right", Vector(-4, 0, 0), 120, Vector(-3, 0, 0), true, false,
                    Vector()},
        // Facing the ball: turned 120 degrees, not 180.
        KeepOffCase{"KickInFacingTheBall", "KickIn_Right", Vector(-4, 5, 0), 0, Vector(-3, 5, 0), true, false,
                    Vector()},
        // Outside the field beside the ball: into the field towards our goal.
        KeepOffCase{"KickInOutsideTheField", "KickIn_Right", Vector(-3, 7.5, 0), 0, Vector(-3, 7, 0), true, true,
                    Vector(-3 - 2.8 * 7.5 / std::hypot(7.5, 7), 7 - 2.8 * 7 / std::hypot(7.5, 7), 0)},
        // On the ball: towards our goal.
        KeepOffCase{"FreeKickOnTheBall", "free_kick_right", Vector(2, 0, 0), 180, Vector(2, 0, 0), true, true,
                    Vector(-0.8, 0, 0)},
        // Their goal kick as in a match: 1.48 m from the ball, facing 65
        // degrees left of it; walking to its place it turned 125 degrees on
        // the spot first.
        KeepOffCase{"GoalKickFacingAcross", "goal_kick_right", Vector(8.05, -0.34, 0), -52, Vector(9.5, 0, 0), true,
                    false, Vector()},
        // Their corner, the ball behind on its right: along its facing.
        KeepOffCase{"CornerBallBehind", "corner_kick_right", Vector(-9, -3, 0), 80, Vector(-10.458, -3.983, 0), true,
                    false, Vector()},
        // 2.7 m away is far enough; our own set plays: no walk.
        KeepOffCase{"KickInFarEnough", "KickIn_Right", Vector(-5.7, 6, 0), 0, Vector(-3, 6, 0), false, false, Vector()},
        // 2.55 m away is not: the walk out begins inside 2.6 m.
        KeepOffCase{"KickInJustInside", "KickIn_Right", Vector(-5.55, 6, 0), 180, Vector(-3, 6, 0), true, true,
                    Vector(-5.8, 6, 0)},
        KeepOffCase{"OurKickIn", "KickIn_Left", Vector(-4, 6, 0), 0, Vector(-3, 6, 0), false, false, Vector()},
        KeepOffCase{"OurFreeKick", "free_kick_left", Vector(-4, 0, 0), 0, Vector(-3, 0, 0), false, false, Vector()}),
    [](const testing::TestParamInfo<KeepOffCase>& info) { return std::string(info.param.name); });

}  // namespace
