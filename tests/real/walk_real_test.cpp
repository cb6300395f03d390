// Walking on the real simulation server, judged by the server's own truth
// (its monitor stream): the walk to a point reaches a point 4 m ahead
// without falling, and the turning skill turns the robot round on the spot.
// Each scenario runs one robot through motion_trial against a fresh
// synchronised server on free loopback ports.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "monitor/client.h"
#include "real_guard.h"
#include "support/child_process.h"
#include "support/real_server.h"
#include "support/test_paths.h"

namespace {

using realmonitor::MonitorClient;
using realmonitor::Truth;
using testsupport::ChildProcess;

// What the monitor saw of the robot from its beam on.
struct Watched {
  bool seen = false;      // the robot stood at its beam place
  bool fell = false;      // its up axis came within 60 degrees of the ground
  double start[2] = {0, 0};
  double end[2] = {0, 0};
  double turned = 0;      // degrees, counter-clockwise positive
  std::string trialOutput;
};

double Heading(const realmonitor::RobotTruth& r) {
  return std::atan2(r.fwd[1], r.fwd[0]) * 180 / M_PI;
}

Watched RunTrial(const std::string& trial, double seconds, double bx, double by, double facing = 0,
                 double settle = 2) {
  Watched w;
  char dir[] = "/tmp/walk_real.XXXXXX";
  testsupport::RealServerProcess server;
  if (mkdtemp(dir) == nullptr || !server.Start(dir, testsupport::RealServerOptions())) {
    ADD_FAILURE() << "the real server did not come up: " << server.Error();
    return w;
  }
  const int agentPort = server.AgentPort();
  const int monitorPort = server.MonitorPort();
  MonitorClient monitor;
  Truth truth;
  if (!monitor.Connect("127.0.0.1", monitorPort, 60) ||
      monitor.Next(truth, 30) != MonitorClient::Status::kFrame) {
    ADD_FAILURE() << "no monitor stream from the real server";
    return w;
  }
  setenv("AGENT_SYNC", "1", 1);
  ChildProcess robot(testsupport::BinaryDir() + "/tools/trial/motion_trial",
                     {"--trial=" + trial, "--port=" + std::to_string(agentPort),
                      "--seconds=" + std::to_string(seconds), "--settle=" + std::to_string(settle),
                      "--beam=" + std::to_string(bx) + "," + std::to_string(by) + "," +
                          std::to_string(facing)});
  double prevHeading = 0;
  // The robot leaves the scene when the trial ends; 90 s of wall time bound
  // the wait for it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  // Before the robot comes, frames can pause for seconds while the trial
  // process starts on a loaded machine.
  while (monitor.Next(truth, w.seen ? 5 : 20) == MonitorClient::Status::kFrame &&
         std::chrono::steady_clock::now() < deadline) {
    const realmonitor::RobotTruth* r = truth.Robot("left", 1);
    if (r == nullptr) {
      if (w.seen) break;
      continue;
    }
    if (!w.seen) {
      w.end[0] = r->pos[0];  // where it was, for a failure message
      w.end[1] = r->pos[1];
      if (std::hypot(r->pos[0] - bx, r->pos[1] - by) > 0.3 || r->up[2] < 0.9) continue;
      w.seen = true;
      w.start[0] = r->pos[0];
      w.start[1] = r->pos[1];
      prevHeading = Heading(*r);
    }
    if (r->up[2] < 0.5) w.fell = true;
    if (!w.fell) {
      const double h = Heading(*r);
      w.turned += std::remainder(h - prevHeading, 360);
      prevHeading = h;
    }
    w.end[0] = r->pos[0];
    w.end[1] = r->pos[1];
  }
  robot.Wait(10000);
  w.trialOutput = robot.Output();
  server.Stop();
  return w;
}

// The decision's walk to a point 4 m ahead (model-based walk, steered by
// the skill) from standing: done within 20 s, no fall, the robot truly
// within 0.3 m of the point (measured: 9 of 10 benchmark runs, done after
// 10.6 to 11.6 s).
TEST(WalkReal, WalksToAPointFourMetresAhead) {
  REQUIRE_REAL_SERVER();
  const Watched w = RunTrial("walkto4", 22, -7, 0);
  ASSERT_TRUE(w.seen) << w.trialOutput;
  EXPECT_FALSE(w.fell);
  const size_t at = w.trialOutput.find("walkto4 done at cycle ");
  ASSERT_NE(at, std::string::npos) << "the skill did not finish";
  EXPECT_LE(std::atoi(w.trialOutput.c_str() + at + 22) * 0.02, 20.0);
  EXPECT_LT(std::hypot(w.end[0] - (-3), w.end[1] - 0), 0.3);
}

// The turning skill turns the robot round from straight legs (measured: done
// after about 7 s, 178 to 186 degrees) without falling and nearly on the spot.
TEST(WalkReal, TurnsRoundOnTheSpotWithoutFalling) {
  REQUIRE_REAL_SERVER();
  const Watched w = RunTrial("turn180", 10, -6, 0);
  ASSERT_TRUE(w.seen) << w.trialOutput;
  EXPECT_FALSE(w.fell);
  EXPECT_NE(w.trialOutput.find("turn180 done"), std::string::npos) << w.trialOutput;
  EXPECT_NEAR(std::fabs(w.turned), 180, 25);
  EXPECT_LT(std::hypot(w.end[0] - w.start[0], w.end[1] - w.start[1]), 0.4);
}

// The keyframe forward walk from straight legs. Beamed facing -16 degrees
// and settled 1.9 s it fell over backward within about a second in every
// run while its first cycles asked the knees for more than the server's
// cap; it must walk on for 6 s, upright, at least 1.5 m.
TEST(WalkReal, KeyframeWalkSetsOffFromStraightLegs) {
  REQUIRE_REAL_SERVER();
  const Watched w = RunTrial("walk", 6, -9, 0, -16, 1.9);
  ASSERT_TRUE(w.seen) << w.trialOutput;
  EXPECT_FALSE(w.fell);
  EXPECT_GT(std::hypot(w.end[0] - w.start[0], w.end[1] - w.start[1]), 1.5);
}

}  // namespace

