// Ball-relative queries and kick targets of the world model.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "perception/msgparse.h"
#include "support/player_tables.h"
#include "worldmodel/worldmodel.h"

using testsupport::SeeOwnFeet;

namespace {

const double kPi = 3.141592653589793;

void SetSelf(double x, double y, double bodyAng = 0) {
  wm.m_vSelfPos = Vector(x, y, 0);
  wm.m_dBodyAng = bodyAng;
}

// The ball on the ground (its height would only blur the expected values).
void SetBall(double x, double y) { wm.m_vBallPos = Vector(x, y, 0); }

// Direction of (x, y) in degrees, measured independently of Vector.
double Dir(double x, double y) { return std::atan2(y, x) * 180 / kPi; }

double AngleGap(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

}  // namespace

TEST(BallRelativeFrame, CoordinatesAndAreaInATiltedFrame) {
  // Ball at (2, -1), target up and to the right: the frame's x axis is not
  // along any field axis, so a sign or order slip in the angle shows.
  const Vector ball(2, -1, 0);
  const Vector target(8, 3, 0);
  const double ux = 6 / std::sqrt(52.0), uy = 4 / std::sqrt(52.0);
  struct Case {
    double X, Y;
    int area;
  } cases[] = {
      {-1.0, 0.1, 1}, {-0.5, -2.0, 1},  // behind wins over beside
      {0.4, 0.5, 2},  {-0.1, -0.8, 2}, {1.5, 0.0, 3}, {-0.1, 0.2, 3},
  };
  SetBall(ball.Vx, ball.Vy);
  for (const Case& c : cases) {
    SetSelf(ball.Vx + c.X * ux - c.Y * uy, ball.Vy + c.X * uy + c.Y * ux);
    Vector rel = wm.GetMeRelBall(target);
    EXPECT_NEAR(rel.Vx, c.X, 1e-9) << c.X << "," << c.Y;
    EXPECT_NEAR(rel.Vy, c.Y, 1e-9) << c.X << "," << c.Y;
    EXPECT_EQ(wm.InWhichArea(target), c.area) << c.X << "," << c.Y;
    EXPECT_EQ(wm.IsBehindBall(target), c.area == 1) << c.X << "," << c.Y;
  }
}

TEST(BallRelativeFrame, AreaBoundaries) {
  // Kicking along +x from the origin: X and Y are the player's x and y.
  const Vector target(5, 0, 0);
  struct Case {
    double x, y;
    int area;
  } cases[] = {
      {-0.2, 0, 3}, {-0.21, 0, 1}, {0, 0.3, 3},   {0, 0.31, 2},
      {0, -0.3, 3}, {0, -0.31, 2}, {0.8, 0.29, 3}, {-0.19, -0.5, 2},
  };
  SetBall(0, 0);
  for (const Case& c : cases) {
    SetSelf(c.x, c.y);
    EXPECT_EQ(wm.InWhichArea(target), c.area) << c.x << "," << c.y;
  }
}

TEST(BallRelativeFrame, TurnToKickFromFifteenDegrees) {
  struct Case {
    Vector target;
    double body;
    bool turn;
  } cases[] = {
      {Vector(5, 0, 0), 15, true},    {Vector(5, 0, 0), 14.99, false},
      {Vector(5, 0, 0), -15, true},   {Vector(5, 0, 0), -14.99, false},
      {Vector(0, 5, 0), 90, false},   {Vector(0, 5, 0), 75, true},
      {Vector(0, -5, 0), -80, false}, {Vector(0, -5, 0), 0, true},
  };
  SetBall(0, 0);
  for (const Case& c : cases) {
    SetSelf(-1, 0, c.body);
    EXPECT_EQ(wm.IsTurnToKick(c.target), c.turn) << c.target.Vy << " body " << c.body;
  }
}

TEST(BallRelativeFrame, NearBallBelowHalfAMetreInThePlane) {
  SetBall(1, 1);
  wm.m_vBallPos.Vz = 0.042;
  wm.m_vSelfPos = Vector(1.4998, 1, 0.4);  // heights play no part
  EXPECT_TRUE(wm.IsNearBall());
  wm.m_vSelfPos = Vector(1, 1.5, 0);
  EXPECT_FALSE(wm.IsNearBall());
  EXPECT_DOUBLE_EQ(wm.GetDistInXY(Vector(0, 0, 5), Vector(3, 4, -1)), 5);
}

// Foot sightings for robot 4 with the ball seen at horizontal angle 10 and
// vertical angle -30, and a body facing the target (+x).
class Kickable : public ::testing::Test {
 protected:
  void SetUp() override {
    wm.m_iUnum = 4;
    SetBall(0, 0);
    SetSelf(-0.3, 0, 0);
  }
  // Right foot at lateral offset rx and vertical offset ry from the ball,
  // left foot far out of place (or the other way round with left = true).
  void Feet(double dist, double rx, double ry, bool ballSeen = true, bool left = false) {
    Polar ball(dist, 10, -30);
    Polar inPlace(0.4, 10 + rx, -30 + ry);
    Polar away(0.5, 40, -10);
    SeeOwnFeet(4, ball, ballSeen, left ? away : inPlace, left ? inPlace : away);
  }
  const Vector target{5, 0, 0};
};

TEST_F(Kickable, Bounds) {
  struct Case {
    double body, dist, rx, ry;
    bool left, kick;
  } cases[] = {
      {0, 0.4, 0, -21.5, false, true},    {17, 0.4, 0, -21.5, false, true},
      {-17, 0.4, 0, -21.5, true, true},    {17.01, 0.4, 0, -21.5, false, false},
      {0, 0.549, 0, -21.5, false, true},    {0, 0.55, 0, -21.5, false, false},
      {0, 0.4, 4.9, -21.5, false, true},    {0, 0.4, -5, -21.5, true, false},
      {0, 0.4, 0, -24.9, false, true},    {0, 0.4, 0, -25, false, false},
      {0, 0.4, 0, -18.1, true, true},     {0, 0.4, 0, -18, true, false},
      {0, 0.4, 0, 17, false, false},  // foot above the ball
  };
  for (const Case& c : cases) {
    wm.m_dBodyAng = c.body;
    Feet(c.dist, c.rx, c.ry, true, c.left);
    EXPECT_EQ(wm.IsKickable(target), c.kick)
        << "body " << c.body << " dist " << c.dist << " rx " << c.rx << " ry " << c.ry << " left " << c.left;
  }
}

TEST_F(Kickable, KeepsTheLastSightingWhileTheBallIsOutOfView) {
  // Never seen: the kept offsets are still the initial zeros.
  Feet(0.4, 0, -21.5, false);
  EXPECT_FALSE(wm.IsKickable(target));
  Feet(0.4, 0, -21.5);
  EXPECT_TRUE(wm.IsKickable(target));
  // Ball lost, current records now far off: the last sighting still counts.
  Feet(0.9, 8, -2, false);
  EXPECT_TRUE(wm.IsKickable(target));
  // The heading is not kept: it is read afresh.
  wm.m_dBodyAng = 30;
  EXPECT_FALSE(wm.IsKickable(target));
  wm.m_dBodyAng = 0;
  // Seen again out of place: the kept values are replaced.
  Feet(0.9, 8, -2);
  EXPECT_FALSE(wm.IsKickable(target));
}

TEST_F(Kickable, AgainHasLooserBoundsAndReadsCurrentRecords) {
  struct Case {
    double body, dist, rx, ry;
    bool kick;
  } cases[] = {
      {19.9, 0.4, 0, -21.5, true},  {20, 0.4, 0, -21.5, false},  {0, 0.569, 0, -21.5, true},
      {0, 0.57, 0, -21.5, false},   {0, 0.4, 5.9, -21.5, true},  {0, 0.4, 6, -21.5, false},
      {0, 0.4, 0, -26.9, true},   {0, 0.4, 0, -27, false},   {0, 0.4, 0, -16.1, true},
      {0, 0.4, 0, -16, false},
  };
  for (const Case& c : cases) {
    wm.m_dBodyAng = c.body;
    // Out of view: the parser's last records are what counts.
    Feet(c.dist, c.rx, c.ry, false);
    EXPECT_EQ(wm.IsKickable_Again(target), c.kick)
        << "body " << c.body << " dist " << c.dist << " rx " << c.rx << " ry " << c.ry;
  }
  // A case the strict test refuses and the loose one accepts.
  wm.m_dBodyAng = 18;
  Feet(0.56, 5.5, -22);
  EXPECT_FALSE(wm.IsKickable(target));
  EXPECT_TRUE(wm.IsKickable_Again(target));
}

TEST_F(Kickable, NoUniformNumberYetMeansNoFootToKickWith) {
  // Before the server assigns a number there is no own-feet record.
  wm.m_iUnum = 0;
  Feet(0.4, 0, -21.5);
  EXPECT_FALSE(wm.IsKickable(target));
  EXPECT_FALSE(wm.IsKickable_Again(target));
  wm.m_iUnum = 12;
  EXPECT_FALSE(wm.IsKickable(target));
  EXPECT_FALSE(wm.IsKickable_Again(target));
}

TEST(GoalPos, BisectorOfTheInnerGoalPointsMeetsTheGoalLine) {
  // The bisector divides the segment between (10.5, 0.7) and (10.5, -0.7)
  // in the ratio of the ball's distances to its ends.
  const double balls[][2] = {{0, 0}, {5, 3}, {-3, -6}, {9, 1}, {10, 2}, {-10, 6.5}};
  for (const auto& b : balls) {
    SetBall(b[0], b[1]);
    wm.m_vBallPos.Vz = 0.042;
    double d1 = std::hypot(10.5 - b[0], 0.7 - b[1]);
    double d2 = std::hypot(10.5 - b[0], -0.7 - b[1]);
    Vector g = wm.GetGoalPos();
    EXPECT_NEAR(g.Vx, 10.5, 1e-9) << b[0] << "," << b[1];
    EXPECT_NEAR(g.Vy, 0.7 - 1.4 * d1 / (d1 + d2), 1e-9) << b[0] << "," << b[1];
    EXPECT_EQ(g.Vz, 0);
  }
}

TEST(ShootPos, StandPointMovesOnlyInJumpsOfAtLeastThirtyCentimetres) {
  const Vector target(10.5, 0, 0);
  SetSelf(2, 0);  // clearly behind the ball: no sideways shift
  SetBall(5, 0);
  Vector first = wm.GetShootPos(target, 0.5);
  EXPECT_NEAR(first.Vx, 4.5, 1e-9);
  EXPECT_NEAR(first.Vy, 0, 1e-9);
  SetBall(5, 0.2);  // the new point is about 0.22 away: kept
  Vector second = wm.GetShootPos(target, 0.5);
  EXPECT_DOUBLE_EQ(second.Vx, first.Vx);
  EXPECT_DOUBLE_EQ(second.Vy, first.Vy);
  SetBall(5, 0.4);  // about 0.44 from the published point: taken
  Vector third = wm.GetShootPos(target, 0.5);
  EXPECT_NEAR(third.Vy, 0.4 * 6 / 5.5, 0.01);
  EXPECT_NEAR(std::hypot(third.Vx - 5, third.Vy - 0.4), 0.5, 1e-9);
}

TEST(ShootPos, PassesTheBallOnThePlayersSideWhenNotBehindIt) {
  const Vector target(10.5, 0, 0);
  struct Case {
    double sx, sy, dy;
  } cases[] = {{5, 1, 0.5}, {5, -1, -0.5}, {4.95, 0, -0.5}, {8, 0.1, 0.5}};
  for (const Case& c : cases) {
    SetSelf(c.sx, c.sy);
    // A far-away ball first, so the call under test publishes its point.
    SetBall(-5, 0);
    wm.GetShootPos(target, 1);
    SetBall(5, 0);
    Vector v = wm.GetShootPos(target, 1);
    EXPECT_NEAR(v.Vx, 4, 1e-9) << c.sx << "," << c.sy;
    EXPECT_NEAR(v.Vy, c.dy, 1e-9) << c.sx << "," << c.sy;
  }
}

TEST(ShootPosEx, WalksThroughTheBallWhenTheWayToItPointsAtTheShotTarget) {
  wm.vGoalPos = Vector(10.5, 0, 0);
  SetSelf(-2, 0);
  SetBall(0, 0);
  Vector v = wm.GetShootPosEx(Vector(10.5, 0, 0));
  EXPECT_NEAR(v.Vx, 4, 1e-9);
  EXPECT_NEAR(v.Vy, 0, 1e-9);

  // 19 degrees off the shot: still a push, along the way to the ball.
  SetBall(0, 0);
  const double a = 19 * M_PI / 180;
  SetSelf(-0.5 * std::cos(a), 0.5 * std::sin(a));
  v = wm.GetShootPosEx(Vector(10.5, 0, 0));
  EXPECT_NEAR(v.Vx, 2.5 * std::cos(a), 1e-9);
  EXPECT_NEAR(v.Vy, -2.5 * std::sin(a), 1e-9);

  // Stopped 0.13 beside the stand point 0.4 behind the ball: a push.
  SetSelf(-0.4, 0.13);
  v = wm.GetShootPosEx(Vector(10.5, 0, 0));
  EXPECT_GT(v.Vx, 2);
}

// Once the push is under way it goes on up to 30 degrees off the shot; it
// starts only within 20, and a cycle without it (or a pause in the cycles)
// brings the 20 back.
TEST(ShootPosEx, APushUnderWayGoesOnFurtherOffTheShot) {
  wm.vGoalPos = Vector(10.5, 0, 0);
  SetBall(0, 0);
  struct Step {
    double time;  // server time of the cycle
    double off;   // degrees between the way to the ball and the shot
    bool push;    // expected
  } steps[] = {
      {10.00, 25, false},  // not under way: 25 is too far off
      {10.02, 19, true},   // starts
      {10.04, 25, true},   // goes on
      {10.06, 29, true},
      {10.08, 31, false},  // too far off even now
      {10.10, 25, false},  // and it does not come back at 25
      {10.12, 15, true},
      {10.50, 25, false},  // a pause in the cycles ends it
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.time);
    wm.m_dServerTime = st.time;
    const double a = st.off * M_PI / 180;
    SetSelf(-0.5 * std::cos(a), 0.5 * std::sin(a));
    EXPECT_EQ(wm.PushesThroughBall(), st.push);
    // Asked again in the same cycle, the answer stays.
    EXPECT_EQ(wm.PushesThroughBall(), st.push);
    const Vector v = wm.GetShootPosEx(wm.vGoalPos);
    EXPECT_EQ(v.Vx > 1, st.push);
  }
}

