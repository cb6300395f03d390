// Kicking on the real server, judged by the server's own truth: a robot
// stands where it was beamed, the trainer puts the ball in front of one foot
// (where the kick approach leaves it, about 0.21 m ahead of the body) and
// the robot plays the kick with that foot. The ball must roll far, roughly
// straight ahead, and the robot must stay on its feet throughout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "real/real_guard.h"
#include "support/real_server.h"
#include "support/test_paths.h"

namespace {

using realmonitor::Truth;
using testsupport::RealMatch;

struct KickCase {
  const char* trial;  // motion_trial's trial name
  double left;        // ball to the left of the body's centre line, metres
};

void PrintTo(const KickCase& c, std::ostream* os) { *os << c.trial; }

class RealKick : public ::testing::TestWithParam<KickCase> {};

TEST_P(RealKick, PlacedBallRollsFarStraightAheadAndTheRobotStaysUp) {
  REQUIRE_REAL_SERVER();
  const KickCase c = GetParam();
  RealMatch match;
  ASSERT_TRUE(match.Start(testsupport::RealServerOptions())) << match.Error();

  // The robot beams to (-3, 0) facing +x, then waits for the ball in PlayOn.
  ASSERT_TRUE(match.AddProgram(testsupport::BinaryDir() + "/tools/trial/motion_trial",
                               {"--trial=" + std::string(c.trial),
                                "--port=" + std::to_string(match.Server().AgentPort()), "--unum=7",
                                "--beam=-3,0,0", "--seconds=600", "--settle=1"},
                               "robot.log"))
      << match.Error();

  double lastX = 1e9, lastY = 1e9;
  int still = 0;
  ASSERT_TRUE(match.ReadUntil([&](const Truth& t) {
    const realmonitor::RobotTruth* r = t.Robot("left", 7);
    if (r == nullptr || !r->upright || std::hypot(r->pos[0] + 3, r->pos[1]) > 0.1) return false;
    still = std::hypot(r->pos[0] - lastX, r->pos[1] - lastY) < 1e-3 ? still + 1 : 0;
    lastX = r->pos[0];
    lastY = r->pos[1];
    return still > 20;
  }, 120)) << "the robot did not stand still where it was beamed; logs in " << match.Dir();

  const double bx = lastX + 0.21, by = lastY + c.left;
  char place[96];
  std::snprintf(place, sizeof place, "(ball (pos %.4f %.4f 0.042)(vel 0 0 0))", bx, by);
  ASSERT_TRUE(match.Trainer("(playMode PlayOn)"));
  ASSERT_TRUE(match.Trainer(place));

  // Until the ball has moved off and come to rest, or 15 s of game time.
  double start = -1, lastMove = -1;
  double ball[2] = {bx, by};
  bool placed = false, fell = false;
  match.ReadUntil([&](const Truth& t) {
    if (t.playMode != "PlayOn" || !t.ballKnown) return false;
    if (start < 0) start = t.time;
    const realmonitor::RobotTruth* r = t.Robot("left", 7);
    if (r != nullptr && !r->upright) fell = true;
    if (!placed) {
      placed = std::hypot(t.ball[0] - bx, t.ball[1] - by) < 0.02;
      return t.time > start + 15;
    }
    if (std::hypot(t.ball[0] - ball[0], t.ball[1] - ball[1]) > 1e-3) lastMove = t.time;
    ball[0] = t.ball[0];
    ball[1] = t.ball[1];
    const bool away = std::hypot(ball[0] - bx, ball[1] - by) > 0.5;
    return (away && t.time > lastMove + 1.0) || t.time > start + 15;
  }, 120);
  ASSERT_TRUE(placed) << "the ball was never seen where it was put; logs in " << match.Dir();

  const double dist = std::hypot(ball[0] - bx, ball[1] - by);
  const double dir_deg = std::atan2(ball[1] - by, ball[0] - bx) * 180 / M_PI;
  // The benchmark asks 3 m in 7 of 10; a single run asks a little less.
  EXPECT_GE(dist, 2.0) << "ball from (" << bx << ", " << by << ") to (" << ball[0] << ", " << ball[1] << ")";
  EXPECT_LE(std::fabs(dir_deg), 30) << "ball from (" << bx << ", " << by << ") to (" << ball[0] << ", " << ball[1]
                                    << ")";
  EXPECT_FALSE(fell) << "the robot fell";
}

INSTANTIATE_TEST_SUITE_P(Feet, RealKick,
                         ::testing::Values(KickCase{"kick_right", -0.055}, KickCase{"kick_left", 0.055}),
                         [](const ::testing::TestParamInfo<KickCase>& info) {
                           return std::string(info.param.trial);
                         });

}  // namespace
