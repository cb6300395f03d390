// Getting up from a side under real physics, judged by the real server's own
// truth (its monitor stream): the robot throws itself onto its left or right
// side with its own joints, rolls onto its back, stands up, and is still
// standing at the end of the run; also after a roll played before it came to
// lie on its side. One synchronised server per scenario.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "monitor/client.h"
#include "monitor/truth.h"
#include "real_guard.h"
#include "support/process.h"
#include "support/real_server.h"
#include "support/test_paths.h"

namespace {

using realmonitor::MonitorClient;
using realmonitor::RobotTruth;
using realmonitor::Truth;

double WallNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Torso up axis within 25 degrees of vertical, at standing height.
bool Standing(const RobotTruth& r) { return r.up[2] >= 0.9 && r.pos[2] >= 0.25; }
// Torso up axis more than 60 degrees from vertical.
bool Down(const RobotTruth& r) { return r.up[2] < 0.5; }

struct SideRun {
  double fell = -1;  // game time of the first frame down
  double up = -1;    // game time from which it stood 2 s without a break
  bool standingAtEnd = false;
  double end = -1;   // game time of the last frame
};

// Runs one side trial of motion_trial to `seconds` of game time; the trial
// waits for PlayOn before it throws itself down, so the game clock runs.
SideRun RunSide(const std::string& trial, double seconds, std::string& dir) {
  SideRun run;
  dir = testsupport::MakeTempDir("realside");
  testsupport::RealServerProcess server;
  testsupport::RealServerOptions options;
  options.half = 600;
  if (!server.Start(dir, options)) {
    ADD_FAILURE() << server.Error();
    return run;
  }
  MonitorClient monitor;
  if (!monitor.Connect("127.0.0.1", server.MonitorPort(), 30)) {
    ADD_FAILURE() << "no monitor connection; logs in " << dir;
    return run;
  }
  Truth truth;
  // The robot joins only once the monitor holds the scene.
  const double joinBy = WallNow() + 30;
  while (monitor.Next(truth, 1.0) != MonitorClient::Status::kFrame) {
    if (WallNow() > joinBy) {
      ADD_FAILURE() << "no monitor frame; logs in " << dir;
      return run;
    }
  }
  testsupport::LoggedProcess robot;
  if (!robot.Start(testsupport::BinaryDir() + "/tools/trial/motion_trial",
                   {"--trial=" + trial, "--port=" + std::to_string(server.AgentPort()), "--unum=5",
                    "--beam=-4,-2,60", "--settle=2", "--seconds=" + std::to_string(seconds + 5)},
                   dir + "/trial.log")) {
    ADD_FAILURE() << "motion_trial did not start";
    return run;
  }
  std::vector<std::pair<double, bool>> standing;  // game time, standing
  bool playOn = false;
  const double wallEnd = WallNow() + 300;
  while (WallNow() < wallEnd) {
    const MonitorClient::Status s = monitor.Next(truth, 1.0);
    if (s == MonitorClient::Status::kClosed) break;
    if (s != MonitorClient::Status::kFrame || truth.robots.empty()) continue;
    const RobotTruth& r = truth.robots.front();
    // Play goes on once the robot stands at its beam.
    if (!playOn && r.pos[0] < -3.5 && r.pos[0] > -4.5 && Standing(r)) {
      playOn = monitor.Send("(playMode PlayOn)");
      continue;
    }
    if (truth.time <= 0) continue;
    if (run.fell < 0 && Down(r)) run.fell = truth.time;
    if (run.fell >= 0) standing.push_back({truth.time, Standing(r)});
    run.end = truth.time;
    run.standingAtEnd = Standing(r);
    if (truth.time >= seconds) break;
  }
  robot.Stop();
  for (size_t i = 0; i < standing.size() && run.up < 0; ++i) {
    const double from = standing[i].first;
    if (standing.back().first < from + 2.0) break;
    bool steady = true;
    for (size_t j = i; j < standing.size() && standing[j].first <= from + 2.0; ++j)
      steady = steady && standing[j].second;
    if (steady) run.up = from;
  }
  return run;
}

class RealSideGetUp : public testing::TestWithParam<const char*> {};

TEST_P(RealSideGetUp, RollsStandsAndStaysUp) {
  REQUIRE_REAL_SERVER();
  ASSERT_EQ(setenv("AGENT_SYNC", "1", 1), 0);
  std::string dir;
  const SideRun r = RunSide(GetParam(), 16, dir);
  ASSERT_GE(r.fell, 0) << "the robot never went down; logs in " << dir;
  ASSERT_GE(r.up, 0) << "fell at " << r.fell << " and never stood 2 s; logs in " << dir;
  // The benchmark's figure is 8 s; the test allows 10.
  EXPECT_LE(r.up - r.fell, 10.0) << "logs in " << dir;
  EXPECT_GE(r.end, 15.0) << "the run ended early; logs in " << dir;
  EXPECT_TRUE(r.standingAtEnd) << "fell again after standing; logs in " << dir;
}

// getup_left_rolled: the roll has already been played (as when a fall cue
// comes in mid fall) when the robot comes to lie on its side; it used to lie
// there for good.
INSTANTIATE_TEST_SUITE_P(Sides, RealSideGetUp,
                         testing::Values("getup_left", "getup_right", "getup_left_rolled"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           const std::string name = info.param;
                           if (name == "getup_left") return "FromTheLeftSide";
                           if (name == "getup_right") return "FromTheRightSide";
                           return "FromASideAfterARollInMidFall";
                         });

}  // namespace
