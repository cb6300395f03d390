// Standing and getting up under real physics, judged by the real server's
// own truth (its monitor stream), never by what the robots believe:
// - a team of eleven joins one robot at a time, drops onto the field, beams
//   and stands through the kick-off without a single robot going down;
// - a robot thrown onto its back or its front gets up and stays up.
// Each scenario runs on its own synchronised server on free ports. Without
// a real server (REALSERVER unset and none next to the repository) the
// tests are skipped by name.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "monitor/client.h"
#include "monitor/truth.h"
#include "support/process.h"
#include "support/test_paths.h"

namespace {

using realmonitor::MonitorClient;
using realmonitor::RobotTruth;
using realmonitor::Truth;
using testsupport::LoggedProcess;

std::string ServerScript() {
  const char* env = getenv("REALSERVER");
  if (env != nullptr && *env != '\0') return env;
  const std::string path = testsupport::FixturesDir() + "/../realserver/server.sh";
  return std::ifstream(path).good() ? path : std::string();
}

#define SKIP_WITHOUT_REAL_SERVER()                                                        \
  do {                                                                                    \
    if (ServerScript().empty()) GTEST_SKIP() << "NOT RUN: no real server (REALSERVER)"; \
  } while (0)

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Torso up-axis within 25 degrees of vertical, at standing height.
bool Standing(const RobotTruth& r) { return r.up[2] >= 0.9 && r.pos[2] >= 0.25; }
// Torso up-axis more than 60 degrees from vertical.
bool Down(const RobotTruth& r) { return r.up[2] < 0.5; }

// One synchronised real server with its monitor connection, and the
// programs started against it; everything is stopped by its own process id.
class RealField {
 public:
  ~RealField() {
    for (auto& p : programs_) p->Stop();
    if (server_.Running()) {
      server_.Signal(SIGINT);
      int status = 0;
      if (!server_.Wait(2.0, status)) server_.Stop(0.5);
    }
  }

  bool Start() {
    dir_ = testsupport::MakeTempDir("realstand");
    agentPort_ = testsupport::FreeLoopbackPort();
    monitorPort_ = testsupport::FreeLoopbackPort();
    if (!server_.Start(ServerScript(),
                       {"--agent-port=" + std::to_string(agentPort_),
                        "--monitor-port=" + std::to_string(monitorPort_), "--half=600", "--sync"},
                       dir_ + "/server.log")) {
      return false;
    }
    return monitor_.Connect("127.0.0.1", monitorPort_, 90);
  }

  // Starts a program with its console in the field's folder.
  bool Run(const std::string& path, const std::vector<std::string>& args, const std::string& log) {
    programs_.push_back(std::make_unique<LoggedProcess>());
    return programs_.back()->Start(path, args, dir_ + "/" + log);
  }

  // Reads frames until done(truth) holds or `seconds` of wall time pass.
  bool ReadUntil(const std::function<bool(const Truth&)>& done, double seconds) {
    const double end = Now() + seconds;
    while (Now() < end) {
      const MonitorClient::Status s = monitor_.Next(truth_, 1.0);
      if (s == MonitorClient::Status::kClosed) return false;
      if (s != MonitorClient::Status::kFrame) continue;
      for (const auto& each : observers_) each(truth_);
      if (done(truth_)) return true;
    }
    return false;
  }

  void Observe(std::function<void(const Truth&)> f) { observers_.push_back(std::move(f)); }
  bool Trainer(const std::string& command) { return monitor_.Send(command); }
  int AgentPort() const { return agentPort_; }
  const std::string& Dir() const { return dir_; }

