// The free man's play-on behaviours and the points they walk to.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "decision/decision.h"
#include "skills/skill.h"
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

void ExpectSame(const Vector& a, const Vector& b) { ExpectAt(a, b.Vx, b.Vy, b.Vz); }

// A free man at (0, 0) facing the opponent goal; the shot target at the goal centre.
struct Scene {
  DecisionDriver d{8};
  Scene() {
    d.SetPlayMode("PlayOn");
    d.SetPose(0, 0);
    wm.vGoalPos = Vector(10.5, 0, 0);
    wm.m_bNeedCheckFall = false;
    // The real resets print their own traces; keep them out of the output.
    d.Answer("skill.ClearAll", true);
    d.Answer("ACT.ClearAll", true);
  }
  // Calls one behaviour once, returning what it printed.
  template <typename F>
  std::string Step(F behaviour) {
    d.Forget();
    testing::internal::CaptureStdout();
    behaviour();
    return testing::internal::GetCapturedStdout();
  }
};

// ---- FreeMan_Attack_Shoot in MICRO_PERIOD ----

struct MicroRow {
  const char* name;
  double ballDist;      // ball straight ahead at this distance (negative: behind the player, who stands past it)
  bool bActionFinish;   // false: an approach is under way
  bool needCheckFall;
  bool approachDone;    // the approach's answer
  bool approaches;      // expected: approach rather than walk back
  MOTION_STATE after;
  KICK_TYPE kick;
};

const MicroRow kMicro[] = {
    {"TooCloseBehindApproaches", 0.15, true, false, false, true, KICK_PERIOD, KICK},
    {"AtTheLimitBehindApproaches", 0.1999, true, false, false, true, KICK_PERIOD, KICK},
    {"TooCloseAheadWalksBack", -0.15, true, false, false, false, WALK_PERIOD, KICK_NONE},
    {"AtTheLimitAheadWalksBack", -0.1999, true, false, false, false, WALK_PERIOD, KICK_NONE},
    {"ThreeTenthsApproaches", 0.3, true, false, false, true, KICK_PERIOD, KICK},
    {"HalfMetreApproachesAndKicks", 0.5, true, false, false, true, KICK_PERIOD, KICK},
    {"ApproachWhileFallWatch", 0.5, true, true, false, true, MICRO_PERIOD, KICK_NONE},
    {"ApproachDone", 0.5, true, false, true, true, ACTION_READY, KICK_NONE},
    {"CloseApproachUnderWay", 0.3, false, false, false, true, KICK_PERIOD, KICK},
    {"FarWalksBack", 2.5, true, false, false, false, WALK_PERIOD, KICK_NONE},
    {"FarApproachUnderWay", 2.5, false, false, false, true, KICK_PERIOD, KICK},
};

class AttackShootMicro : public testing::TestWithParam<MicroRow> {};

TEST_P(AttackShootMicro, ApproachOrWalkBack) {
  const MicroRow r = GetParam();
  Scene s;
  wm.m_vBallPos = Vector(r.ballDist, 0, 0);
  wm.m_bNeedCheckFall = r.needCheckFall;
  decision.Motion_State = MICRO_PERIOD;
  decision.bActionFinish = r.bActionFinish;
  s.d.Answer("skill.MicroAdjustForShoot", r.approachDone);

  const std::string out = s.Step([] { decision.FreeMan_Attack_Shoot(); });
  const DecisionCall micro = s.d.First("skill.MicroAdjustForShoot");
  ExpectSame(micro.vTarget, wm.vGoalPos);
  if (r.approaches) {
    EXPECT_EQ(s.d.Actions(), Names({"skill.MicroAdjustForShoot"}));
    EXPECT_FALSE(micro.bStop);
    EXPECT_FALSE(micro.bClear);
    EXPECT_EQ(out, "MICRO_PERIOD\n");
  } else {
    // Reset the approach, walk back to the attack point.
    EXPECT_EQ(s.d.Actions(), Names({"skill.MicroAdjustForShoot", "skill.WalkTo"}));
    EXPECT_TRUE(micro.bStop);
    EXPECT_TRUE(micro.bClear);
    // Ahead of the ball the way goes round it: 0.4 m beside it and 0.25 m
    // behind it, on the left when straight in front.
    const Vector point = r.ballDist < 0 ? Vector(r.ballDist - 0.25, 0.4, 0) : wm.GetShootPosEx(wm.vGoalPos);
    ExpectAt(s.d.First("skill.WalkTo").vTarget, point.Vx, point.Vy, point.Vz);
    ExpectSame(decision.Attack_Point, s.d.First("skill.WalkTo").vTarget);
    EXPECT_EQ(out.rfind("MICRO_PERIOD\nMICRO_PERIOD_Attack_Point(", 0), 0u) << out;
  }
  EXPECT_EQ(decision.Motion_State, r.after);
  EXPECT_EQ(decision.Kick_Type, r.kick);
}

