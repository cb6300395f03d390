// Walking around robots that stand in the way.
#include <gtest/gtest.h>

#include <cmath>

#include "perception/msgparse.h"
#include "skills/skill.h"
#include "skills/skill_parts.h"
#include "support/skill_driver.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::CallRecord;
using testsupport::Played;
using testsupport::SkillDriver;

const double kNow = 40;

void ClearRobots() {
  for (int i = 0; i < 11; ++i) wm.m_TeamMate[i] = wm.m_Opponent[i] = VecPosInfo();
}

void Place(VecPosInfo& r, double x, double y, double seenAgo = 0, double z = 0.4) {
  r.vPos = Vector(x, y, z);
  r.dTime = kNow - seenAgo;
  r.bValid = true;
}

// The player (9 of the left team) at the origin; the target 3 m ahead.
void Scene() {
  ClearRobots();
  wm.m_iUnum = 9;
  wm.m_dServerTime = kNow;
  wm.m_vSelfPos = Vector(0, 0, 0);
  wm.m_vBallPos = Vector(0, -5, 0.042);  // well off every way
}

TEST(WayAround, PassesBesideTheNearestRobotInTheWay) {
  struct Case {
    const char* what;
    bool mate;  // a team-mate, else an opponent
    int unum;
    double x, y, seenAgo, z;
    double tx, ty;     // target
    double wx, wy;     // expected way point
  };
  const Case cases[] = {
      {"nobody about", false, 0, 0, 0, 0, 0, 3, 0, 3, 0},
      {"opponent left of the way: pass right", false, 1, 1, 0.2, 0, 0.4, 3, 0, 1, -0.4},
      {"opponent right of the way: pass left", false, 1, 1, -0.2, 0, 0.4, 3, 0, 1, 0.4},
      {"team-mate in the way", true, 4, 1, -0.3, 0, 0.4, 3, 0, 1, 0.3},
      {"beside the way, clear of it", false, 1, 1, 0.5, 0, 0.4, 3, 0, 3, 0},
      {"farther than 1.5 m", false, 1, 1.6, 0, 0, 0.4, 3, 0, 3, 0},
      {"behind the player", false, 1, -0.5, 0, 0, 0.4, 3, 0, 3, 0},
      {"beside the target, not on it", false, 1, 1.0, 0.35, 0, 0.4, 1.2, 0, 1.2, 0},
      {"seen 3 s ago", false, 1, 1, 0.2, 3, 0.4, 3, 0, 3, 0},
      {"lying", false, 1, 1, 0.2, 0, -100, 3, 0, 3, 0},
      {"the own record", true, 9, 1, 0.2, 0, 0.4, 3, 0, 3, 0},
      {"target straight up the field", false, 1, -0.2, 1, 0, 0.4, 0, 3, 0.4, 1},
  };
  for (const Case& c : cases) {
    Scene();
    if (c.unum > 0) Place((c.mate ? wm.m_TeamMate : wm.m_Opponent)[c.unum - 1], c.x, c.y, c.seenAgo, c.z);
    const skillparts::Way w = skillparts::WayAround(Vector(c.tx, c.ty, 0.1));
    const Vector way = w.point;
    EXPECT_FALSE(w.bShort) << c.what;
    EXPECT_NEAR(way.Vx, c.wx, 1e-9) << c.what;
    EXPECT_NEAR(way.Vy, c.wy, 1e-9) << c.what;
    EXPECT_NEAR(way.Vz, 0.1, 1e-9) << c.what;
  }
}

// Pushing the ball on toward a point 2 m beyond it, with a robot meeting
// the ball from the other side: the way goes into the ball, not round the
// robot (two robots then circled the ball for minutes).
TEST(WayAround, ARobotBeyondTheBallJustAheadIsNoObstacle) {
  struct Case {
    const char* what;
    double bx, by;  // ball
    double ox, oy;  // opponent
    double wx, wy;  // expected way point (target at (2.5, 0))
  };
  const Case cases[] = {
      {"ball on the way, robot beyond it", 0.5, 0.05, 1.0, -0.1, 2.5, 0},
      {"ball beside the way", 0.5, 0.3, 1.0, 0.2, 1.0, -0.4},
      {"ball too far ahead", 1.1, 0, 1.3, 0.2, 1.3, -0.4},
      {"robot before the ball", 0.8, 0, 0.5, 0.2, 0.5, -0.4},
  };
  for (const Case& c : cases) {
    Scene();
    wm.m_vBallPos = Vector(c.bx, c.by, 0.042);
    Place(wm.m_Opponent[8], c.ox, c.oy);
    const Vector way = skillparts::WayAround(Vector(2.5, 0, 0.1)).point;
    EXPECT_NEAR(way.Vx, c.wx, 1e-9) << c.what;
    EXPECT_NEAR(way.Vy, c.wy, 1e-9) << c.what;
  }
}

