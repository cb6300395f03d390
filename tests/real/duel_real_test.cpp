// Two of our players from opposite teams meet at the ball, as they do in a
// match against ourselves: one of them must get the ball away, not stand at
// it with the other for minutes.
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

}  // namespace