TEST(ShootPosEx, OtherwiseFortyCentimetresBehindTheBall) {
  const Vector target(10.5, 0, 0);
  wm.vGoalPos = target;
  struct Case {
    double sx, sy, bx, by, turn;
  } cases[] = {
      {-3.5, 0, -1.5, 0, 0},      // ball too far back; the player behind it
      {-3, 0.5, -2, 1, 0},        // behind and to the right of the ball
      {-3, 1.5, -2, 1, 0},        // behind and to the left
      {-2.1, 0.5, -2, 1, 15},     // nearly level, to the right
      {-2.1, 1.5, -2, 1, -15},    // nearly level, to the left
      {-1, 0.5, -2, 1, -30},      // in front, right
      {-1, 1.5, -2, 1, 30},       // in front, left
      {-2, -3, 0, 0, 0},          // line of approach misses the goal mouth
      {2, 1.5, 4, 2, 0},          // way to the ball 31 degrees off the shot
      {-0.5 * 0.9063, 0.5 * 0.4226, 0, 0, 0},  // 25 degrees off
      {6, 0, 4, 0, 30},           // in front, in line with the goal: no push backwards
      {5, 6, 4, 5.5, 30},         // ball out wide
  };
  for (const Case& c : cases) {
    SetSelf(c.sx, c.sy);
    SetBall(c.bx, c.by);
    Vector v = wm.GetShootPosEx(target);
    double ox = v.Vx - c.bx, oy = v.Vy - c.by;
    EXPECT_NEAR(std::hypot(ox, oy), 0.4, 1e-9) << c.sx << "," << c.sy;
    double away = Dir(c.bx - target.Vx, c.by - target.Vy);
    EXPECT_NEAR(AngleGap(Dir(ox, oy), away + c.turn), 0, 1e-9) << c.sx << "," << c.sy;
  }
}