 private:
  LoggedProcess server_;
  MonitorClient monitor_;
  Truth truth_;
  std::vector<std::unique_ptr<LoggedProcess>> programs_;
  std::vector<std::function<void(const Truth&)>> observers_;
  std::string dir_;
  int agentPort_ = -1;
  int monitorPort_ = -1;
};

// ---- a team of eleven from its spawn through the kick-off ----

struct Watch {
  int frames = 0;
  int downFrames = 0;
  double firstDown = -1;  // game time of the first frame it was down
  bool beamed = false;    // seen in its own half, away from the spawn point
};

TEST(RealStand, ElevenRobotsStandFromTheirSpawnThroughTheKickOff) {
  SKIP_WITHOUT_REAL_SERVER();
  ASSERT_EQ(setenv("AGENT_SYNC", "1", 1), 0);
  RealField field;
  ASSERT_TRUE(field.Start()) << "no real server in " << field.Dir();

  std::map<int, Watch> watch;
  field.Observe([&watch](const Truth& t) {
    for (const RobotTruth& r : t.robots) {
      if (r.side != "left" || r.unum < 1 || r.unum > 11) continue;
      Watch& w = watch[r.unum];
      ++w.frames;
      if (Down(r)) {
        if (w.downFrames++ == 0) w.firstDown = t.time;
      }
      if (r.pos[0] < -0.3) w.beamed = true;
    }
  });

  // One robot at a time: each joins once the one before stands on the field.
  const std::string player = testsupport::BinaryDir() + "/player";
  for (int unum = 1; unum <= 11; ++unum) {
    ASSERT_TRUE(field.Run(player,
                          {"--port=" + std::to_string(field.AgentPort()),
                           "--unum=" + std::to_string(unum), "--teamname=Alpha"},
                          "player" + std::to_string(unum) + ".log"));
    ASSERT_TRUE(field.ReadUntil([unum](const Truth& t) { return t.Robot("left", unum) != nullptr; },
                                90))
        << "robot " << unum << " never showed";
    const double joined = Now();
    field.ReadUntil([joined](const Truth&) { return Now() > joined + 0.3; }, 5);
  }
  ASSERT_TRUE(field.ReadUntil(
      [&watch](const Truth&) {
        for (int u = 1; u <= 11; ++u)
          if (!watch[u].beamed) return false;
        return true;
      },
      180))
      << "not every robot beamed into its own half";
  // The last settling motions, then the other side's kick-off: our robots
  // have nothing to do but stand. Four seconds of game time.
  const double beamed = Now();
  field.ReadUntil([beamed](const Truth&) { return Now() > beamed + 3; }, 10);
  ASSERT_TRUE(field.Trainer("(kickOff Right)"));
  ASSERT_TRUE(field.ReadUntil([](const Truth& t) { return t.time >= 4.0; }, 300))
      << "the game clock did not reach 4 s";

  for (int unum = 1; unum <= 11; ++unum) {
    const Watch& w = watch[unum];
    EXPECT_GT(w.frames, 0) << unum;
    EXPECT_EQ(w.downFrames, 0) << "robot " << unum << " went down (first at game time "
                               << w.firstDown << "); logs in " << field.Dir();
  }
}

// ---- getting up ----

struct GetUpResult {
  double fell = -1;  // game time of the first frame down
  double up = -1;    // game time from which it stood, steady for the window
};

// A trial of motion_trial throws the robot down and lets it get up; the
// play mode is PlayOn so that the game clock runs.
GetUpResult RunGetUp(RealField& field, const std::string& trial, double steady) {
  GetUpResult result;
  std::vector<std::pair<double, bool>> standing;  // game time, standing
  field.Observe([&](const Truth& t) {
    if (t.time <= 0 || t.robots.empty()) return;
    const RobotTruth& r = t.robots.front();
    if (result.fell < 0 && Down(r)) result.fell = t.time;
    if (result.fell >= 0) standing.push_back({t.time, Standing(r)});
  });
  EXPECT_TRUE(field.Run(testsupport::BinaryDir() + "/tools/trial/motion_trial",
                        {"--trial=" + trial, "--port=" + std::to_string(field.AgentPort()),
                         "--unum=5", "--beam=-3,1,30", "--settle=2", "--seconds=40"},
                        "trial.log"));
  EXPECT_TRUE(field.ReadUntil([](const Truth& t) { return !t.robots.empty(); }, 90));
  EXPECT_TRUE(field.Trainer("(playMode PlayOn)"));
  field.ReadUntil([](const Truth& t) { return t.time >= 17; }, 300);
  for (size_t i = 0; i < standing.size() && result.up < 0; ++i) {
    const double from = standing[i].first;
    if (standing.back().first < from + steady) break;
    bool steadyUp = true;
    for (size_t j = i; j < standing.size() && standing[j].first <= from + steady; ++j)
      steadyUp = steadyUp && standing[j].second;
    if (steadyUp) result.up = from;
  }
  return result;
}

class RealGetUp : public testing::TestWithParam<const char*> {};

TEST_P(RealGetUp, StandsAgainAndStaysUp) {
  SKIP_WITHOUT_REAL_SERVER();
  ASSERT_EQ(setenv("AGENT_SYNC", "1", 1), 0);
  RealField field;
  ASSERT_TRUE(field.Start()) << "no real server in " << field.Dir();
  const GetUpResult r = RunGetUp(field, GetParam(), 2.0);
  ASSERT_GE(r.fell, 0) << "the robot never went down; logs in " << field.Dir();
  ASSERT_GE(r.up, 0) << "fell at " << r.fell << " and never stood 2 s; logs in " << field.Dir();
  // The benchmark's figure is 8 s; a test on a loaded machine allows 10.
  EXPECT_LE(r.up - r.fell, 10.0) << "logs in " << field.Dir();
}

INSTANTIATE_TEST_SUITE_P(Trials, RealGetUp, testing::Values("getup_back", "getup_front"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "getup_back" ? "FromTheBack"
                                                                           : "FromTheFront";
                         });

}  // namespace
