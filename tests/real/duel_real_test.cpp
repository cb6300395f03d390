// Two robots meet at the ball: two of our players from opposite teams, as in
// a match against ourselves, or two team-mates about as near to it. The ball
// must get away from them, not lie between them for minutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <ostream>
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


// The wide defenders of two teams hold the same place: our 6 on the left and
// their 4 on the right both stand 1.5 m beside the ball toward the left
// side's right touch line (with the ball at x = 5, in the right side's half
// as its wide defenders see it, they hold their line too). In matches against ourselves 4 walked into 6
// standing there, again and again, each time from where its head, turned to
// the ball, could not see 6. Here 6 starts near the place and 4 farther off;
// neither may knock the other over, and 4 must stay off 6.
struct SharedPlace {
  const char* name;
  double ballY;         // the ball at (5, ballY): both hold (5, ballY - 1.5)
  double sixX, sixY;    // left 6's start, facing +x
  double fourX, fourY;  // right 4's start
  double fourAngle;     // the trainer's turn for 4 (90: facing -x)
};

void PrintTo(const SharedPlace& s, std::ostream* os) { *os << s.name; }

class RealSharedPlace : public ::testing::TestWithParam<SharedPlace> {};

TEST_P(RealSharedPlace, TheLaterDefenderStopsShortOfTheOther) {
  REQUIRE_REAL_SERVER();
  const SharedPlace& s = GetParam();
  RealMatch match;
  Stage(match, {{"TAVORI", "left", 6, -1, -3, -90}, {"Mirror", "right", 4, 1, -3, 90}}, 0, 0);
  if (HasFatalFailure()) return;
  // Before play the server keeps the ball on the centre spot and moves
  // robots back out of the other side's half: both are placed once it runs.
  const auto place = [&](const char* team, int unum, double x, double y, double angle) {
    char cmd[128];
    std::snprintf(cmd, sizeof cmd, "(agent (unum %d)(team %s)(move %.2f %.2f 0.4 %.0f))", unum, team, x, y, angle);
    return match.Trainer(cmd);
  };
  ASSERT_TRUE(place("Left", 6, s.sixX, s.sixY, -90));
  ASSERT_TRUE(place("Right", 4, s.fourX, s.fourY, s.fourAngle));
  ASSERT_TRUE(match.Trainer("(ball (pos 5 " + std::to_string(s.ballY) + " 0.042)(vel 0 0 0))"));
  match.ReadUntil([](const Truth&) { return false; }, 1);
  double closest = 1e9, start = -1;
  bool sixFell = false, fourFell = false;
  const bool ran = match.ReadUntil(
      [&](const Truth& t) {
        if (start < 0 && t.playMode == "PlayOn") start = t.time;
        return start >= 0 && t.time >= start + 25;
      },
      300,
      [&](const Truth& t) {
        const RobotTruth* six = t.Robot("left", 6);
        const RobotTruth* four = t.Robot("right", 4);
        if (t.playMode != "PlayOn" || six == nullptr || four == nullptr) return;
        closest = std::min(closest, std::hypot(six->pos[0] - four->pos[0], six->pos[1] - four->pos[1]));
        sixFell = sixFell || !six->upright;
        fourFell = fourFell || !four->upright;
      });
  std::printf("%s: closest %.2f m%s%s\n", s.name, closest, sixFell ? ", left 6 fell" : "",
              fourFell ? ", right 4 fell" : "");
  ASSERT_TRUE(ran) << match.Error();
  EXPECT_FALSE(sixFell) << "logs in " << match.Dir();
  EXPECT_FALSE(fourFell) << "logs in " << match.Dir();
  EXPECT_GT(closest, 0.35) << "the two defenders ran into each other; logs in " << match.Dir();
}

INSTANTIATE_TEST_SUITE_P(
    Starts, RealSharedPlace,
    ::testing::Values(SharedPlace{"FromBehindSix", 0.5, 4, -1, 2, -0.9, -90},
                      SharedPlace{"FromBehindSixNearTheLine", -0.5, 4, -2.1, 1.8, -2.0, -90},
                      SharedPlace{"FromTheBallSide", 1, 4.2, -0.4, 3.5, 2, -150},
                      SharedPlace{"FromTheTouchLineSide", 0, 4, -1.4, 3.8, -4.5, -20},
                      SharedPlace{"HeadOn", 0.3, 4, -1.2, 8, -1.2, 90}),
    [](const ::testing::TestParamInfo<SharedPlace>& info) { return std::string(info.param.name); });

}  // namespace