// Opponents seen in the lane from the ball to the goal move the shot to the
// widest lane of the goal mouth (-0.8 to 0.8 in steps of 0.2).
TEST(GoalPos, AnOpponentInTheLaneMovesTheAim) {
  struct Opp {
    double x, y;
  };
  struct Case {
    const char* what;
    double bx, by;
    std::vector<Opp> opps;
    double aimY;  // NAN: the bisector
  } cases[] = {
      {"no opponent", 0, 0, {}, NAN},
      {"keeper on the goal line: the first of two equal lanes", 5, 0, {{10, 0}}, -0.8},
      {"keeper standing left of centre", 5, 0, {{10, 0.3}}, -0.8},
      {"opponents beside the lane only", 0, 0, {{3, 2.2}, {3, -2.2}, {7.5, 2}, {7.5, -2}}, NAN},
      {"opponent behind the ball", 5, 0, {{3, 0}}, NAN},
      {"defender just left of the lane", 5, 0, {{7.5, 0.3}}, -0.8},
      {"defender just right of the lane", 5, 0, {{7.5, -0.3}}, 0.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (VecPosInfo& o : wm.m_Opponent) o = VecPosInfo();
    wm.m_dServerTime = 50;
    for (size_t i = 0; i < c.opps.size(); ++i) {
      wm.m_Opponent[i].vPos = Vector(c.opps[i].x, c.opps[i].y, 0.4);
      wm.m_Opponent[i].dTime = 49;
    }
    SetBall(c.bx, c.by);
    const Vector g = wm.GetGoalPos();
    EXPECT_NEAR(g.Vx, 10.5, 1e-9);
    if (std::isnan(c.aimY)) {
      const double d1 = std::hypot(10.5 - c.bx, 0.7 - c.by);
      const double d2 = std::hypot(10.5 - c.bx, -0.7 - c.by);
      EXPECT_NEAR(g.Vy, 0.7 - 1.4 * d1 / (d1 + d2), 1e-9);
    } else {
      EXPECT_NEAR(g.Vy, c.aimY, 1e-9);
    }
  }
}

// An opponent standing in the lane within a kick's reach (4.5 m) of the ball
// is passed first: the aim is a point 0.9 m beside it, on the side the lane
// passes. A robot within 0.5 m of the ball contests it and is played
// through.
TEST(GoalPos, AnOpponentInTheLaneNearTheBallIsPlayedPast) {
  struct Case {
    const char* what;
    double bx, by, ox, oy, oz;
    int side;  // +1: the aim lies left of the opponent (larger y), -1 right, 0: on the goal line
  } cases[] = {
      {"1 m ahead, left of the lane: passed on its right", 0, 0, 1, 0.3, 0.4, -1},
      {"2 m ahead, right of the lane: passed on its left", 0, 0, 2, -0.25, 0.4, 1},
      {"1.5 m ahead of a ball off the centre", 6, 1, 7.5, 0.85, 0.4, -1},
      {"3 m ahead, left of the lane: passed on its right", 0, 0, 3, 0.1, 0.4, -1},
      {"4.4 m ahead, right of the lane: passed on its left", 0, 0, 4.4, -0.1, 0.4, 1},
      {"4.6 m ahead: the goal mouth", 0, 0, 4.6, 0.1, 0.4, 0},
      {"0.6 m beside the lane: the goal mouth", 0, 0, 1, 0.6, 0.4, 0},
      {"behind the ball: the goal mouth", 2, 0, 1, 0.1, 0.4, 0},
      {"lying: the goal mouth", 0, 0, 1, 0.3, -100, 0},
      {"0.6 m ahead, left of the lane: passed on its right", 0, 0, 0.6, 0.4, 0.4, -1},
      {"0.4 m ahead, at the ball: the goal mouth", 0, 0, 0.4, 0.1, 0.4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (VecPosInfo& o : wm.m_Opponent) o = VecPosInfo();
    wm.m_dServerTime = 50;
    wm.m_Opponent[3].vPos = Vector(c.ox, c.oy, c.oz);
    wm.m_Opponent[3].dTime = 49;
    SetBall(c.bx, c.by);
    const Vector g = wm.GetGoalPos();
    if (c.side == 0) {
      EXPECT_NEAR(g.Vx, 10.5, 1e-9);
      EXPECT_LE(std::fabs(g.Vy), 0.8 + 1e-9);
      continue;
    }
    EXPECT_NEAR(std::hypot(g.Vx - c.ox, g.Vy - c.oy), 0.9, 1e-9);
    EXPECT_GT((g.Vy - c.oy) * c.side, 0.8);  // beside it, across a lane that runs up the field
    EXPECT_EQ(g.Vz, 0);
  }
}

// Close in front of the goal (x beyond 9, |y| under 1.5) the shot goes
// straight at the goal line (|y| at most 0.8) while no opponent stands
// within 0.3 m of that lane; otherwise, and farther out, the aim is chosen
// as before.
TEST(GoalPos, CloseInFrontOfTheGoalTheBallGoesStraightIn) {
  struct Case {
    const char* what;
    double bx, by;
    bool keeper;    // a keeper standing at (10, 0)
    bool straight;  // expected: (10.5, clamped by)
  } cases[] = {
      {"beside the keeper on the goal line", 9.97, -0.41, true, true},
      {"at the post, keeper inside", 9.26, -0.94, true, true},
      {"left of the keeper", 9.6, 0.5, true, true},
      {"in front of the keeper", 9.5, 0.1, true, false},
      {"short of x = 9", 8.9, -0.9, false, false},
      {"wide of the goal", 9.5, 1.6, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (VecPosInfo& o : wm.m_Opponent) o = VecPosInfo();
    wm.m_dServerTime = 50;
    if (c.keeper) {
      wm.m_Opponent[0].vPos = Vector(10, 0, 0.4);
      wm.m_Opponent[0].dTime = 49;
    }
    SetBall(c.bx, c.by);
    const Vector g = wm.GetGoalPos();
    const double straightY = std::max(-0.8, std::min(0.8, c.by));
    if (c.straight) {
      EXPECT_NEAR(g.Vx, 10.5, 1e-9);
      EXPECT_NEAR(g.Vy, straightY, 1e-9);
    } else {
      EXPECT_GT(std::hypot(g.Vx - 10.5, g.Vy - straightY), 0.05);
    }
  }
}

// A robot met nearly head-on (within 0.35 m of the lane) is passed on the
// side it was passed on before, however the wavering estimates put it;
// farther off the lane the side follows the lane again. Each sequence starts
// from a robot 1 m ahead passed clearly on one side.
TEST(GoalPos, ARobotMetHeadOnIsPassedOnTheSideChosenBefore) {
  struct Step {
    double y;  // the opponent at (1, y), the ball at the origin
    int side;  // +1: passed on its left (larger y), -1 its right
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"passed on its left, then head-on either way", {{-0.4, 1}, {0.2, 1}, {-0.2, 1}, {0, 1}, {0.25, 1}}},
      {"passed on its right, then head-on either way", {{0.4, -1}, {-0.2, -1}, {0.2, -1}, {0, -1}, {-0.25, -1}}},
      {"head-on, then clearly off the lane", {{-0.4, 1}, {0.2, 1}, {0.4, -1}, {0, -1}, {-0.4, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (VecPosInfo& o : wm.m_Opponent) o = VecPosInfo();
    wm.m_dServerTime = 50;
    wm.m_Opponent[2].dTime = 49;
    SetBall(0, 0);
    for (const Step& st : c.steps) {
      wm.m_Opponent[2].vPos = Vector(1, st.y, 0.4);
      const Vector g = wm.GetGoalPos();
      EXPECT_NEAR(std::hypot(g.Vx - 1, g.Vy - st.y), 0.9, 1e-9) << st.y;
      EXPECT_GT((g.Vy - st.y) * st.side, 0.85) << st.y;
    }
  }
}

// An opponent standing where the shooter must stand (0.15-0.4 m behind the
// ball on the line from the aim) turns the aim round the ball, away from it,
// by 45, 90 or 135 degrees, until both stand points are 0.35 m clear of it.
TEST(GoalPos, AnOpponentOnTheStandPointTurnsTheAim) {
  struct Case {
    const char* what;
    double bx, by, ox, oy;
    bool turned;
  } cases[] = {
      {"defender with the ball at its feet, near the goal", 7.84, -1.84, 7.5, -2.0, true},
      {"straight behind the ball on the centre line", 5, 0, 4.7, 0.05, true},
      {"0.4 m behind, just right of the line", 3, 1, 2.6, 0.9, true},
      {"1 m behind the ball", 5, 0, 4, 0, false},
      {"beside the ball", 5, 0, 5, 0.6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (VecPosInfo& o : wm.m_Opponent) o = VecPosInfo();
    wm.m_dServerTime = 50;
    SetBall(c.bx, c.by);
    const Vector plain = wm.GetGoalPos();
    wm.m_Opponent[5].vPos = Vector(c.ox, c.oy, 0.4);
    wm.m_Opponent[5].dTime = 49;
    const Vector g = wm.GetGoalPos();
    const double gx = g.Vx - c.bx, gy = g.Vy - c.by;
    const double len = std::hypot(gx, gy);
    if (!c.turned) {
      EXPECT_NEAR(g.Vx, plain.Vx, 1e-9);
      EXPECT_NEAR(g.Vy, plain.Vy, 1e-9);
      continue;
    }
    EXPECT_NEAR(len, std::hypot(plain.Vx - c.bx, plain.Vy - c.by), 1e-9);
    for (double behind : {0.15, 0.4}) {
      const double sx = c.bx - gx / len * behind, sy = c.by - gy / len * behind;
      EXPECT_GE(std::hypot(sx - c.ox, sy - c.oy), 0.35) << behind;
    }
    const double turn = std::fabs(AngleGap(Dir(gx, gy), Dir(plain.Vx - c.bx, plain.Vy - c.by)));
    EXPECT_NEAR(std::fmod(turn + 1e-6, 45), 1e-6, 1e-5) << turn;
    EXPECT_GT(turn, 1);
  }
}

TEST(GoalPos, OpponentsSeenLongAgoOrLyingDoNotCount) {
  SetBall(5, 0);
  wm.m_dServerTime = 50;
  for (VecPosInfo& o : wm.m_Opponent) o = VecPosInfo();
  wm.m_Opponent[0].vPos = Vector(10, 0, 0.4);
  wm.m_Opponent[0].dTime = 44;  // six seconds ago
  wm.m_Opponent[1].vPos = Vector(10, 0.1, -100);  // on the ground
  wm.m_Opponent[1].dTime = 50;
  EXPECT_NEAR(wm.GetGoalPos().Vy, 0, 1e-9);
  EXPECT_GT(wm.ShotLaneWidth(Vector(10.5, 0, 0)), 100);
}

TEST(Dribbling, PointsBehindAndBeyondTheBall) {
  SetSelf(4, 1);
  SetBall(6, 2);
  Vector b = wm.GetDaiQiuPointB();  // 0.2 behind the ball seen from (9, 0)
  double r = std::hypot(-3, 2);
  EXPECT_NEAR(b.Vx, 6 - 3 / r * 0.2, 1e-9);
  EXPECT_NEAR(b.Vy, 2 + 2 / r * 0.2, 1e-9);
  Vector f = wm.GetDaiQiuPointF();  // 0.2 beyond the ball on the approach
  double s = std::hypot(2, 1);
  EXPECT_NEAR(f.Vx, 6 + 2 / s * 0.2, 1e-9);
  EXPECT_NEAR(f.Vy, 2 + 1 / s * 0.2, 1e-9);
}

TEST(Dribbling, GateInLineWithPlayerAndBall) {
  struct Case {
    double sx, sy, bx, by;
    bool inLine;
  } cases[] = {
      {5, 0, 7, 0.3, true},   {5, 0, 7, 0.33, false},  {5, 0, 7, -0.32, true},
      {5, 0, 7, -0.33, false}, {10, 2, 9.5, 1, true},  {3, -4, 6, -3, false},
  };
  for (const Case& c : cases) {
    SetSelf(c.sx, c.sy);
    SetBall(c.bx, c.by);
    EXPECT_EQ(wm.CanBeDaiqiu(), c.inLine) << c.bx << "," << c.by;
  }
}

TEST(Dribbling, GateNeverSpansFortyFiveDegreesFromAnyBallPosition) {
  SetSelf(0, 0);
  for (double x = -10.5; x <= 10.5; x += 0.25)
    for (double y = -7; y <= 7; y += 0.25) {
      SetBall(x, y);
      EXPECT_FALSE(wm.DaiQiu()) << x << "," << y;
    }
}
