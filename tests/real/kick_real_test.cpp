// Kicking on the real server, judged by the server's own truth: a robot
// stands where it was beamed, the trainer puts the ball in front of one foot
// (where the kick approach leaves it, about 0.21 m ahead of the body) and
// the robot plays the kick with that foot. The ball must roll far, roughly
// straight ahead, and the robot must stay on its feet throughout.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <csignal>
#include <fstream>

#include "monitor/client.h"
#include "monitor/truth.h"
#include "support/process.h"
#include "support/test_paths.h"

namespace {

using realmonitor::MonitorClient;
using realmonitor::Truth;

struct KickCase {
  const char* trial;  // motion_trial's trial name
  double left;        // ball to the left of the body's centre line, metres
};

void PrintTo(const KickCase& c, std::ostream* os) { *os << c.trial; }

// The server's start script: $REALSERVER, else the shared folder next to the
// checkout (a worktree sits one folder deeper); empty when there is none.
std::string ServerScript() {
  if (const char* env = std::getenv("REALSERVER")) return env;
  for (const char* up : {"/../../../shared/realserver/server.sh", "/../../../../shared/realserver/server.sh"}) {
    const std::string path = testsupport::TestDataDir() + up;
    if (std::ifstream(path).good()) return path;
  }
  return "";
}

// The real server on two free ports, stopped by its own process id: SIGINT,
// then SIGKILL if it has not ended within 2 s.
struct Server {
  testsupport::LoggedProcess process;
  int agentPort = testsupport::FreeLoopbackPort();
  int monitorPort = testsupport::FreeLoopbackPort();
  bool Start(const std::string& dir) {
    return process.Start(ServerScript(),
                         {"--agent-port=" + std::to_string(agentPort),
                          "--monitor-port=" + std::to_string(monitorPort), "--sync"},
                         dir + "/server.log");
  }
  ~Server() {
    int status = 0;
    process.Signal(SIGINT);
    if (!process.Wait(2, status)) process.Signal(SIGKILL);
    process.Wait(2, status);
  }
};

class RealKick : public ::testing::TestWithParam<KickCase> {};

// Reads frames until done(truth) holds; false after `seconds` of wall time.
template <typename Done>
bool ReadUntil(MonitorClient& monitor, Truth& truth, double seconds, Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    const auto status = monitor.Next(truth, left);
    if (status == MonitorClient::Status::kClosed) return false;
    if (status == MonitorClient::Status::kError && monitor.StreamDamaged()) return false;
    if (status == MonitorClient::Status::kFrame && done(truth)) return true;
  }
}

TEST_P(RealKick, PlacedBallRollsFarStraightAheadAndTheRobotStaysUp) {
  if (ServerScript().empty()) GTEST_SKIP() << "NOT RUN: no real server (set REALSERVER)";
  const KickCase c = GetParam();
  const std::string dir = testsupport::MakeTempDir("real_kick");
  Server server;
  ASSERT_NE(server.agentPort, server.monitorPort);
  ASSERT_TRUE(server.Start(dir));
  MonitorClient monitor;
  ASSERT_TRUE(monitor.Connect("127.0.0.1", server.monitorPort, 60)) << monitor.Error() << "; logs in " << dir;

  // The robot beams to (-3, 0) facing +x, then waits for the ball in PlayOn.
  setenv("AGENT_SYNC", "1", 1);
  testsupport::LoggedProcess robot;
  const std::string log = dir + "/robot.log";
  ASSERT_TRUE(robot.Start(testsupport::BinaryDir() + "/tools/trial/motion_trial",
                          {"--trial=" + std::string(c.trial), "--port=" + std::to_string(server.agentPort),
                           "--unum=7", "--beam=-3,0,0", "--seconds=600", "--settle=1"},
                          log));
  unsetenv("AGENT_SYNC");

  Truth truth;
  double lastX = 1e9, lastY = 1e9;
  int still = 0;
  ASSERT_TRUE(ReadUntil(monitor, truth, 120, [&](const Truth& t) {
    const realmonitor::RobotTruth* r = t.Robot("left", 7);
    if (r == nullptr || !r->upright || std::hypot(r->pos[0] + 3, r->pos[1]) > 0.1) return false;
    still = std::hypot(r->pos[0] - lastX, r->pos[1] - lastY) < 1e-3 ? still + 1 : 0;
    lastX = r->pos[0];
    lastY = r->pos[1];
    return still > 20;
  })) << "the robot did not stand still where it was beamed; logs in " << dir;

  const double bx = lastX + 0.21, by = lastY + c.left;
  char place[96];
  std::snprintf(place, sizeof place, "(ball (pos %.4f %.4f 0.042)(vel 0 0 0))", bx, by);
  ASSERT_TRUE(monitor.Send("(playMode PlayOn)"));
  ASSERT_TRUE(monitor.Send(place));

  // Until the ball has moved off and come to rest, or 15 s of game time.
  double start = -1, lastMove = -1;
  double ball[2] = {bx, by};
  bool placed = false, fell = false;
  ReadUntil(monitor, truth, 120, [&](const Truth& t) {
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
  });
  ASSERT_TRUE(placed) << "the ball was never seen where it was put; logs in " << dir;

  const double dist = std::hypot(ball[0] - bx, ball[1] - by);
  const double dir_deg = std::atan2(ball[1] - by, ball[0] - bx) * 180 / M_PI;
  // The benchmark asks 3 m in 7 of 10; a single run asks a little less.
  EXPECT_GE(dist, 2.0) << "ball from (" << bx << ", " << by << ") to (" << ball[0] << ", " << ball[1] << ")";
  EXPECT_LE(std::fabs(dir_deg), 30) << "ball from (" << bx << ", " << by << ") to (" << ball[0] << ", " << ball[1]
                                    << ")";
  EXPECT_FALSE(fell) << "the robot fell";
  if (HasFailure()) ADD_FAILURE() << "logs in " << dir;
  robot.Stop();
}

INSTANTIATE_TEST_SUITE_P(Feet, RealKick,
                         ::testing::Values(KickCase{"kick_right", -0.055}, KickCase{"kick_left", 0.055}),
                         [](const ::testing::TestParamInfo<KickCase>& info) {
                           return std::string(info.param.trial);
                         });

}  // namespace
