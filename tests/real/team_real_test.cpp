// Team play on the real server, judged by the server's own truth: of two
// free men the nearer goes for the ball while the other keeps away from it,
// and a free man walks round an opponent standing between it and the ball.
// Our kick-off is in the set-play test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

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
  ASSERT_TRUE(match.AddProgram(testsupport::BinaryDir() + "/tools/standin/standin",
                               {"--port=" + std::to_string(match.Server().AgentPort()), "--team=Wall",
                                "--players=1", "--sync"},
                               "standin.log"))
      << match.Error();
  ASSERT_TRUE(match.ReadUntil([](const Truth& t) { return t.Robot("right", 1) != nullptr; }, 60))
      << "the stand-in did not join (" << match.Error() << ")";
  match.ReadUntil([](const Truth&) { return false; }, 4);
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

}  // namespace
