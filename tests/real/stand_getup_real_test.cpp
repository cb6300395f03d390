// Standing and getting up under real physics, judged by the real server's
// own truth (its monitor stream), never by what the robots believe:
// - a team of eleven joins one robot at a time, drops onto the field, beams
//   and stands through the kick-off without a single robot going down;
// - a robot thrown onto its back or its front gets up and stays up.
// Each scenario runs on its own synchronised server on free ports. Without
// a real server (REALSERVER unset and none next to the repository) the
// tests are skipped by name.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "real/real_guard.h"
#include "support/real_server.h"
#include "support/test_paths.h"

namespace {

using realmonitor::RobotTruth;
using realmonitor::Truth;
using testsupport::RealMatch;

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Torso up-axis within 25 degrees of vertical, at standing height.
bool Standing(const RobotTruth& r) { return r.up[2] >= 0.9 && r.pos[2] >= 0.25; }
// Torso up-axis more than 60 degrees from vertical.
bool Down(const RobotTruth& r) { return r.up[2] < 0.5; }

// A synchronised real server with a long half, so that the clock never
// reaches half time in a scenario.
testsupport::RealServerOptions LongHalf() {
  testsupport::RealServerOptions options;
  options.half = 600;
  options.sync = true;
  return options;
}

// ---- a team of eleven from its spawn through the kick-off ----

struct Watch {
  int frames = 0;
  int downFrames = 0;
  double firstDown = -1;  // game time of the first frame it was down
  bool beamed = false;    // seen in its own half, away from the spawn point
};

TEST(RealStand, ElevenRobotsStandFromTheirSpawnThroughTheKickOff) {
  REQUIRE_REAL_SERVER();
  RealMatch field;
  ASSERT_TRUE(field.Start(LongHalf())) << field.Error();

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

  // One robot at a time: each joins once the one before shows on the field.
  for (int unum = 1; unum <= 11; ++unum) ASSERT_TRUE(field.AddPlayer("Alpha", unum, "left", 90)) << field.Error();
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
GetUpResult RunGetUp(RealMatch& field, const std::string& trial, double steady) {
  GetUpResult result;
  std::vector<std::pair<double, bool>> standing;  // game time, standing
  field.Observe([&](const Truth& t) {
    if (t.time <= 0 || t.robots.empty()) return;
    const RobotTruth& r = t.robots.front();
    if (result.fell < 0 && Down(r)) result.fell = t.time;
    if (result.fell >= 0) standing.push_back({t.time, Standing(r)});
  });
  EXPECT_TRUE(field.AddProgram(testsupport::BinaryDir() + "/tools/trial/motion_trial",
                               {"--trial=" + trial, "--port=" + std::to_string(field.Server().AgentPort()),
                                "--unum=5", "--beam=-3,1,30", "--settle=2", "--seconds=40"},
                               "trial.log"))
      << field.Error();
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
  field.Observe(nullptr);
  return result;
}

class RealGetUp : public testing::TestWithParam<const char*> {};

TEST_P(RealGetUp, StandsAgainAndStaysUp) {
  REQUIRE_REAL_SERVER();
  RealMatch field;
  ASSERT_TRUE(field.Start(LongHalf())) << field.Error();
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
