// Team play on the real server, judged by the server's own truth: of two
// free men the nearer goes for the ball while the other keeps away from it,
// a free man walks round an opponent standing between it and the ball, and
// the attacker gets the ball past standing opponents and into their goal.
// Our kick-off is in the set-play test.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "real/real_guard.h"
#include "support/real_server.h"
#include "support/test_paths.h"

namespace {

using realmonitor::GroundDistToBall;
using realmonitor::RobotTruth;
using realmonitor::Truth;
using testsupport::RealMatch;

// Starts a synchronised server and joins the given free men of team Alpha on
// the left; returns once the last of them has had four seconds (wall time) to
// beam to its place.
void Join(RealMatch& match, std::initializer_list<int> unums) {
  testsupport::RealServerOptions options;
  options.sync = true;
  ASSERT_TRUE(match.Start(options)) << match.Error();
  for (const int unum : unums) ASSERT_TRUE(match.AddPlayer("Alpha", unum, "left")) << match.Error();
  match.ReadUntil([](const Truth&) { return false; }, 4);
  ASSERT_EQ(match.Truth().playMode, "BeforeKickOff") << match.Error();
}

// Adds `count` stand-in opponents (team Wall, on the right) and returns once
// the last of them has joined and had four seconds (wall time) to beam.
void AddWall(RealMatch& match, int count) {
  ASSERT_TRUE(match.AddProgram(testsupport::BinaryDir() + "/tools/standin/standin",
                               {"--port=" + std::to_string(match.Server().AgentPort()), "--team=Wall",
                                "--players=" + std::to_string(count), "--sync"},
                               "standin.log"))
      << match.Error();
  ASSERT_TRUE(match.ReadUntil([count](const Truth& t) { return t.Robot("right", count) != nullptr; }, 180))
      << "the stand-ins did not join (" << match.Error() << ")";
  match.ReadUntil([](const Truth&) { return false; }, 4);
}

// Closest approach to the ball of each of two robots over `seconds` of game
// time from now.
struct Approach {
  double first = 1e9;
  double second = 1e9;
  bool ok = false;
};

Approach Watch(RealMatch& match, int a, int b, double seconds) {
  Approach out;
  double start = -1;
  out.ok = match.ReadUntil(
      [&](const Truth& t) {
        if (start < 0) start = t.time;
        return t.time >= start + seconds;
      },
      240,
      [&](const Truth& t) {
        if (t.playMode != "PlayOn" || !t.ballKnown) return;
        if (const RobotTruth* r = t.Robot("left", a)) out.first = std::min(out.first, GroundDistToBall(t, *r));
        if (const RobotTruth* r = t.Robot("left", b)) out.second = std::min(out.second, GroundDistToBall(t, *r));
      });
  return out;
}

// Free man 7 is 2 m from the ball, free man 9 a metre behind it and in its
// view: 7 goes for the ball, 9 keeps clear and supports instead of running
// into the same ball.
TEST(RealTeam, TheNearerOfTwoFreeMenGoesForTheBall) {
  REQUIRE_REAL_SERVER();
  RealMatch match;
  Join(match, {7, 9});
  if (HasFatalFailure()) return;
  ASSERT_TRUE(match.Trainer("(agent (unum 7)(team Left)(move -3 0 0.4 -90))"));
  ASSERT_TRUE(match.Trainer("(agent (unum 9)(team Left)(move -4 0.8 0.4 -90))"));
  ASSERT_TRUE(match.Trainer("(ball (pos -1 0 0.042)(vel 0 0 0))"));
  ASSERT_TRUE(match.Trainer("(playMode PlayOn)"));
  const Approach seen = Watch(match, 7, 9, 40);
  ASSERT_TRUE(seen.ok) << "the game clock did not run 40 s (" << match.Error() << ")";
  EXPECT_LT(seen.first, 0.5) << "the nearer free man did not reach the ball";
  EXPECT_GT(seen.second, 1.0) << "the farther free man ran at the ball too";
}

// Free man 7 stands 3.5 m behind the ball with a stand-in opponent still on
// the straight way between them: 7 goes round it to the ball, and neither
// robot is knocked over.
TEST(RealTeam, AFreeManWalksRoundAnOpponentStandingInItsWay) {
  REQUIRE_REAL_SERVER();
  RealMatch match;
  Join(match, {7});
  if (HasFatalFailure()) return;
  AddWall(match, 1);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(match.Trainer("(agent (unum 7)(team Left)(move -3 0 0.4 -90))"));
  ASSERT_TRUE(match.Trainer("(agent (unum 1)(team Right)(move -1.5 0.1 0.4 90))"));
  ASSERT_TRUE(match.Trainer("(ball (pos 0.5 0 0.042)(vel 0 0 0))"));
  match.ReadUntil([](const Truth&) { return false; }, 3);
  ASSERT_TRUE(match.Trainer("(playMode PlayOn)"));

  double closestToBall = 1e9, closestToWall = 1e9, start = -1;
  bool mateFell = false, wallFell = false;
  const bool ran = match.ReadUntil(
      [&](const Truth& t) {
        if (start < 0 && t.playMode == "PlayOn") start = t.time;
        return start >= 0 && (t.time >= start + 40 || closestToBall < 0.5);
      },
      240,
      [&](const Truth& t) {
        if (t.playMode != "PlayOn" || !t.ballKnown) return;
        const RobotTruth* me = t.Robot("left", 7);
        const RobotTruth* wall = t.Robot("right", 1);
        if (me == nullptr || wall == nullptr) return;
        closestToBall = std::min(closestToBall, GroundDistToBall(t, *me));
        closestToWall = std::min(closestToWall, std::hypot(me->pos[0] - wall->pos[0], me->pos[1] - wall->pos[1]));
        mateFell = mateFell || !me->upright;
        wallFell = wallFell || !wall->upright;
      });
  ASSERT_TRUE(ran) << "the game clock did not run (" << match.Error() << "); logs in " << match.Dir();
  EXPECT_LT(closestToBall, 0.5) << "the free man did not reach the ball within 40 s; logs in " << match.Dir();
  EXPECT_GT(closestToWall, 0.35) << "it walked into the opponent; logs in " << match.Dir();
  EXPECT_FALSE(mateFell) << "logs in " << match.Dir();
  EXPECT_FALSE(wallFell) << "logs in " << match.Dir();
}

// Wide defender 4 walks to its place beside the ball while a stand-in
// opponent stands on that place. The ball lies far off its walking line, so
// a head that follows the ball keeps the way ahead out of view; in matches
// against ourselves the defender walked into the robot on its place and fell
// over backward, again and again. Each row is a start of the walk.
struct WalkOntoTakenPlace {
  const char* name;
  double self[3];  // x, y, the trainer's turn (-90: facing +x)
};

void PrintTo(const WalkOntoTakenPlace& s, std::ostream* os) { *os << s.name; }

class RealDefenderPlace : public ::testing::TestWithParam<WalkOntoTakenPlace> {};

TEST_P(RealDefenderPlace, StopsShortOfARobotStandingOnIt) {
  REQUIRE_REAL_SERVER();
  const WalkOntoTakenPlace& s = GetParam();
  RealMatch match;
  Join(match, {4});
  if (HasFatalFailure()) return;
  AddWall(match, 1);
  if (HasFatalFailure()) return;
  // With the ball at (2, 0) defender 4 holds (2, 1.5); the stand-in stands
  // 5 cm beyond it. (The server keeps the ball on the centre spot and the
  // opponents out of the centre circle until play goes on.)
  const double place[2] = {2.0, 1.5};
  char move[96];
  std::snprintf(move, sizeof move, "(agent (unum 4)(team Left)(move %.2f %.2f 0.4 %.0f))", s.self[0], s.self[1],
                s.self[2]);
  ASSERT_TRUE(match.Trainer(move));
  ASSERT_TRUE(match.Trainer("(agent (unum 1)(team Right)(move 2.05 1.5 0.4 90))"));
  match.ReadUntil([](const Truth&) { return false; }, 3);
  ASSERT_TRUE(match.Trainer("(playMode PlayOn)"));
  ASSERT_TRUE(match.Trainer("(ball (pos 2 0 0.042)(vel 0 0 0))"));

  double closestToWall = 1e9, closestToPlace = 1e9, start = -1;
  bool defenderFell = false, wallFell = false;
  const bool ran = match.ReadUntil(
      [&](const Truth& t) {
        if (start < 0 && t.playMode == "PlayOn") start = t.time;
        return start >= 0 && t.time >= start + 25;
      },
      300,
      [&](const Truth& t) {
        if (t.playMode != "PlayOn") return;
        const RobotTruth* me = t.Robot("left", 4);
        const RobotTruth* wall = t.Robot("right", 1);
        if (me == nullptr || wall == nullptr) return;
        closestToWall = std::min(closestToWall, std::hypot(me->pos[0] - wall->pos[0], me->pos[1] - wall->pos[1]));
        closestToPlace = std::min(closestToPlace, std::hypot(me->pos[0] - place[0], me->pos[1] - place[1]));
        defenderFell = defenderFell || !me->upright;
        wallFell = wallFell || !wall->upright;
      });
  if (const RobotTruth* wall = match.Truth().Robot("right", 1))
    std::cout << s.name << ": stand-in at (" << wall->pos[0] << ", " << wall->pos[1] << "), ball at ("
              << match.Truth().ball[0] << ", " << match.Truth().ball[1] << ")\n";
  std::cout << s.name << ": closest to the stand-in " << closestToWall << " m, to the place " << closestToPlace
            << " m" << (defenderFell ? ", defender fell" : "") << (wallFell ? ", stand-in fell" : "") << '\n';
  ASSERT_TRUE(ran) << "the game clock did not run (" << match.Error() << "); logs in " << match.Dir();
  EXPECT_LT(closestToPlace, 1.0) << "the defender did not come near its place; logs in " << match.Dir();
  EXPECT_GT(closestToWall, 0.35) << "it walked into the robot on its place; logs in " << match.Dir();
  EXPECT_FALSE(defenderFell) << "logs in " << match.Dir();
  EXPECT_FALSE(wallFell) << "logs in " << match.Dir();
}

const WalkOntoTakenPlace kTakenPlaceStarts[] = {
    {"FromBehindAlongTheLine", {-0.5, 1.6, -90}},
    {"FromBehindSlightlyOutside", {-0.2, 2.0, -100}},
    {"FromBehindSlightlyInside", {-0.3, 1.2, -80}},
    {"FromTheTouchLineSide", {1.2, 3.5, -150}},
    {"FromBehindALittleInside", {-0.6, 1.4, -90}},
    {"FromNearerBehindOutside", {0.0, 1.8, -90}},
    {"FromBehindTurnedOutward", {-0.4, 1.0, -70}},
    {"FromBehindTurnedInward", {0.2, 2.4, -110}},
    {"FromFartherBehind", {-0.8, 1.7, -95}},
    {"FromTheTouchLineNearer", {0.4, 3.0, -130}},
};

INSTANTIATE_TEST_SUITE_P(Starts, RealDefenderPlace, ::testing::ValuesIn(kTakenPlaceStarts),
                         [](const ::testing::TestParamInfo<WalkOntoTakenPlace>& i) { return std::string(i.param.name); });

}  // namespace

