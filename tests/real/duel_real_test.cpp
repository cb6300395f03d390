// Two robots meet at the ball: two of our players from opposite teams, as in
// a match against ourselves, or two team-mates about as near to it. The ball
// must get away from them, not lie between them for minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>

#include "real/real_guard.h"
#include "support/real_server.h"

namespace {

using realmonitor::RobotTruth;
using realmonitor::Truth;
using testsupport::RealMatch;

struct Placed {
  const char* team;  // the player's team name
  const char* side;  // "left" or "right"
  int unum;
  double x, y, angle;
};

// Starts a synchronised server with the robots at their places and the ball
// at (bx, by), and starts play.
void Stage(RealMatch& match, std::initializer_list<Placed> robots, double bx, double by) {
  testsupport::RealServerOptions options;
  options.sync = true;
  ASSERT_TRUE(match.Start(options)) << match.Error();
  for (const Placed& r : robots) ASSERT_TRUE(match.AddPlayer(r.team, r.unum, r.side)) << match.Error();
  match.ReadUntil([](const Truth&) { return false; }, 4);
  for (const Placed& r : robots) {
    const std::string team = std::string(r.side) == "left" ? "Left" : "Right";
    ASSERT_TRUE(match.Trainer("(agent (unum " + std::to_string(r.unum) + ")(team " + team + ")(move " +
                              std::to_string(r.x) + " " + std::to_string(r.y) + " 0.4 " + std::to_string(r.angle) +
                              "))"));
  }
  ASSERT_TRUE(match.Trainer("(ball (pos " + std::to_string(bx) + " " + std::to_string(by) + " 0.042)(vel 0 0 0))"));
  match.ReadUntil([](const Truth&) { return false; }, 2);
  ASSERT_TRUE(match.Trainer("(playMode PlayOn)"));
}

// Watches play for up to 40 s of game time, or until the ball is 1 m from
// (bx, by); `each` sees every frame of play. Returns the ball's farthest
// distance from there and the game time it first got 1 m away (-1: never).
struct Moved {
  bool ran = false;
  double farthest = 0;
  double after = -1;
};

Moved WatchTheBall(RealMatch& match, double bx, double by,
                   const std::function<void(const Truth&)>& each = nullptr) {
  Moved out;
  double start = -1;
  out.ran = match.ReadUntil(
      [&](const Truth& t) {
        if (start < 0 && t.playMode == "PlayOn") start = t.time;
        return start >= 0 && (t.time >= start + 40 || out.farthest >= 1.0);
      },
      300,
      [&](const Truth& t) {
        if (!t.ballKnown || start < 0) return;
        const double moved = std::hypot(t.ball[0] - bx, t.ball[1] - by);
        out.farthest = std::max(out.farthest, moved);
        if (out.after < 0 && moved >= 1.0) out.after = t.time - start;
        if (each) each(t);
      });
  return out;
}

struct Duel {
  const char* name;
  double ballX, ballY;
  double leftX, leftY, leftAngle;
  double rightX, rightY, rightAngle;
};

class RealDuel : public ::testing::TestWithParam<Duel> {};

TEST_P(RealDuel, TheBallLeavesTheTwoPlayers) {
  REQUIRE_REAL_SERVER();
  const Duel& d = GetParam();
  RealMatch match;
  Stage(match,
        {{"Alpha", "left", 9, d.leftX, d.leftY, d.leftAngle}, {"Beta", "right", 9, d.rightX, d.rightY, d.rightAngle}},
        d.ballX, d.ballY);
  if (HasFatalFailure()) return;
  const Moved m = WatchTheBall(match, d.ballX, d.ballY);
  ASSERT_TRUE(m.ran) << match.Error();
  EXPECT_GE(m.farthest, 1.0) << "the ball stayed between the two players for 40 s (farthest " << m.farthest << " m)";
  if (m.after >= 0) std::printf("ball 1 m away after %.1f s\n", m.after);
}

INSTANTIATE_TEST_SUITE_P(
    Face, RealDuel,
    ::testing::Values(Duel{"HeadOn", 0, 0, -0.5, 0.05, -90, 0.5, -0.05, 90},
                      Duel{"BothFromTheSide", 0, 0, -0.3, 0.5, -90, 0.3, -0.5, 90}),
    [](const ::testing::TestParamInfo<Duel>& info) { return std::string(info.param.name); });

// Two free men stand about as near to a ball in our half, on either side of
// it: one of them plays it while the other keeps off.
struct TwoMates {
  const char* name;
  int a, b;
};

class RealTwoMates : public ::testing::TestWithParam<TwoMates> {};

TEST_P(RealTwoMates, AboutAsNearOnePlaysTheBall) {
  REQUIRE_REAL_SERVER();
  const TwoMates& m = GetParam();
  RealMatch match;
  const double bx = -2, by = 0;
  Stage(match, {{"Alpha", "left", m.a, bx - 0.8, by + 0.6, -90}, {"Alpha", "left", m.b, bx - 0.8, by - 0.6, -90}},
        bx, by);
  if (HasFatalFailure()) return;
  double bothNear = 0, last = -1;
  const Moved moved = WatchTheBall(match, bx, by, [&](const Truth& t) {
    const RobotTruth* a = t.Robot("left", m.a);
    const RobotTruth* b = t.Robot("left", m.b);
    if (a != nullptr && b != nullptr && last >= 0 && realmonitor::GroundDistToBall(t, *a) < 0.5 &&
        realmonitor::GroundDistToBall(t, *b) < 0.5)
      bothNear += t.time - last;
    last = t.time;
  });
  ASSERT_TRUE(moved.ran) << match.Error();
  EXPECT_GE(moved.farthest, 1.0) << "the ball stayed by the two team-mates for 40 s";
  EXPECT_LT(bothNear, 5.0) << "both team-mates stood within 0.5 m of the ball for " << bothNear << " s";
}

INSTANTIATE_TEST_SUITE_P(Ours, RealTwoMates,
                         ::testing::Values(TwoMates{"TwoFreeMen", 7, 8}),
                         [](const ::testing::TestParamInfo<TwoMates>& info) { return std::string(info.param.name); });

}  // namespace