INSTANTIATE_TEST_SUITE_P(Table, AttackShootMicro, testing::ValuesIn(kMicro),
                         [](const testing::TestParamInfo<MicroRow>& i) { return i.param.name; });

// The two attack behaviours that share the walk up and the approach: farther
// out, and near their goal.
struct AttackBehaviour {
  const char* name;
  void (*run)();
};

const AttackBehaviour kAttackBehaviours[] = {{"farther out", [] { decision.FreeMan_Attack_Shoot(); }},
                                             {"near their goal", [] { decision.FreeMan_Attack_Shoot1(); }}};

TEST(AttackShoot, ReadyWalkThenApproach) {
  Scene s;
  wm.m_vBallPos = Vector(3, 1, 0);
  const Vector point = wm.GetShootPosEx(wm.vGoalPos);

  std::string out = s.Step([] { decision.FreeMan_Attack_Shoot(); });
  EXPECT_TRUE(s.d.Actions().empty());
  EXPECT_TRUE(s.d.Called("skill.ClearAll"));
  EXPECT_EQ(out.rfind("ACTION_READY\nAttAck Point: (", 0), 0u) << out;
  ExpectSame(decision.Attack_Point, point);
  EXPECT_EQ(decision.Motion_State, WALK_PERIOD);

  s.d.FinishOnCall("skill.WalkTo", 2);
  for (int i = 1; i <= 2; ++i) {
    out = s.Step([] { decision.FreeMan_Attack_Shoot(); });
    EXPECT_EQ(s.d.Actions(), Names({"skill.WalkTo"}));
    ExpectSame(s.d.First("skill.WalkTo").vTarget, point);
    EXPECT_EQ(out.rfind("WALK_PERIOD\nAttack_Point:(", 0), 0u) << out;
  }
  EXPECT_EQ(decision.Motion_State, MICRO_PERIOD);
  EXPECT_TRUE(decision.bActionFinish);

  // A state the behaviour does not know starts it over.
  decision.Motion_State = STOP_MICRO_PERIOD;
  s.Step([] { decision.FreeMan_Attack_Shoot(); });
  EXPECT_EQ(decision.Motion_State, ACTION_READY);
  EXPECT_TRUE(s.d.Calls().empty());
}

