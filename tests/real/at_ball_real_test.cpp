// An attacker placed next to a still ball on an empty field, ahead of it,
// beside it or past it: it must kick the ball toward their goal within a few
// seconds, not stand at the ball. In matches against the standing team the
// attacker stood within 0.2-0.35 m of the ball for 20-45 s before kicking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "real/real_guard.h"
#include "support/real_server.h"

namespace {

using realmonitor::RobotTruth;
using realmonitor::Truth;
using testsupport::RealMatch;

struct AtTheBall {
  const char* name;
  double self[2];  // free man 8's place
  double turn;     // the trainer's turn: it faces this plus 90 degrees
  double ball[2];
  double within;   // s: the ball must be kicked this soon
};

void PrintTo(const AtTheBall& s, std::ostream* os) { *os << s.name; }

class RealAtTheBall : public ::testing::TestWithParam<AtTheBall> {};

// The ball counts as kicked once it is 0.5 m from where it lay; it must then
// travel on to at least 1.5 m from there, ending nearer their goal.
TEST_P(RealAtTheBall, KicksTheBallTowardTheirGoalWithinSeconds) {
  REQUIRE_REAL_SERVER();
  const AtTheBall& s = GetParam();
  RealMatch match;
  testsupport::RealServerOptions options;
  options.sync = true;
  ASSERT_TRUE(match.Start(options)) << match.Error();
  ASSERT_TRUE(match.AddPlayer("Alpha", 8, "left")) << match.Error();
  match.ReadUntil([](const Truth&) { return false; }, 4);

  // Placed once play is on (before the kick-off the referee keeps the ball
  // on the centre spot); placed again if the robot was still landing.
  ASSERT_TRUE(match.Trainer("(playMode PlayOn)"));
  char cmd[128];
  const auto place = [&] {
    std::snprintf(cmd, sizeof cmd, "(agent (unum 8)(team Left)(move %g %g 0.4 %g))", s.self[0], s.self[1], s.turn);
    match.Trainer(cmd);
    std::snprintf(cmd, sizeof cmd, "(ball (pos %g %g 0.042)(vel 0 0 0))", s.ball[0], s.ball[1]);
    match.Trainer(cmd);
  };
  const auto placed = [&](const Truth& t) {
    const RobotTruth* me = t.Robot("left", 8);
    return me != nullptr && me->upright && std::hypot(me->pos[0] - s.self[0], me->pos[1] - s.self[1]) < 0.1 &&
           t.ballKnown && std::hypot(t.ball[0] - s.ball[0], t.ball[1] - s.ball[1]) < 0.05;
  };
  bool ready = false;
  for (int attempt = 0; attempt < 3 && !ready; ++attempt) {
    place();
    ready = match.ReadUntil(placed, 3);
  }
  ASSERT_TRUE(ready) << "the robot and the ball were not where they were put; logs in " << match.Dir();

  const double kLimit = s.within + 10;
  double start = -1, kickedAfter = -1, farthest = 0, endX = s.ball[0];
  const bool ran = match.ReadUntil(
      [&](const Truth& t) {
        if (start < 0) start = t.time;
        return farthest >= 1.5 || t.time >= start + kLimit;
      },
      600,
      [&](const Truth& t) {
        if (!t.ballKnown || start < 0) return;
        const double moved = std::hypot(t.ball[0] - s.ball[0], t.ball[1] - s.ball[1]);
        farthest = std::max(farthest, moved);
        endX = t.ball[0];
        if (kickedAfter < 0 && moved >= 0.5) kickedAfter = t.time - start;
      });
  ASSERT_TRUE(ran) << "the game clock did not run (" << match.Error() << "); logs in " << match.Dir();
  std::printf("%s: ball 0.5 m away after %.1f s, farthest %.2f m, x %.2f -> %.2f\n", s.name, kickedAfter, farthest,
              s.ball[0], endX);
  EXPECT_GE(kickedAfter, 0) << "the ball stayed at the attacker's feet for " << kLimit << " s; logs in "
                            << match.Dir();
  EXPECT_LE(kickedAfter, s.within) << "logs in " << match.Dir();
  EXPECT_GE(farthest, 1.5) << "logs in " << match.Dir();
  EXPECT_GT(endX, s.ball[0] + 1.0) << "the ball did not go toward their goal; logs in " << match.Dir();
}

// Their goal lies 8.5 m ahead (+x) of the ball in every row. Past the ball
// the robot has to turn round, go round the ball and turn back: about 15 s
// of turning alone at its 25 degrees a second, and the ball out of view while it turns.
INSTANTIATE_TEST_SUITE_P(
    EmptyField, RealAtTheBall,
    ::testing::Values(AtTheBall{"BallAheadAtHalfAMetre", {1.5, 0}, -90, {2, 0}, 10},
                      AtTheBall{"BallAheadAtAThirdOfAMetre", {1.7, 0.05}, -90, {2, 0}, 10},
                      AtTheBall{"BallAheadFacingAcross", {1.7, -0.3}, 0, {2, 0}, 12},
                      AtTheBall{"BallBesideOnTheLeft", {2, -0.4}, -90, {2, 0}, 12},
                      AtTheBall{"BallBehind", {2.4, 0.1}, -90, {2, 0}, 45}),
    [](const ::testing::TestParamInfo<AtTheBall>& i) { return std::string(i.param.name); });

}  // namespace
