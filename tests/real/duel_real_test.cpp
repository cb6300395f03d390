// Two robots meet at the ball: two of our players from opposite teams, as in
// a match against ourselves, or two team-mates about as near to it. The ball
// must get away from them, not lie between them for minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "real/real_guard.h"
#include "support/real_server.h"

namespace {

using realmonitor::RobotTruth;
using realmonitor::Truth;
using testsupport::RealMatch;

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
  testsupport::RealServerOptions options;
  options.sync = true;
  ASSERT_TRUE(match.Start(options)) << match.Error();
  ASSERT_TRUE(match.AddPlayer("Alpha", 9, "left")) << match.Error();
  ASSERT_TRUE(match.AddPlayer("Beta", 9, "right")) << match.Error();
  match.ReadUntil([](const Truth&) { return false; }, 4);
  const auto place = [&](const char* team, double x, double y, double angle) {
    return match.Trainer("(agent (unum 9)(team " + std::string(team) + ")(move " + std::to_string(x) + " " +
                         std::to_string(y) + " 0.4 " + std::to_string(angle) + "))");
  };
  ASSERT_TRUE(place("Left", d.leftX, d.leftY, d.leftAngle));
  ASSERT_TRUE(place("Right", d.rightX, d.rightY, d.rightAngle));
  ASSERT_TRUE(match.Trainer("(ball (pos " + std::to_string(d.ballX) + " " + std::to_string(d.ballY) +
                            " 0.042)(vel 0 0 0))"));
  match.ReadUntil([](const Truth&) { return false; }, 2);
  ASSERT_TRUE(match.Trainer("(playMode PlayOn)"));

  double start = -1, farthest = 0, leftGone = -1;
  const bool ran = match.ReadUntil(
      [&](const Truth& t) {
        if (start < 0 && t.playMode == "PlayOn") start = t.time;
        return start >= 0 && (t.time >= start + 40 || farthest >= 1.0);
      },
      300,
      [&](const Truth& t) {
        if (!t.ballKnown || start < 0) return;
        const double moved = std::hypot(t.ball[0] - d.ballX, t.ball[1] - d.ballY);
        if (moved > farthest) farthest = moved;
        if (leftGone < 0 && moved >= 1.0) leftGone = t.time - start;
      });
  ASSERT_TRUE(ran) << match.Error();
  EXPECT_GE(farthest, 1.0) << "the ball stayed between the two players for 40 s (farthest " << farthest << " m)";
  if (leftGone >= 0) std::printf("ball 1 m away after %.1f s\n", leftGone);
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
  testsupport::RealServerOptions options;
  options.sync = true;
  ASSERT_TRUE(match.Start(options)) << match.Error();
  ASSERT_TRUE(match.AddPlayer("Alpha", m.a, "left")) << match.Error();
  ASSERT_TRUE(match.AddPlayer("Alpha", m.b, "left")) << match.Error();
  match.ReadUntil([](const Truth&) { return false; }, 4);
  const double bx = -2, by = 0;
  ASSERT_TRUE(match.Trainer("(agent (unum " + std::to_string(m.a) + ")(team Left)(move " + std::to_string(bx - 0.8) +
                            " " + std::to_string(by + 0.6) + " 0.4 -90))"));
  ASSERT_TRUE(match.Trainer("(agent (unum " + std::to_string(m.b) + ")(team Left)(move " + std::to_string(bx - 0.8) +
                            " " + std::to_string(by - 0.6) + " 0.4 -90))"));
  ASSERT_TRUE(match.Trainer("(ball (pos " + std::to_string(bx) + " " + std::to_string(by) + " 0.042)(vel 0 0 0))"));
  match.ReadUntil([](const Truth&) { return false; }, 2);
  ASSERT_TRUE(match.Trainer("(playMode PlayOn)"));

  double start = -1, farthest = 0, bothNear = 0, last = -1;
  const bool ran = match.ReadUntil(
      [&](const Truth& t) {
        if (start < 0 && t.playMode == "PlayOn") start = t.time;
        return start >= 0 && (t.time >= start + 40 || farthest >= 1.0);
      },
      300,
      [&](const Truth& t) {
        if (!t.ballKnown || start < 0) return;
        farthest = std::max(farthest, std::hypot(t.ball[0] - bx, t.ball[1] - by));
        const RobotTruth* a = t.Robot("left", m.a);
        const RobotTruth* b = t.Robot("left", m.b);
        if (a != nullptr && b != nullptr && last >= 0 && realmonitor::GroundDistToBall(t, *a) < 0.5 &&
            realmonitor::GroundDistToBall(t, *b) < 0.5)
          bothNear += t.time - last;
        last = t.time;
      });
  ASSERT_TRUE(ran) << match.Error();
  EXPECT_GE(farthest, 1.0) << "the ball stayed by the two team-mates for 40 s";
  EXPECT_LT(bothNear, 5.0) << "both team-mates stood within 0.5 m of the ball for " << bothNear << " s";
}

INSTANTIATE_TEST_SUITE_P(Ours, RealTwoMates,
                         ::testing::Values(TwoMates{"TwoFreeMen", 7, 8}),
                         [](const ::testing::TestParamInfo<TwoMates>& info) { return std::string(info.param.name); });

}  // namespace