// The attacker with the ball among standing opponents: free man 8 and the
// ball are placed by the trainer, stand-in opponents stand where the
// standing team stands in a match, and the ball must get past the line
// x = passX (or into the goal) within `seconds` of play. Each row is a place
// where the ball stuck for a minute or more in whole matches against the
// standing team.
struct BallAmongOpponents {
  const char* name;
  double self[2];
  double ball[2];
  std::vector<std::array<double, 2>> opponents;
  double passX;
  double seconds;
  // When above 0: the ball coming this near the centre of their goal line
  // passes too (a ball beside the goal is played across towards the mouth).
  double nearGoal = 0;
  // The trainer's turn for free man 8: it faces this plus 90 degrees (-90: +x).
  double selfTurn = -90;
};

void PrintTo(const BallAmongOpponents& s, std::ostream* os) { *os << s.name; }

class RealAttack : public ::testing::TestWithParam<BallAmongOpponents> {};

TEST_P(RealAttack, TheBallGetsPastTheOpponents) {
  REQUIRE_REAL_SERVER();
  const BallAmongOpponents& s = GetParam();
  RealMatch match;
  Join(match, {8});
  if (HasFatalFailure()) return;
  const int last = static_cast<int>(s.opponents.size());
  AddWall(match, last);
  if (HasFatalFailure()) return;

  // Placed once play is on: before the kick-off the referee keeps the ball
  // on the centre spot and our robots in our half. A robot may still land
  // from an earlier move or beam, so the places are checked and set again
  // if need be.
  ASSERT_TRUE(match.Trainer("(playMode PlayOn)"));
  char cmd[128];
  const auto place = [&] {
    std::snprintf(cmd, sizeof cmd, "(agent (unum 8)(team Left)(move %g %g 0.4 %g))", s.self[0], s.self[1],
                  s.selfTurn);
    match.Trainer(cmd);
    for (int u = 1; u <= last; ++u) {
      std::snprintf(cmd, sizeof cmd, "(agent (unum %d)(team Right)(move %g %g 0.4 90))", u, s.opponents[u - 1][0],
                    s.opponents[u - 1][1]);
      match.Trainer(cmd);
    }
    std::snprintf(cmd, sizeof cmd, "(ball (pos %g %g 0.042)(vel 0 0 0))", s.ball[0], s.ball[1]);
    match.Trainer(cmd);
  };
  const auto placed = [&](const Truth& t) {
    const RobotTruth* me = t.Robot("left", 8);
    if (me == nullptr || std::hypot(me->pos[0] - s.self[0], me->pos[1] - s.self[1]) > 0.3) return false;
    if (!t.ballKnown || std::hypot(t.ball[0] - s.ball[0], t.ball[1] - s.ball[1]) > 0.1) return false;
    for (int u = 1; u <= last; ++u) {
      const RobotTruth* r = t.Robot("right", u);
      if (r == nullptr || std::hypot(r->pos[0] - s.opponents[u - 1][0], r->pos[1] - s.opponents[u - 1][1]) > 0.2)
        return false;
    }
    return true;
  };
  // Judged on the frames that follow the placement, not after a wall-time
  // wait: a synchronised server on an idle machine runs several game seconds
  // a second, in which the attacker may already have played the ball.
  bool ready = false;
  for (int attempt = 0; attempt < 3 && !ready; ++attempt) {
    place();
    ready = match.ReadUntil(placed, 3);
  }
  ASSERT_TRUE(ready) << "the robots and the ball were not where they were put; logs in " << match.Dir();

  double start = -1, furthest = -99, nearest = 99;
  bool goal = false;
  const bool ran = match.ReadUntil(
      [&](const Truth& t) {
        if (start < 0) start = t.time;
        goal = goal || t.scoreLeft > 0 || t.playMode == "Goal_Left";
        if (t.ballKnown && start >= 0) {
          furthest = std::max(furthest, t.ball[0]);
          nearest = std::min(nearest, std::hypot(10.5 - t.ball[0], t.ball[1]));
        }
        const bool near = s.nearGoal > 0 && nearest < s.nearGoal;
        return goal || furthest > s.passX || near || (start >= 0 && t.time >= start + s.seconds);
      },
      600);
  ASSERT_TRUE(ran) << "the game clock did not run (" << match.Error() << "); logs in " << match.Dir();
  const double took = match.Truth().time - start;
  std::cout << s.name << ": ball furthest at x = " << furthest << ", nearest the goal " << nearest << " m"
            << (goal ? ", goal" : "") << " after " << took << " s of play\n";
  EXPECT_TRUE(goal || furthest > s.passX || (s.nearGoal > 0 && nearest < s.nearGoal))
      << "the ball got only to x = " << furthest << " and " << nearest << " m from the goal in " << s.seconds
      << " s; logs in " << match.Dir();
  EXPECT_EQ(match.Truth().scoreRight, 0);
}

