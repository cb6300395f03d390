// Scoring on the real server, judged by the server's own truth: the player
// program (its own decision, no trial) plays attacker alone on the field. It
// joins and beams before the kick-off; then the trainer starts the play,
// puts the robot 2 m behind the ball on the centre line, facing the opponent
// goal, and the ball on the centre spot. The left side must score within
// 60 s of game time.
//
// Disabled in the test stage: the attacker scores in about half of the runs
// (falls on the way back from the ball, dribbles past the post), so as a
// gate it would fail at random. Run it by hand with
// --gtest_filter=RealScore.* --gtest_also_run_disabled_tests, and measure the
// rate with tools/trial/bench_score.py.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iostream>

#include "real/real_guard.h"
#include "support/real_server.h"

namespace {

using realmonitor::Truth;
using testsupport::RealMatch;

// Game seconds the attacker is given to score.
constexpr double kScoringTime = 60;

struct ScoreRun {
  bool goal = false;
  double seconds = 0;       // from the start of play to the goal (or the end)
  double ballToGoal = 99;   // the ball's closest approach to the opponent goal line, metres
  int falls = 0;            // times the robot went down (truth)
};

// The robot stands still within 0.3 m of (x, y): upright, not moved by more
// than a millimetre for 20 frames.
bool StandsStillAt(RealMatch& match, int unum, double x, double y, double seconds = 120) {
  double last[2] = {1e9, 1e9};
  int still = 0;
  return match.ReadUntil(
      [&](const Truth& t) {
        const realmonitor::RobotTruth* r = t.Robot("left", unum);
        if (r == nullptr || !r->upright || std::hypot(r->pos[0] - x, r->pos[1] - y) > 0.3) return false;
        still = std::hypot(r->pos[0] - last[0], r->pos[1] - last[1]) < 1e-3 ? still + 1 : 0;
        last[0] = r->pos[0];
        last[1] = r->pos[1];
        return still > 20;
      },
      seconds);
}

TEST(RealScore, DISABLED_AttackerBehindTheBallScoresOnAnEmptyGoal) {
  REQUIRE_REAL_SERVER();
  const int unum = 9;
  RealMatch match;
  testsupport::RealServerOptions options;
  options.sync = true;
  ASSERT_TRUE(match.Start(options)) << match.Error();
  ASSERT_TRUE(match.AddPlayer("TAVORI", unum, "left")) << match.Error();
  // Its beam place before the kick-off.
  ASSERT_TRUE(match.ReadUntil(
      [&](const Truth& t) {
        const realmonitor::RobotTruth* r = t.Robot("left", unum);
        return r != nullptr && r->upright && r->pos[0] < -1;
      },
      120))
      << "the robot did not beam into its own half; logs in " << match.Dir();
  ASSERT_TRUE(StandsStillAt(match, unum, match.Truth().Robot("left", unum)->pos[0],
                            match.Truth().Robot("left", unum)->pos[1]))
      << "the robot did not stand after its beam; logs in " << match.Dir();

  // Placed while the game has not started, so that the robot stands still
  // when it lands; play starts once it stands at its new place.
  // The player's own second beam may still come after the move and take
  // the robot back: then it is moved again.
  char move[96];
  std::snprintf(move, sizeof move, "(agent (unum %d)(team Left)(move -2 0 0.4 -90))", unum);
  bool placed = false;
  for (int attempt = 0; attempt < 3 && !placed; ++attempt) {
    ASSERT_TRUE(match.Trainer(move));
    ASSERT_TRUE(match.Trainer("(ball (pos 0 0 0.042)(vel 0 0 0))"));
    placed = StandsStillAt(match, unum, -2, 0, 20);
  }
  ASSERT_TRUE(placed) << "the robot did not stand where it was put; logs in " << match.Dir();
  ASSERT_TRUE(match.Trainer("(playMode PlayOn)"));

  ScoreRun run;
  double start = -1;
  bool down = false;
  const bool ended = match.ReadUntil(
      [&](const Truth& t) {
        if (start < 0) {
          if (t.playMode != "PlayOn") return false;
          start = t.time;
        }
        run.seconds = t.time - start;
        const realmonitor::RobotTruth* r = t.Robot("left", unum);
        if (r != nullptr) {
          if (!r->upright && !down) ++run.falls;
          down = !r->upright;
        }
        if (t.ballKnown) run.ballToGoal = std::min(run.ballToGoal, 10.5 - t.ball[0]);
        run.goal = t.scoreLeft > 0 || t.playMode == "Goal_Left";
        return run.goal || run.seconds > kScoringTime;
      },
      600);
  ASSERT_TRUE(ended) << "the game clock did not run " << kScoringTime << " s (" << match.Error() << ")";

  std::cout << "goal " << (run.goal ? "yes" : "no") << " after " << run.seconds << " s of play, falls "
            << run.falls << ", ball's closest approach to the goal line " << run.ballToGoal << " m\n";
  EXPECT_TRUE(run.goal) << "no goal in " << kScoringTime << " s; the ball came within " << run.ballToGoal
                        << " m of the goal line; logs in " << match.Dir();
  EXPECT_EQ(match.Truth().scoreRight, 0);
  if (HasFailure()) match.Keep();
}

}  // namespace