// Walking up to the attack point, farther out and near their goal alike:
// near the ball and level with it or behind it (however close, and beside
// it too) the approach begins where the robot stands, unless the robot is
// walking through the ball; a walk with the walking engine or the backward
// walk is stopped first. Ahead of the ball the walk goes on.
TEST(AttackShoot, NearTheBallAndBehindItTheApproachBeginsAtOnce) {
  struct Case {
    const char* what;
    double bx, by;  // the ball; the player at (0, 0) facing +x
    int walkType;   // the walking mode under way
    bool stopDone;  // the walk's stop is over (asked only when a walk is stopped)
    bool approach;  // expected: straight to the approach
    bool stops;     // expected: the walk is stopped first
  };
  const Case cases[] = {
      {"0.45 ahead, off the shot line by 30 degrees", 0.39, -0.225, 0, false, true, false},
      {"the same in small steps", 0.39, -0.225, 1, false, true, false},
      {"the same in small steps back", 0.39, -0.225, -1, false, true, false},
      {"the same with the walking engine, stopping", 0.39, -0.225, 2, false, false, true},
      {"the same with the walking engine, stopped", 0.39, -0.225, 2, true, true, true},
      {"the same in the backward walk, stopping", 0.39, -0.225, -2, false, false, true},
      {"the same in the backward walk, stopped", 0.39, -0.225, -2, true, true, true},
      {"0.45 straight ahead: walks through it", 0.45, 0, 0, false, false, false},
      {"0.6 away", 0.52, -0.3, 0, false, false, false},
      {"0.15 away", 0.13, -0.075, 0, false, true, false},
      {"0.45 away beside it", 0.05, -0.45, 0, false, true, false},
      {"0.3 away level with it, in the backward walk", 0, 0.3, -2, true, true, true},
      {"0.3 away past it", -0.3, 0.05, 0, false, false, false},
      {"0.15 away past it, with the walking engine", -0.1, -0.11, 2, true, false, false},
  };
  for (const AttackBehaviour& beh : kAttackBehaviours) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(beh.name) + ": " + c.what);
      Scene s;
      wm.m_vBallPos = Vector(c.bx, c.by, 0);
      wm.vGoalPos = Vector(10.5, c.by, 0);  // the shot runs along x: only the way to the ball leans
      skill.m_iWalkType = c.walkType;
      s.d.Answer("skill.WalkStop", c.stopDone);
      decision.Motion_State = WALK_PERIOD;
      decision.bActionFinish = false;
      s.Step(beh.run);
      const Names stop = c.stops ? Names({"skill.WalkStop"}) : Names({});
      if (c.approach) {
        EXPECT_EQ(s.d.Actions(), stop);
        EXPECT_TRUE(s.d.Called("skill.ClearAll"));
        EXPECT_EQ(decision.Motion_State, MICRO_PERIOD);
        EXPECT_TRUE(decision.bActionFinish);
        EXPECT_EQ(skill.m_iWalkType, c.stops ? 0 : c.walkType) << "a stopped walk is at rest";
      } else if (c.stops) {
        EXPECT_EQ(s.d.Actions(), stop);
        EXPECT_EQ(decision.Motion_State, WALK_PERIOD);
        EXPECT_EQ(skill.m_iWalkType, c.walkType);
      } else {
        EXPECT_EQ(s.d.Actions(), Names({"skill.WalkTo"}));
        EXPECT_EQ(decision.Motion_State, WALK_PERIOD);
      }
      skill.m_iWalkType = 0;
    }
  }
}

// A player past the ball (nearer their goal) whose straight way to the stand
// point runs over the ball walks first to the point 0.4 m beside the ball
// and 0.25 m behind it, on its own side; level with the ball or behind it,
// the stand point itself. Ball at (2, 0), the shot along +x.
TEST(AttackShoot, APlayerPastTheBallGoesRoundIt) {
  struct Case {
    const char* what;
    double x, y;   // the player
    bool round;    // expected: the way point round the ball
    double wx, wy; // that way point
  };
  const Case cases[] = {
      {"0.4 past it, a little to the left", 2.4, 0.05, true, 1.75, 0.4},
      {"0.4 past it, a little to the right", 2.4, -0.1, true, 1.75, -0.4},
      {"3 m past it", 5, 0.2, true, 1.75, 0.4},
      {"past it and 1.5 m to the right", 2.1, -1.5, true, 1.75, -0.4},
      {"level with it, 0.7 m beside it", 2.02, 0.7, false, 0, 0},
      {"behind it", 1.5, 0.1, false, 0, 0},
      {"1.5 m behind it", 0.5, -0.5, false, 0, 0},
  };
  for (const AttackBehaviour& beh : kAttackBehaviours) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(beh.name) + ": " + c.what);
      Scene s;
      s.d.SetPose(c.x, c.y);
      wm.m_vBallPos = Vector(2, 0, 0.042);
      decision.Motion_State = WALK_PERIOD;
      decision.bActionFinish = false;
      s.Step(beh.run);
      ASSERT_TRUE(s.d.Called("skill.WalkTo"));
      const Vector target = s.d.First("skill.WalkTo").vTarget;
      const Vector stand = wm.GetShootPosEx(wm.vGoalPos);
      if (c.round) {
        EXPECT_NEAR(target.Vx, c.wx, 1e-9);
        EXPECT_NEAR(target.Vy, c.wy, 1e-9);
      } else {
        ExpectSame(target, stand);
      }
      ExpectSame(decision.Attack_Point, target);
    }
  }
}

// ---- FreeMan_Attack_Shoot1 (ball at x >= 7.5) ----