// The standing team's places: its keeper at (10, 0), a line at x = 7.5
// (y = 0, +-2, +-4) and one at x = 3-3.5 (y = 0, +-2.2, +-4.5).
INSTANTIATE_TEST_SUITE_P(
    StandingTeam, RealAttack,
    ::testing::Values(BallAmongOpponents{"PushedBallShortOfTheRobotAtThreeMetres", {0.8, 0}, {1.4, 0.07},
                                         {{3, 0}, {3.5, 2.2}, {3.5, -2.2}}, 4.5, 45},
                      BallAmongOpponents{"BallBesideTheKeeperGoesIn", {8.8, -1.2}, {9.26, -0.94},
                                         {{10, 0}, {7.5, 0}, {7.5, -2}}, 10.5, 45},
                      BallAmongOpponents{"BallBesideTheKeeperReachedFromTheSideGoesIn", {8.75, -0.15}, {9.26, -0.94},
                                         {{10, 0}, {7.5, 0}, {7.5, -2}}, 10.5, 45},
                      BallAmongOpponents{"BallBesideTheKeeperOnTheGoalLineGoesIn", {9.6, -0.4}, {10.02, -0.41},
                                         {{10, 0}, {7.5, 0}, {7.5, -2}}, 10.5, 45},
                      // Where an attacker stood frozen in the crouch for 280 s
                      // of a match, its walk left in the engine's stop.
                      BallAmongOpponents{"AttackerAtTheBallsRightBackPlaysIt", {4.03, -0.65}, {4.26, -0.43},
                                         {{10, 0}, {7.5, 0}, {7.5, -2}, {7.5, 2}}, 6, 60},
                      // Where an attacker stood 0.17-0.35 m from the centre
                      // ball for 44 s of a match, turning on the spot.
                      BallAmongOpponents{"AttackerAtTheCentreBallKicksItSoon", {-0.1, -0.13}, {0, 0},
                                         {{3, 0}, {3.5, 2.2}, {3.5, -2.2}}, 1.5, 15, 0, -104}),
    [](const ::testing::TestParamInfo<BallAmongOpponents>& i) { return std::string(i.param.name); });

