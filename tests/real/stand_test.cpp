// Standing on the real server, judged by the server's own truth: players
// join one at a time before the kick-off, beam to their places, and must be
// upright from their beam on. The game clock is then started with the other
// side's kick-off, so that our robots have nothing to do but stand.
#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "real/beam_watch.h"
#include "real/real_guard.h"
#include "support/real_server.h"

namespace {

using realmonitor::Truth;
using realtest::BeamWatch;
using realtest::RobotWatch;
using testsupport::RealMatch;

// Joins `unums` of team Alpha (the left side), waits for every beam, kicks
// off for the right side and reads `seconds` of game time.
void StandScenario(RealMatch& match, BeamWatch& watch, const std::vector<int>& unums, double seconds) {
  testsupport::RealServerOptions options;
  options.sync = true;
  ASSERT_TRUE(match.Start(options)) << match.Error();
  match.Observe([&watch](const Truth& t) { watch.Frame(t); });
  for (const int unum : unums) ASSERT_TRUE(match.AddPlayer("Alpha", unum, "left")) << match.Error();
  const int count = static_cast<int>(unums.size());
  ASSERT_TRUE(match.ReadUntil([&](const Truth&) { return watch.Beamed() == count; }, 60))
      << "not every robot beamed:\n" << watch.Report();
  ASSERT_EQ(match.Truth().playMode, "BeforeKickOff");
  ASSERT_TRUE(match.Trainer("(kickOff Right)"));
  double start = -1;
  const bool timed = match.ReadUntil(
      [&](const Truth& t) {
        if (t.playMode == "BeforeKickOff") return false;
        if (start < 0) start = t.time;
        return t.time >= start + seconds;
      },
      180);
  ASSERT_TRUE(timed) << "the game clock did not run " << seconds << " s (" << match.Error() << ")";
}

void ExpectStanding(const BeamWatch& watch, const std::vector<int>& unums) {
  for (const int unum : unums) {
    const RobotWatch* w = watch.Find("left", unum);
    ASSERT_NE(w, nullptr) << unum;
    EXPECT_TRUE(w->beamed) << unum;
    EXPECT_GT(w->framesSinceBeam, 0) << unum;
    EXPECT_EQ(w->framesDown, 0) << "robot " << unum << " was down after its beam";
    EXPECT_TRUE(w->uprightNow) << "robot " << unum << " is not upright at the end";
  }
}

TEST(RealStand, OnePlayerConnectsBeamsAndStands) {
  REQUIRE_REAL_SERVER();
  RealMatch match;
  BeamWatch watch;
  const std::vector<int> unums = {7};
  StandScenario(match, watch, unums, 5.0);
  if (HasFatalFailure()) return;
  ExpectStanding(watch, unums);
  // Beamed into its own half.
  EXPECT_LT(watch.Find("left", 7)->beamPos[0], 0);
  std::cout << watch.Report();
}

TEST(RealStand, TeamOfElevenConnectsInOrderAndEveryRobotStands) {
  REQUIRE_REAL_SERVER();
  RealMatch match;
  BeamWatch watch;
  const std::vector<int> unums = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  StandScenario(match, watch, unums, 5.0);
  if (HasFatalFailure()) return;
  ASSERT_EQ(match.Truth().robots.size(), unums.size());
  ExpectStanding(watch, unums);
  std::cout << watch.Report();
}

}  // namespace
