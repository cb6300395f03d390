// The goalie: the dive, its defend point, its play-stopped positioning and
// our goal kick.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "decision/decision.h"
#include "support/decision_driver.h"
#include "support/player_tables.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::DecisionDriver;
using Names = std::vector<std::string>;

void ExpectAt(const Vector& v, double x, double y, double tol = 1e-9) {
  EXPECT_NEAR(v.Vx, x, tol);
  EXPECT_NEAR(v.Vy, y, tol);
}

// Lays a ball history into the world model: the ball came to (x, y) at
// (vx, vy) m/s over half a second, the newest estimate taken `age` seconds
// before the coming cycle.
void BallHistory(DecisionDriver& d, double x, double y, double vx, double vy, double age = 0) {
  const double next = wm.m_dServerTime + 0.02 - age;
  for (int i = 10; i >= 0; --i) {
    const double ago = 0.05 * i;
    VecPosInfo e;
    e.vPos = Vector(x - vx * ago, y - vy * ago, 0.042);
    e.dTime = next - ago;
    e.bValid = true;
    wm.BallPosQ.enQueue(e);
  }
  d.SetBall(x, y);
}

struct DiveCase {
  double ballX;
  double ballY;
  double vx, vy;  // the ball's recent velocity
  double goalieY;
  bool dives;
  CATCH_TYPE side;
};

class Dive : public testing::TestWithParam<DiveCase> {};

TEST_P(Dive, OnlyAtABallComingIntoTheGoalTowardTheBallsSide) {
  const DiveCase c = GetParam();
  DecisionDriver d(1);
  d.SetPlayMode("PlayOn");
  d.SetPose(-10.4, c.goalieY);
  BallHistory(d, c.ballX, c.ballY, c.vx, c.vy);
  wm.m_bNeedCheckFall = false;
  wm.m_FallState = FALL_DOWN;
  d.Answer("ACT.CatchBall", true);

  d.Cycle();
  EXPECT_TRUE(wm.m_bNeedCheckFall);
  EXPECT_EQ(wm.m_FallState, FALL_NONE);
  if (!c.dives) {
    EXPECT_TRUE(d.Calls().empty());
    EXPECT_EQ(d.State(), ACTION_READY);
    return;
  }
  EXPECT_EQ(d.Actions(), Names({"ACT.StandUpforFacetoSky"}));
  EXPECT_TRUE(d.Called("skill.ClearAll"));
  EXPECT_EQ(d.State(), CATCH_PERIOD);
  EXPECT_EQ(decision.CatchType, c.side);

  // The dive itself, to its side, then the get-up.
  wm.m_bNeedCheckFall = false;
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"ACT.CatchBall"}));
  EXPECT_EQ(d.First("ACT.CatchBall").iArg, c.side);
  EXPECT_EQ(d.First("ACT.CatchBall").iArg2, 1);  // the dive's delay, cut from 10
  EXPECT_EQ(d.State(), CLIMB_PERIOD);
  EXPECT_TRUE(wm.m_bNeedCheckFall);
  d.Cycle();
  EXPECT_TRUE(d.Called("ACT.StandUp"));
}

INSTANTIATE_TEST_SUITE_P(
    Ball, Dive,
    testing::Values(
        // Coming at the goal, below x = -4: dives to the ball's side.
        DiveCase{-4.1, 0, -3, 0, 0, true, CATCH_NONE}, DiveCase{-4.1, 0.3, -3, 0, 0, true, CATCH_LEFT},
        DiveCase{-4.1, -0.3, -3, 0, 0, true, CATCH_RIGHT}, DiveCase{-9, 1, -2, 0, 2, true, CATCH_RIGHT},
        DiveCase{-7, 3, -2, -1, 0, true, CATCH_LEFT},  // angled in toward the near post
        // Not yet below x = -4, even when coming.
        DiveCase{-4, 0.5, -3, 0, 0, false, CATCH_NONE}, DiveCase{-3, -2, -3, 0, 0, false, CATCH_NONE},
        // Below -4 but no shot: lying still, rolling too slowly, going away,
        // passing wide of the posts, or too far off to arrive soon.
        DiveCase{-6, 4, 0, 0, 0, false, CATCH_NONE}, DiveCase{-6, 0, -0.5, 0, 0, false, CATCH_NONE},
        DiveCase{-6, 0, 2, 0, 0, false, CATCH_NONE}, DiveCase{-7, 3, -2, 0, 0, false, CATCH_NONE},
        DiveCase{-5, 0, -1.2, 0, 0, false, CATCH_NONE}),
    [](const testing::TestParamInfo<DiveCase>& info) { return "Case" + std::to_string(info.index); });