TEST(WayAround, EndsShortOfARobotStandingOnTheTarget) {
  struct Case {
    const char* what;
    bool mate;
    double x, y;    // the robot, 0.2 m from the target (1.6, 0.4) at most
    bool atSelf;    // the player is within 0.55 m of it already
    double sx, sy;  // the player
  };
  const Case cases[] = {
      {"opponent on the target", false, 1.5, 0.3, false, 0, 0},
      {"team-mate on the target", true, 1.7, 0.5, false, 0, 0},
      {"opponent on the target, the player close by", false, 1.5, 0.3, true, 1.1, 0},
  };
  for (const Case& c : cases) {
    Scene();
    wm.m_vSelfPos = Vector(c.sx, c.sy, 0);
    Place((c.mate ? wm.m_TeamMate : wm.m_Opponent)[4], c.x, c.y);
    const skillparts::Way w = skillparts::WayAround(Vector(1.6, 0.4, 0.1));
    EXPECT_TRUE(w.bShort) << c.what;
    EXPECT_NEAR(w.point.Vz, 0.1, 1e-9) << c.what;
    if (c.atSelf) {
      EXPECT_NEAR(w.point.Vx, c.sx, 1e-9) << c.what;
      EXPECT_NEAR(w.point.Vy, c.sy, 1e-9) << c.what;
      continue;
    }
    // On the line from the player to the robot, 0.55 m short of it.
    EXPECT_NEAR(std::hypot(w.point.Vx - c.x, w.point.Vy - c.y), 0.55, 1e-9) << c.what;
    const double cross = (c.x - c.sx) * (w.point.Vy - c.sy) - (c.y - c.sy) * (w.point.Vx - c.sx);
    EXPECT_NEAR(cross, 0, 1e-9) << c.what;
    EXPECT_LT(std::hypot(w.point.Vx - c.sx, w.point.Vy - c.sy), std::hypot(c.x - c.sx, c.y - c.sy)) << c.what;
  }
}

TEST(WayAround, TheNearerOfTwoRobotsCounts) {
  Scene();
  Place(wm.m_Opponent[2], 1.2, -0.1);
  Place(wm.m_TeamMate[6], 0.8, 0.1);
  const Vector way = skillparts::WayAround(Vector(3, 0, 0)).point;
  EXPECT_NEAR(way.Vx, 0.8, 1e-9);
  EXPECT_NEAR(way.Vy, -0.5, 1e-9);
}

TEST(WayAround, ARobotHeadOnIsPassedOnTheSideLastChosen) {
  for (double firstY : {0.2, -0.2}) {
    Scene();
    Place(wm.m_Opponent[0], 1, firstY);
    const double side = skillparts::WayAround(Vector(3, 0, 0)).point.Vy - firstY;  // -0.6 or 0.6
    Place(wm.m_Opponent[0], 1, 0.05);
    EXPECT_NEAR(skillparts::WayAround(Vector(3, 0, 0)).point.Vy, 0.05 + side, 1e-9) << firstY;
    Place(wm.m_Opponent[0], 1, -0.05);
    EXPECT_NEAR(skillparts::WayAround(Vector(3, 0, 0)).point.Vy, -0.05 + side, 1e-9) << firstY;
  }
}

TEST(WayAround, TheForwardWalkTurnsOffTowardsTheWayRound) {
  // Without the robot the walk to 1.5 m ahead steps off at once; with a
  // robot just left of the way it first turns right (about 40 degrees).
  for (bool blocked : {false, true}) {
    SkillDriver d;
    ClearRobots();
    if (blocked) {
      Place(wm.m_Opponent[0], 0.6, 0.1);
      wm.m_Opponent[0].dTime = SenseParse.m_dServerTime + 0.02;  // seen in the coming cycle
    }
    const CallRecord r = d.Call([] { return skill.WalkTo(Vector(1.5, 0, 0), false); });
    EXPECT_EQ(r.played, blocked ? Played::TurnRightSmall : Played::WalkEngine) << blocked;
    ClearRobots();
  }
}

}  // namespace

namespace {

TEST(WayAround, AWalkToATargetTakenByANearRobotIsDoneAtOnce) {
  // Free, the target 0.6 m ahead is walked to; with a robot standing on it
  // 0.5 m away the player stays where it is.
  for (bool taken : {false, true}) {
    SkillDriver d;
    ClearRobots();
    if (taken) {
      Place(wm.m_Opponent[0], 0.5, 0.05);
      wm.m_Opponent[0].dTime = SenseParse.m_dServerTime + 0.02;
    }
    const CallRecord r = d.Call([] { return skill.WalkTo(Vector(0.6, 0, 0), false); });
    EXPECT_EQ(r.result, taken ? 1 : 0) << taken;
    EXPECT_EQ(r.played, taken ? Played::None : Played::WalkEngine) << taken;
    ClearRobots();
  }
}

}  // namespace