TEST(AttackBall, WalksBehindTheBallThenKicksInPlace) {
  Scene s;
  s.d.SetPose(6, 0);
  wm.m_vBallPos = Vector(8, 0, 0);
  std::string out = s.Step([] { decision.FreeMan_Attack_Shoot1(); });
  EXPECT_EQ(out, "FreeMan_Attack_Shoot1\nACTION_READY1\n");
  EXPECT_EQ(decision.Motion_State, WALK_PERIOD);

  // Straight behind the ball and in line with the shot: the walk goes on
  // through the ball, as farther out (to 2 m more than the robot's distance
  // from the ball beyond it).
  s.d.Answer("skill.WalkTo", true);
  out = s.Step([] { decision.FreeMan_Attack_Shoot1(); });
  ExpectAt(s.d.First("skill.WalkTo").vTarget, 12, 0, 0);
  ExpectSame(s.d.First("skill.WalkTo").vTarget, wm.GetShootPosEx(wm.vGoalPos));
  EXPECT_EQ(out, "WALK_PERIOD1\nAttack_Point11:(12 0 0)\nStepToPos\n");
  EXPECT_EQ(decision.Motion_State, MICRO_PERIOD);

  // Close to the ball: the approach, and the kick is wanted in place.
  wm.strategy_container->dBallDistToMe = 0.3;
  out = s.Step([] { decision.FreeMan_Attack_Shoot1(); });
  EXPECT_EQ(s.d.Actions(), Names({"skill.MicroAdjustForShoot"}));
  EXPECT_EQ(out, "MICRO_PERIOD1\nKICK1\n");
  EXPECT_EQ(decision.Motion_State, MICRO_PERIOD);
  EXPECT_EQ(decision.Kick_Type, KICK);

  // The approach is under way: it goes on wherever the ball is.
  wm.strategy_container->dBallDistToMe = 3;
  s.Step([] { decision.FreeMan_Attack_Shoot1(); });
  EXPECT_EQ(s.d.Actions(), Names({"skill.MicroAdjustForShoot"}));

  s.d.Answer("skill.MicroAdjustForShoot", true);
  s.Step([] { decision.FreeMan_Attack_Shoot1(); });
  EXPECT_EQ(decision.Motion_State, ACTION_READY);
}