TEST(Dive, AJumpOfTheEstimateIsNoShot) {
  // The ball lay on the centre spot and is then estimated at (-6, 0.5), as
  // when the referee places it: a goalward "speed" in one half of the window only.
  DecisionDriver d(1);
  d.SetPlayMode("PlayOn");
  d.SetPose(-10.4, 0);
  const double next = wm.m_dServerTime + 0.02;
  for (int i = 15; i >= 0; --i) {
    VecPosInfo e;
    e.dTime = next - 0.04 * i;
    e.vPos = i > 3 ? Vector(0, 0, 0.042) : Vector(-6, 0.5 + 0.02 * (i % 2), 0.042);
    wm.BallPosQ.enQueue(e);
  }
  d.SetBall(-6, 0.5);
  d.Cycle();
  EXPECT_TRUE(d.Calls().empty());
  EXPECT_EQ(d.State(), ACTION_READY);
}

TEST(Dive, AnOldHistoryIsNoShot) {
  // The ball was last estimated moving a quarter of a second ago (not seen since).
  DecisionDriver d(1);
  d.SetPlayMode("PlayOn");
  d.SetPose(-10.4, 0);
  BallHistory(d, -6, 0, -3, 0, 0.25);
  d.Cycle();
  EXPECT_TRUE(d.Calls().empty());
  EXPECT_EQ(d.State(), ACTION_READY);
}

TEST(Dive, SideByTheBall) {
  struct Case {
    double x, y, goalieY;
    CATCH_TYPE side;
  };
  const Case cases[] = {
      {-4, 1, 0, CATCH_LEFT},     {-4, -1, 0, CATCH_RIGHT}, {-4, 0.2, 0.2, CATCH_NONE},
      {-3.99, 1, 0, CATCH_NONE},  {-8, 0.1, -0.5, CATCH_LEFT},
  };
  for (const Case& c : cases) {
    wm.m_vBallPos = Vector(c.x, c.y, 0.042);
    wm.m_vSelfPos = Vector(-10.4, c.goalieY, 0);
    EXPECT_EQ(decision.EstimateCatchType(), c.side) << c.x << " " << c.y;
  }
}

TEST(Dive, APlayModeChangeEndsItAndTheGetUpStarts) {
  DecisionDriver d(1);
  d.SetPlayMode("PlayOn");
  d.SetPose(-10.4, 0);
  BallHistory(d, -6, -1, -3, 0);
  d.Cycle();
  ASSERT_EQ(d.State(), CATCH_PERIOD);
  wm.m_bNeedCheckFall = false;
  d.Cycle();
  ASSERT_EQ(d.Actions(), Names({"ACT.CatchBall"}));

  d.SetPlayMode("KickIn_Right");
  d.Cycle();
  EXPECT_FALSE(d.Called("ACT.CatchBall"));
  EXPECT_EQ(d.Actions(), Names({"ACT.handact", "ACT.StandUp"}));
  EXPECT_EQ(d.State(), CLIMB_PERIOD);
}

// ---- the defend point ----

// Where the bisector of the goal angle seen from b meets x = -10.4,
// computed from the directions to the posts.
double BisectorY(double bx, double by) {
  const double a1 = std::atan2(1 - by, -10.5 - bx);
  const double a2 = std::atan2(-1 - by, -10.5 - bx);
  double mid = (a1 + a2) / 2;
  if (std::fabs(a1 - a2) > M_PI) mid += M_PI;  // the two directions straddle +-180
  return by + (-10.4 - bx) * std::tan(mid);
}

TEST(DefendPoint, LiesOnTheBisectorOfTheGoalAngle) {
  wm.m_vSelfPos = Vector(0, 0, 0);  // far away
  const std::pair<double, double> balls[] = {{-5, 0}, {-6, 3}, {-2, -4.5}, {-9.8, 2.5}, {3, 6}};
  for (const auto& b : balls) {
    wm.m_vBallPos = Vector(b.first, b.second, 0.042);
    const Vector p = decision.EstimateDefendPoint_G();
    ExpectAt(p, -10.4, BisectorY(b.first, b.second), 1e-9);
    EXPECT_EQ(p.Vz, 0);
  }
}

