// Set plays on the real server, judged by the server's own truth: in the
// other side's kick-in, free kick and goal kick our players near the ball
// walk out to the 2 m the rules ask, before the referee carries them off,
// and stay out; in our own kick-in and free kick our taker reaches the ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "real/real_guard.h"
#include "support/real_server.h"

namespace {

using realmonitor::RobotTruth;
using realmonitor::Truth;
using testsupport::RealMatch;

double DistToBall(const Truth& t, const RobotTruth& r) {
  return std::hypot(r.pos[0] - t.ball[0], r.pos[1] - t.ball[1]);
}

struct Scenario {
  const char* name;
  const char* mode;  // the set play, for the right side (theirs) or the left (ours)
  int unum;          // our player, team Alpha on the left
  double x, y;       // where it is placed (field coordinates)
  double ballX, ballY;
};

// Places our player and the ball, starts the set play and follows it until
// it ends (the server drops an untouched ball after 15 s).
struct Seen {
  bool ended = false;
  double lastDist = -1;          // our player's torso to the ball in the mode's last frame
  double closest = 1e9;          // its closest approach during the mode
  double closestLate = 1e9;      // its closest approach from 10 s into the mode on
  bool uprightAtEnd = false;
  double duration = 0;
  bool placed = false;           // the referee moved it (a jump of over 0.5 m between frames)
  std::string trace;             // time, position and distance each second, for failures
};

Seen Play(const Scenario& s, std::string& error) {
  Seen seen;
  RealMatch match;
  testsupport::RealServerOptions options;
  options.sync = true;
  if (!match.Start(options) || !match.AddPlayer("Alpha", s.unum, "left")) {
    error = match.Error();
    return seen;
  }
  match.ReadUntil([](const Truth&) { return false; }, 4);
  char place[128];
  std::snprintf(place, sizeof place, "(agent (unum %d)(team Left)(move %g %g 0.4 -90))", s.unum, s.x, s.y);
  char ball[128];
  std::snprintf(ball, sizeof ball, "(ball (pos %g %g 0.042)(vel 0 0 0))", s.ballX, s.ballY);
  if (!match.Trainer(place) || !match.Trainer(ball) ||
      !match.Trainer(std::string("(playMode ") + s.mode + ")")) {
    error = "trainer: " + match.Error();
    return seen;
  }
  double start = -1;
  double nextTrace = 0;
  double lastPos[2] = {0, 0};
  const std::string mode = s.mode;
  seen.ended = match.ReadUntil(
      [&](const Truth& t) { return start >= 0 && t.playMode != mode; }, 300,
      [&](const Truth& t) {
        const RobotTruth* r = t.Robot("left", s.unum);
        // The frame that ends the mode counts for the approach: a touch by
        // the taker starts open play.
        if (start >= 0 && t.playMode != mode && t.ballKnown && r != nullptr)
          seen.closest = std::min(seen.closest, DistToBall(t, *r));
        if (t.playMode != mode || !t.ballKnown) return;
        if (start < 0) start = t.time;
        if (r == nullptr) return;
        const double d = DistToBall(t, *r);
        if (seen.lastDist >= 0 && std::hypot(r->pos[0] - lastPos[0], r->pos[1] - lastPos[1]) > 0.5)
          seen.placed = true;
        lastPos[0] = r->pos[0];
        lastPos[1] = r->pos[1];
        seen.lastDist = d;
        seen.closest = std::min(seen.closest, d);
        if (t.time >= start + 10) seen.closestLate = std::min(seen.closestLate, d);
        seen.uprightAtEnd = r->upright;
        seen.duration = t.time - start;
        if (t.time - start >= nextTrace) {
          char line[64];
          std::snprintf(line, sizeof line, "%5.1f s (%6.2f, %5.2f) %4.2f m%s\n", t.time - start, r->pos[0],
                        r->pos[1], d, r->upright ? "" : " down");
          seen.trace += line;
          nextTrace += 1;
        }
      });
  if (!seen.ended) error = "the set play did not end (" + match.Error() + ")";
  return seen;
}

const Scenario kTheirs[] = {
    // Free man beside the ball at their kick-in: it takes the defending place.
    {"KickInFreeMan", "KickIn_Right", 9, -2.4, 6.5, -2, 7},
    // Defender beside the ball at their kick-in: it walks straight out.
    {"KickInDefender", "KickIn_Right", 4, -2.6, 6.4, -2, 7},
    // Free man at the ball at their free kick (as after our second touch).
    {"FreeKickFreeMan", "free_kick_right", 9, 0.6, 0.2, 1, 0},
    // Free man in front of their goal at their goal kick (the left role).
    {"GoalKickFreeMan", "goal_kick_right", 8, 8.4, 0.4, 9, 0},
};

class RealTheirSetPlay : public testing::TestWithParam<Scenario> {};

TEST_P(RealTheirSetPlay, OurPlayerWalksOutToTwoMetresAndStaysOut) {
  REQUIRE_REAL_SERVER();
  const Scenario s = GetParam();
  std::string error;
  const Seen seen = Play(s, error);
  ASSERT_TRUE(seen.ended) << error;
  ASSERT_LT(seen.closest, 2.0) << "the scenario did not start near the ball";
  EXPECT_GE(seen.duration, 10) << "the set play ended early: the ball was touched";
  EXPECT_GE(seen.closestLate, 2.0) << "still inside 2 m from 10 s into the set play\n" << seen.trace;
  // It walked out by itself: the referee did not have to carry it away.
  EXPECT_FALSE(seen.placed) << seen.trace;
  EXPECT_TRUE(seen.uprightAtEnd) << seen.trace;
}

INSTANTIATE_TEST_SUITE_P(Table, RealTheirSetPlay, testing::ValuesIn(kTheirs),
                         [](const testing::TestParamInfo<Scenario>& i) { return i.param.name; });

const Scenario kOurs[] = {
    {"KickIn", "KickIn_Left", 9, 0.5, 5.2, 2, 7},
    {"FreeKick", "free_kick_left", 9, -0.8, -0.6, 1, 0},
};

class RealOurSetPlay : public testing::TestWithParam<Scenario> {};

TEST_P(RealOurSetPlay, OurTakerReachesTheBall) {
  REQUIRE_REAL_SERVER();
  const Scenario s = GetParam();
  std::string error;
  const Seen seen = Play(s, error);
  ASSERT_TRUE(seen.ended) << error;
  EXPECT_LT(seen.closest, 0.3) << "the taker never came within 0.3 m of the ball\n" << seen.trace;
}

INSTANTIATE_TEST_SUITE_P(Table, RealOurSetPlay, testing::ValuesIn(kOurs),
                         [](const testing::TestParamInfo<Scenario>& i) { return i.param.name; });

}  // namespace