// Near the goal the walk goes where the shot from farther out would: through
// the ball along the shot when the robot is behind it, else to the stand
// point 0.4 m behind the ball, turned to the robot's side; in front of the
// ball, with the ball on the way there, round the ball first (0.4 m beside
// it and 0.25 m behind it).
TEST(AttackBall, WalksWhereTheShotFromFartherOutWould) {
  struct Case {
    const char* what;
    double sx, sy, bx, by;
    double dist;  // expected distance of the walk's target from the ball (through
                  // it: 2 m more than the robot's distance from the ball)
    bool round;   // the way point round the ball rather than the stand point
  } cases[] = {
      {"behind the ball, in line with the shot", 7, 0, 8, 0, 3, false},
      {"beside the ball", 8.5, 0.8, 8.5, 0, 0.4, false},
      {"in front of the ball", 9.8, -0.5, 9.3, -0.5, std::hypot(0.25, 0.4), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.d.SetPose(c.sx, c.sy);
    wm.m_vBallPos = Vector(c.bx, c.by, 0);
    s.Step([] { decision.FreeMan_Attack_Shoot1(); });
    s.Step([] { decision.FreeMan_Attack_Shoot1(); });
    const Vector target = s.d.First("skill.WalkTo").vTarget;
    if (c.round)
      ExpectSame(target, decision.Attack_Point);
    else
      ExpectSame(target, wm.GetShootPosEx(wm.vGoalPos));
    EXPECT_NEAR(std::hypot(target.Vx - c.bx, target.Vy - c.by), c.dist, 1e-6);
  }
}

// After the walk the approach starts from the same distances as farther out:
// the walk ends up to 0.55 m from the ball (0.15 m from the stand point 0.4 m
// behind it), and an approach that waited for 0.4 m sent such a robot back to
// where it already stood, for good. Too close and past the ball, or too far
// with no approach under way, it walks back to the attack point.
TEST(AttackBall, ApproachesFromWhereTheWalkEndsOrWalksBack) {
  struct Case {
    const char* what;
    double dist;    // the ball's distance
    bool underWay;  // an approach is under way
    double selfX;   // where the player stands on the line through the ball at x = 8
    bool approach;  // expected: the approach rather than the walk back
  };
  const Case cases[] = {
      {"0.15 away behind it", 0.15, false, 6, true},
      {"0.15 away past it", 0.15, false, 8.15, false},
      {"just under 0.4", 0.3999, false, 6, true},
      {"where the walk ends, 0.5 away", 0.5, false, 6, true},
      {"2.5 away", 2.5, false, 6, false},
      {"2.5 away, approach under way", 2.5, true, 6, true},
      {"0.15 away past it, approach under way", 0.15, true, 8.15, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.d.SetPose(c.selfX, 0);
    wm.m_vBallPos = Vector(8, 0, 0);
    decision.Motion_State = MICRO_PERIOD;
    decision.bActionFinish = !c.underWay;
    decision.Kick_Type = KICK_NONE;
    wm.strategy_container->dBallDistToMe = c.dist;
    s.Step([] { decision.FreeMan_Attack_Shoot1(); });
    if (c.approach) {
      EXPECT_EQ(s.d.Actions(), Names({"skill.MicroAdjustForShoot"}));
      EXPECT_FALSE(s.d.First("skill.MicroAdjustForShoot").bClear);
      EXPECT_EQ(decision.Motion_State, MICRO_PERIOD);
      EXPECT_EQ(decision.Kick_Type, KICK);
    } else {
      EXPECT_EQ(s.d.Actions(), Names({"skill.MicroAdjustForShoot", "skill.WalkTo"}));
      EXPECT_TRUE(s.d.First("skill.MicroAdjustForShoot").bClear);
      // Past the ball the way goes round it (see APlayerPastTheBallGoesRoundIt).
      ExpectSame(s.d.First("skill.WalkTo").vTarget, decision.Attack_Point);
      EXPECT_EQ(decision.Motion_State, WALK_PERIOD);
    }
  }
}

// A robot standing on the stand point behind the ball: the walk there would
// end 0.55 m short of that robot, too far from the ball for the approach, so
// the attacker steps up to 0.35 m from the ball on its own side instead. The
// scene is the one from a match: the attacker beside a ball 0.5 m from their
// keeper, the shot straight at the goal line.
TEST(AttackShoot, AStandPointARobotStandsOnIsLeftForTheBall) {
  struct Case {
    const char* what;
    bool opponent;   // else a team-mate
    int unum;
    double x, y;     // where that robot was seen
    double seenAgo;  // s
    double z;        // its height (a lying team-mate is kept at -100)
    bool stepsUp;    // expected: to the ball rather than to the stand point
  };
  const Case cases[] = {
      {"their keeper 0.32 m from the stand point", true, 1, 10.0, 0.0, 0, 0.4, true},
      {"a team-mate on it", false, 9, 9.9, 0.35, 0, 0.4, true},
      {"the keeper seen 3 s ago", true, 1, 10.0, 0.0, 3, 0.4, false},
      {"the keeper lying", true, 1, 10.0, 0.0, 0, -100, false},
      {"the keeper 0.45 m from it", true, 1, 10.05, -0.12, 0, 0.4, false},
      {"this player's own record on it", false, 8, 9.87, 0.29, 0, 0.4, false},
  };
  const double kNow = 40;
  for (const AttackBehaviour& beh : kAttackBehaviours) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(beh.name) + ": " + c.what);
      Scene s;
      s.d.SetPose(9.82, 0.68, -81);
      for (int i = 0; i < 11; ++i) wm.m_TeamMate[i] = wm.m_Opponent[i] = VecPosInfo();
      wm.m_dServerTime = kNow;
      wm.m_vBallPos = Vector(10.27, 0.29, 0.042);
      wm.vGoalPos = Vector(10.5, 0.29, 0);
      VecPosInfo& r = c.opponent ? wm.m_Opponent[c.unum - 1] : wm.m_TeamMate[c.unum - 1];
      r.vPos = Vector(c.x, c.y, c.z);
      r.dTime = kNow - c.seenAgo;
      r.bValid = true;
      const Vector stand = wm.GetShootPosEx(wm.vGoalPos);
      ASSERT_LT(std::hypot(stand.Vx - 9.87, stand.Vy - 0.29), 0.01) << "the stand point is straight behind";
      decision.Motion_State = WALK_PERIOD;
      decision.bActionFinish = false;
      s.Step(beh.run);
      ASSERT_EQ(s.d.Actions(), Names({"skill.WalkTo"}));
      const Vector target = s.d.First("skill.WalkTo").vTarget;
      ExpectSame(decision.Attack_Point, target);
      if (c.stepsUp) {
        const double toBall = std::hypot(target.Vx - 10.27, target.Vy - 0.29);
        const double toMe = std::hypot(target.Vx - 9.82, target.Vy - 0.68);
        EXPECT_NEAR(toBall, 0.35, 1e-9);
        EXPECT_NEAR(toBall + toMe, std::hypot(10.27 - 9.82, 0.29 - 0.68), 1e-9) << "not on the way to the ball";
      } else {
        ExpectSame(target, stand);
      }
    }
  }
}