namespace {

// The walk to a point whose point jumps while the walking engine is in
// mid-step, as a defender's line point does when the ball moves: to 0.35 m
// behind the robot (within reach of the backward walk), or onto the robot
// and then 0.5 m to its right (a turn on the spot). Begun from one foot in
// the air, the backward walk threw the robot over in 6 of 10 benchmark runs
// (this beam and settling time among them) and the turn in 2 of 10; with the
// engine's stop step first, none fell. It must stay up for the 8 s after
// having walked at least half a metre.
TEST(WalkReal, APointThatJumpsMidStepIsReachedWithoutFalling) {
  REQUIRE_REAL_SERVER();
  struct Case {
    const char* trial;
    double facing, settle;  // of a benchmark run that fell before
  };
  const Case cases[] = {{"cutback", 0, 1.5}, {"cutturn", 16, 1.8}};
  for (const Case& c : cases) {
    const Watched w = RunTrial(c.trial, 8, -7, 0, c.facing, c.settle);
    EXPECT_TRUE(w.seen) << c.trial << ": the robot never stood at its beam place; last seen at (" << w.end[0]
                        << ", " << w.end[1] << ")";
    if (!w.seen) continue;
    EXPECT_NE(w.trialOutput.find("cut target"), std::string::npos) << c.trial;
    EXPECT_FALSE(w.fell) << c.trial;
    EXPECT_GT(std::hypot(w.end[0] - w.start[0], w.end[1] - w.start[1]), 0.5) << c.trial;
  }
}

}  // namespace

namespace {

// A walk of the walking engine stopped by the decision (its situation
// changed) or left mid-step for a new point 60 degrees aside (the skills
// cleared, as a free man's new situation does), after 5 s at full speed.
// The keyframe stopping walk, or a turn begun from one foot in the air, and
// a motion begun right after the engine's end step threw the robot over
// (this beam and settling time fell in both). It must stay up to the end,
// having walked at least a metre.
TEST(WalkReal, AWalkStoppedOrLeftMidStepEndsUpright) {
  REQUIRE_REAL_SERVER();
  struct Case {
    const char* trial;
    double seconds, y;
  };
  const Case cases[] = {{"walkstop", 10, 0}, {"switchturn", 12, 2}};
  for (const Case& c : cases) {
    const Watched w = RunTrial(c.trial, c.seconds, -8, c.y, 0, 1.5);
    EXPECT_TRUE(w.seen) << c.trial << ": the robot never stood at its beam place";
    if (!w.seen) continue;
    EXPECT_FALSE(w.fell) << c.trial;
    EXPECT_GT(std::hypot(w.end[0] - w.start[0], w.end[1] - w.start[1]), 1.0) << c.trial;
  }
}

}  // namespace