TEST(DefendPoint, SmallMovesAreIgnoredAndTheGoalieSnapsNearIt) {
  // A ball on the defend line gives its own y as the bisector point.
  struct Step {
    double ballY;
    double goalieY;
    double expectY;  // the returned point's y
  };
  const Step steps[] = {
      {0.5, 3, 0.5},    // 0.5 from the start point (-10.4, 0): taken
      {0.64, 3, 0.5},   // 0.14: ignored
      {0.36, 3, 0.5},   // 0.14 the other way: ignored
      {0.65, 3, 0.65},  // 0.15: taken
      {0.65, 0.76, 0.76},  // goalie 0.11 away: its own position
      {0.65, 0.53, 0.65},  // 0.12 away: the point
      {0.7, 0.65, 0.65},   // ignored move, goalie on the point
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.ballY << " " << s.goalieY);
    wm.m_vBallPos = Vector(-10.4, s.ballY, 0.042);
    wm.m_vSelfPos = Vector(-10.4, s.goalieY, 0);
    ExpectAt(decision.EstimateDefendPoint_G(), -10.4, s.expectY);
  }
}

TEST(DefendPoint, ABallOnTheGoalLineKeepsTheLastPoint) {
  wm.m_vSelfPos = Vector(-8, 0, 0);
  wm.m_vBallPos = Vector(-6, 3, 0.042);
  const Vector before = decision.EstimateDefendPoint_G();
  for (double y : {5.0, -4.0, 0.0, 1.0}) {
    wm.m_vBallPos = Vector(-10.5, y, 0.042);
    const Vector p = decision.EstimateDefendPoint_G();
    ExpectAt(p, before.Vx, before.Vy);
    EXPECT_TRUE(std::isfinite(p.Vy));
  }
}

// ---- play stopped: positioning on the defend point ----

TEST(GoalieDefend, WalksWhenFarFineAdjustsWhenNearThenSettles) {
  DecisionDriver d(1);
  d.SetPlayMode("corner_kick_right");
  d.SetBall(-5, 0);  // defend point (-10.4, 0)
  d.SetPose(-8, 0);

  testing::internal::CaptureStdout();
  d.Cycle();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(d.Actions(), Names({"skill.WalkTo"}));
  ExpectAt(d.First("skill.WalkTo").vTarget, -10.4, 0);
  EXPECT_EQ(d.State(), WALK_PERIOD);
  const size_t situation = out.find("*************!wm.IsPlayOn()***********\n");
  const size_t point = out.find("Defend_Point  (-10.4 0 0)\n");
  const size_t far = out.find(" 距离太远 !!!!!!!!!!!!!!!!!!!!! 还需走路\n");
  EXPECT_LT(situation, point) << out;
  EXPECT_LT(point, far) << out;
  EXPECT_NE(far, std::string::npos) << out;

  d.Answer("skill.WalkTo", true);
  d.Cycle();
  EXPECT_EQ(d.State(), MICRO_WALK_PERIOD);

  // Near now: fine adjustment while it runs, even if the goalie drifts off.
  d.SetPose(-10, 0.2);
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"skill.MicroAdjust"}));
  d.SetPose(-8, 0.2);
  testing::internal::CaptureStdout();
  d.Cycle();
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(d.Actions(), Names({"skill.MicroAdjust"}));
  EXPECT_NE(out.find(" MICRO_WALK_PERIOD  ***************尚未完成\n"), std::string::npos);

  d.Answer("skill.MicroAdjust", true);
  d.Cycle();
  EXPECT_EQ(d.State(), SQUAT_PERIOD);
  d.Answer("ACT.StaticWalk", true);
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"ACT.StaticWalk"}));
  EXPECT_EQ(d.State(), ACTION_READY);
}

TEST(GoalieDefend, AnUnknownStateIsReset) {
  DecisionDriver d(1);
  d.SetPlayMode("KickIn_Left");
  decision.Motion_State = MICRO_PERIOD;
  testing::internal::CaptureStdout();
  d.Cycle();
  EXPECT_NE(testing::internal::GetCapturedStdout().find("未知比赛模式     ---------------------------------\n"),
            std::string::npos);
  EXPECT_TRUE(d.Actions().empty());
  EXPECT_EQ(d.State(), ACTION_READY);
}