// Walking through the ball along the shot, a robot beyond the ball changes
// nothing: the push's target is not a stand point.
TEST(AttackShoot, APushThroughTheBallKeepsItsTarget) {
  Scene s;
  s.d.SetPose(9.5, 0.29);
  for (int i = 0; i < 11; ++i) wm.m_TeamMate[i] = wm.m_Opponent[i] = VecPosInfo();
  wm.m_dServerTime = 40;
  wm.m_vBallPos = Vector(10.27, 0.29, 0.042);
  wm.vGoalPos = Vector(10.5, 0.29, 0);
  wm.m_Opponent[0].vPos = Vector(10.0, 0.0, 0.4);
  wm.m_Opponent[0].dTime = 40;
  wm.m_Opponent[0].bValid = true;
  decision.Motion_State = WALK_PERIOD;
  decision.bActionFinish = false;
  s.Step([] { decision.FreeMan_Attack_Shoot1(); });
  ASSERT_TRUE(wm.PushesThroughBall());
  const Vector target = s.d.First("skill.WalkTo").vTarget;
  EXPECT_GT(target.Vx, 10.27 + 1.5) << "the walk goes on through the ball";
  EXPECT_NEAR(target.Vy, 0.29, 1e-9);
}

// ---- support, dribbling, making room ----

TEST(AssistAttack, WalksToTheSupportPointThenMarksTime) {
  Scene s;
  wm.m_vBallPos = Vector(0, 0, 0);
  std::string out = s.Step([] { decision.FreeMan_AssistAttack(); });
  EXPECT_EQ(out, "FreeMan_AssistAttack\n");
  EXPECT_EQ(decision.Motion_State, WALK_PERIOD);
  ExpectAt(decision.Assist_Attack_Point, -3.5, 0, 0);

  s.d.FinishOnCall("skill.WalkTo", 2);
  s.Step([] { decision.FreeMan_AssistAttack(); });
  ExpectAt(s.d.First("skill.WalkTo").vTarget, -3.5, 0, 0);
  EXPECT_EQ(decision.Motion_State, WALK_PERIOD);
  s.Step([] { decision.FreeMan_AssistAttack(); });
  EXPECT_EQ(decision.Motion_State, STEP_PERIOD);
  EXPECT_TRUE(s.d.Called("ACT.ClearAll"));

  s.Step([] { decision.FreeMan_AssistAttack(); });
  EXPECT_EQ(decision.Motion_State, ACTION_READY);
}

TEST(DaiQiu, WalksAndDribblesInTheSameCycle) {
  Scene s;
  wm.m_vBallPos = Vector(3, 0, 0);
  std::string out = s.Step([] { decision.FreeMan_DaiQiu(); });
  EXPECT_EQ(out, "daiqiu\nACTION_READY\n");
  EXPECT_EQ(decision.Motion_State, WALK_PERIOD);

  out = s.Step([] { decision.FreeMan_DaiQiu(); });
  EXPECT_EQ(s.d.Actions(), Names({"skill.WalkTo", "skill.DaiQiu3"}));
  EXPECT_EQ(out, "daiqiu\nWALK_PERIOD\n WALK_PERIOD  ***************尚未完成\n");
  EXPECT_EQ(decision.Motion_State, WALK_PERIOD);

  s.d.Answer("skill.DaiQiu3", true);
  out = s.Step([] { decision.FreeMan_DaiQiu(); });
  EXPECT_EQ(out, "daiqiu\nWALK_PERIOD\n" + std::string(8, '\n') +
                     " WALK_PERIOD  **********************已经完成" + std::string(15, '\n'));
  EXPECT_EQ(decision.Motion_State, STEP_PERIOD);
  EXPECT_FALSE(decision.bActionFinish);
}

