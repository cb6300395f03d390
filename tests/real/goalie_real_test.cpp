// The goalie on the real server, judged by the server's own truth: it stays
// on its feet while the ball lies in our half, and it goes down at a shot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "real/real_guard.h"
#include "support/real_server.h"

namespace {

using realmonitor::RobotTruth;
using realmonitor::Truth;
using testsupport::RealMatch;

// Starts a synchronised server with our goalie alone on the left, lets it
// beam and settle, places the ball lying still at (x, y) and starts play.
// Returns the game time at which PlayOn was first seen (negative on failure).
double GoalieWithBallAt(RealMatch& match, double x, double y) {
  testsupport::RealServerOptions options;
  options.sync = true;
  if (!match.Start(options) || !match.AddPlayer("Alpha", 1, "left")) return -1;
  // Two seconds of game time for the beam and the settling.
  double start = -1;
  match.ReadUntil(
      [&](const Truth& t) {
        if (start < 0) start = t.time;
        return t.time >= start + 2;
      },
      60);
  char place[96];
  std::snprintf(place, sizeof(place), "(ball (pos %.2f %.2f 0.042)(vel 0 0 0))", x, y);
  if (!match.Trainer(place) || !match.Trainer("(playMode PlayOn)")) return -1;
  double playOn = -1;
  match.ReadUntil(
      [&](const Truth& t) {
        const bool placed = t.ballKnown && std::hypot(t.ball[0] - x, t.ball[1] - y) < 0.1;
        if (t.playMode == "PlayOn" && placed) playOn = t.time;
        return playOn >= 0;
      },
      60);
  return playOn;
}

TEST(RealGoalie, StaysOnItsFeetWhileTheBallLiesStillInOurHalf) {
  REQUIRE_REAL_SERVER();
  RealMatch match;
  const double playOn = GoalieWithBallAt(match, -6, 3);
  ASSERT_GE(playOn, 0) << "no PlayOn with the ball placed (" << match.Error() << "); logs in " << match.Dir();

  double downAt = -1, until = playOn;
  const bool ran = match.ReadUntil([&](const Truth& t) { return t.time >= playOn + 20; }, 240,
                                   [&](const Truth& t) {
                                     until = t.time;
                                     const RobotTruth* g = t.Robot("left", 1);
                                     if (g != nullptr && !g->upright && downAt < 0) downAt = t.time;
                                   });
  ASSERT_TRUE(ran) << "the game clock did not run (" << match.Error() << "); logs in " << match.Dir();
  EXPECT_LT(downAt, 0) << "the goalie went down " << downAt - playOn << " s into play, the ball lying 4.5 m "
                       << "away; logs in " << match.Dir();
  EXPECT_GE(until, playOn + 20);
}

TEST(RealGoalie, GoesDownAtAShotIntoTheGoal) {
  REQUIRE_REAL_SERVER();
  RealMatch match;
  const double playOn = GoalieWithBallAt(match, -6, 0.5);
  ASSERT_GE(playOn, 0) << "no PlayOn with the ball placed (" << match.Error() << "); logs in " << match.Dir();
  // Still for two seconds: no dive before the shot.
  bool downBefore = false;
  match.ReadUntil([&](const Truth& t) { return t.time >= playOn + 2; }, 60, [&](const Truth& t) {
    const RobotTruth* g = t.Robot("left", 1);
    downBefore = downBefore || (g != nullptr && !g->upright);
  });
  EXPECT_FALSE(downBefore) << "logs in " << match.Dir();

  // The shot: toward the goal mouth, a little to the goalie's left.
  ASSERT_TRUE(match.Trainer("(ball (vel -4 0.2 0))"));
  double shotAt = -1, downAt = -1;
  const bool ran = match.ReadUntil(
      [&](const Truth& t) { return shotAt >= 0 && t.time >= shotAt + 3; }, 60, [&](const Truth& t) {
        if (shotAt < 0 && t.ballKnown && t.ball[0] < -6.05) shotAt = t.time;
        const RobotTruth* g = t.Robot("left", 1);
        if (shotAt >= 0 && downAt < 0 && g != nullptr && !g->upright) downAt = t.time;
      });
  ASSERT_TRUE(ran) << "the ball did not move or the clock stopped (" << match.Error() << "); logs in "
                   << match.Dir();
  ASSERT_GE(downAt, 0) << "the goalie stayed standing at the shot; logs in " << match.Dir();
  EXPECT_LT(downAt - shotAt, 1.5) << "logs in " << match.Dir();
}

}  // namespace