// ---- our goal kick ----

struct TargetCase {
  std::vector<std::pair<double, double>> opponents;
  std::pair<double, double> mate1;
  std::pair<double, double> mate2;
  double targetY;
};

TEST(GoalKickTarget, TheSideWithFewerOpponentsThenTheNearerTeamMate) {
  const TargetCase cases[] = {
      // Three opponents in the own half at y > 0, two at y <= 0: left.
      {{{-3, 1}, {-5, 4}, {-1, 0.1}, {-2, 0}, {-6, -3}}, {-10, 0}, {-8, -1}, 2},
      {{{-3, -1}, {-5, 4}, {-1, -0.1}}, {-10, 0}, {-8, 1}, -2},
      // Opponents in the other half do not count; the count is even.
      {{{-3, 1}, {2, -4}, {5, -1}, {-4, -2}}, {-10, 0}, {-3, 1.5}, 2},
      // No opponent known: the team-mate nearer to its nearer target.
      {{}, {-10, 0}, {-3, 1.5}, 2},
      {{}, {-2.5, 2.5}, {-3, -1.5}, 2},
      {{}, {-2.5, 2.5}, {-2.5, -2.5}, -2},  // equally near: team-mate 2
      {{}, {-4, 0}, {-5, 0}, -2},          // between the targets: the right one
  };
  for (const TargetCase& c : cases) {
    testsupport::ForgetPlayers();
    int n = 1;
    for (const auto& o : c.opponents) testsupport::PlaceOpp(n++, o.first, o.second);
    testsupport::PlaceMate(1, c.mate1.first, c.mate1.second);
    testsupport::PlaceMate(2, c.mate2.first, c.mate2.second);
    const Vector t = decision.EstimateGoalKickTaget_G();
    EXPECT_EQ(t.Vx, -2);
    EXPECT_EQ(t.Vy, c.targetY) << "case with " << c.opponents.size() << " opponents";
    EXPECT_EQ(t.Vz, 0);
  }
}

TEST(GoalKickTarget, UnknownPlayersUseTheStoredPositions) {
  testsupport::PlaceOpp(3, -3, 2);
  testsupport::PlaceMate(1, -2.2, 1.8);
  testsupport::ForgetPlayers();  // positions kept, marked unknown
  EXPECT_EQ(decision.EstimateGoalKickTaget_G().Vy, 2);
}

TEST(GoalKick, ChoosesWalksApproachesKicksAndStartsAgain) {
  DecisionDriver d(1);
  d.SetPlayMode("goal_kick_left");
  d.SetPose(-10, 0);
  d.SetBall(-9.5, 1);
  testsupport::ForgetPlayers();
  testsupport::PlaceOpp(1, -4, 3);  // more opponents on the left: the left target

  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"skill.WalkTo"}));
  ExpectAt(decision.GoalKickTar, -2, 2);
  const Vector behind = wm.GetShootPosEx(decision.GoalKickTar);
  ExpectAt(d.First("skill.WalkTo").vTarget, behind.Vx, behind.Vy);
  EXPECT_EQ(d.State(), WALK_PERIOD);

  d.Answer("skill.WalkTo", true);
  d.Cycle();
  EXPECT_EQ(d.State(), MICRO_PERIOD);
  d.SetPose(behind.Vx, behind.Vy);
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"skill.MicroAdjustForShoot"}));
  ExpectAt(d.First("skill.MicroAdjustForShoot").vTarget, -2, 2);

  d.Answer("skill.MicroAdjustForShoot", true);
  d.Cycle();
  EXPECT_EQ(d.State(), SQUAT_PERIOD);
  d.Answer("ACT.StaticWalk", true);
  d.Cycle();
  EXPECT_EQ(d.State(), ACTION_READY);
  EXPECT_TRUE(decision.bHaveChoseGoalKickTar);

  // Settled: the next cycle lets go of the target, the one after chooses again.
  testsupport::PlaceOpp(2, -4, -3);
  testsupport::PlaceOpp(4, -4, -2);
  d.Cycle();
  EXPECT_FALSE(decision.bHaveChoseGoalKickTar);
  EXPECT_TRUE(d.Actions().empty());
  d.Cycle();
  ExpectAt(decision.GoalKickTar, -2, -2);
  EXPECT_TRUE(decision.bHaveChoseGoalKickTar);
}

}  // namespace