TEST(AvoidTeam, StepsAsideFromThePartner) {
  Scene s;
  s.d.SetPose(4, 4);
  wm.m_TeamMate[1].vPos = Vector(1, 0, 0);
  wm.m_TeamMate[1].bValid = true;
  wm.strategy_container->iFreeManNum = 2;
  decision.Motion_State = WALK_PERIOD;
  s.Step([] { decision.FreeMan_AvoidTeam(); });
  ExpectAt(decision.Avoid_Team_Point, 1.33, 0.44, 0);
  EXPECT_EQ(decision.Motion_State, AVOID_PERIOD);
  EXPECT_TRUE(decision.bActionFinish);
  EXPECT_TRUE(s.d.Called("skill.ClearAll"));
  EXPECT_TRUE(s.d.Actions().empty());
}

// ---- the estimates (lengths count the height) ----

TEST(Estimates, WalkToPosIsJustBehindTheBallFromTheTarget) {
  Scene s;
  wm.m_vBallPos = Vector(6.5, 0, 0);
  ExpectAt(decision.EstimateWalkToPos_F(), 6.35, 0, 0);
  wm.m_vBallPos = Vector(6.5, 0, 3);  // (-4, 0, 3) from the target: 5 long
  ExpectAt(decision.EstimateWalkToPos_F(), 6.38, 0, 3.09);
}

struct AssistRow {
  const char* name;
  int unum;
  Vector ball;
  Vector point;
};

const AssistRow kAssist[] = {
    // The supporters spread around the point 2 m short of the ball.
    {"BallAtCentre7", 7, {0, 0, 0}, {-2, 2, 0}},
    {"BallAtCentre8", 8, {0, 0, 0}, {-3.5, 0, 0}},
    {"BallAtCentre9", 9, {0, 0, 0}, {-2, -2, 0}},
    {"BallAtCentre10", 10, {0, 0, 0}, {-3.5, 3.5, 0}},
    {"BallAtCentre11", 11, {0, 0, 0}, {-3.5, -3.5, 0}},
    {"RaisedBall", 7, {-2.5, 0, 6}, {-4.1, 2, 4.8}},
    {"DeepBallRaisedToMinusFiveAndAHalf", 9, {-9, 0, 0}, {-5.5, -2, 0}},
    // Within 2 m of the goal centre the point flips to the far side of it.
    {"BallInsideTwoMetresOfGoal", 7, {-9.5, 1, 0}, {-5.5, 3 - std::sqrt(2.0), 0}},
    // Never outside the field: y is held at 6.5.
    {"BallNearTheSideLine", 10, {5, 6, 0}, {5 - 2 * 15.5 / std::sqrt(276.25) - 1.5, 6.5, 0}},
};

class AssistPoint : public testing::TestWithParam<AssistRow> {};

TEST_P(AssistPoint, TwoMetresShortOfTheBallFromOurGoal) {
  const AssistRow r = GetParam();
  DecisionDriver d(r.unum);
  wm.m_vBallPos = r.ball;
  ExpectSame(decision.EstimateAssistAttackPoint_F(), r.point);
}

INSTANTIATE_TEST_SUITE_P(Table, AssistPoint, testing::ValuesIn(kAssist),
                         [](const testing::TestParamInfo<AssistRow>& i) { return i.param.name; });

TEST(AssistPoint, SmallBallMovesKeepThePoint) {
  Scene s;
  wm.m_vBallPos = Vector(0, 0, 0);
  ExpectAt(decision.EstimateAssistAttackPoint_F(), -3.5, 0, 0);
  wm.m_vBallPos = Vector(0.4, 0, 0);
  ExpectAt(decision.EstimateAssistAttackPoint_F(), -3.5, 0, 0);
  wm.m_vBallPos = Vector(0, 0.45, 0);
  ExpectAt(decision.EstimateAssistAttackPoint_F(), -3.5, 0, 0);
  wm.m_vBallPos = Vector(0.6, 0, 0);
  ExpectAt(decision.EstimateAssistAttackPoint_F(), -2.9, 0, 0);
  // Measured from the point last taken, not from the first.
  wm.m_vBallPos = Vector(1.0, 0, 0);
  ExpectAt(decision.EstimateAssistAttackPoint_F(), -2.9, 0, 0);
}

}  // namespace