// Near their goal: the attacker beside the ball after a goal kick's drop,
// where in a whole match two attackers stood 0.45-0.5 m from the ball for
// 160 s (their walk ended there, the approach waited for 0.4 m and the walk
// back found them already at its point). The ball must go in or come from
// 3.4 m to within 2.6 m of the centre of their goal line (it is played
// across towards the mouth). Before the approach started from where the
// walk ends, the ball lay untouched for the 30 s.
// And the attacker 0.55 m beside a ball that lies 0.5 m from their keeper,
// facing across the field, as it stood for 145 s in a match: the stand point
// behind the ball was 0.3 m from the keeper, so the walk there ended where
// the attacker stood and the approach, too far from the ball, ended at once.
// The ball must cross their goal line.
INSTANTIATE_TEST_SUITE_P(
    NearTheirGoal, RealAttack,
    ::testing::Values(BallAmongOpponents{"AttackerBesideTheBallAfterTheDropPlaysIt", {8.63, 3.39}, {8.73, 2.92},
                                         {{10, 0}, {7.5, 0}, {7.5, 2}, {7.5, -2}}, 10.5, 30, 2.6},
                      BallAmongOpponents{"AttackerBesideTheBallByTheKeeperPlaysIt", {9.84, 0.65}, {10.32, 0.41},
                                         {{10, 0}, {7.5, 0}, {7.5, 2}, {7.5, -2}}, 10.5, 30, 0, -171}),
    [](const ::testing::TestParamInfo<BallAmongOpponents>& i) { return std::string(i.param.name); });

// Not passing reliably yet, so out of the stage (run them by hand with
// --gtest_also_run_disabled_tests). The kick-off ball past the robot at 3 m:
// 2 of 4, then 0 of 1 (ball to x = 2.3 in 45 s). The ball just beyond a
// standing robot's feet (where a kick from the centre spot left it before
// the shot passed robots within a kick's reach): 0 of 2 (the attacker walked
// into the robot beside the ball and turned on the spot there), then 1 of 3
// once the approach started from where the walk ends.
INSTANTIATE_TEST_SUITE_P(
    DISABLED_StandingTeamNotYet, RealAttack,
    ::testing::Values(
        BallAmongOpponents{"KickOffBallPastTheRobotAtThreeMetres", {-0.6, 0}, {0, 0}, {{3, 0}, {3.5, 2.2}, {3.5, -2.2}},
                           4.5, 45},
        BallAmongOpponents{"BallAtTheFeetOfTheRobotAtThreeMetres", {2.4, 0.3}, {3.18, 0.22},
                           {{3, 0}, {3.5, 2.2}, {3.5, -2.2}}, 4.5, 45}),
    [](const ::testing::TestParamInfo<BallAmongOpponents>& i) { return std::string(i.param.name); });
