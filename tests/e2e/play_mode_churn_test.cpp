// Built players against the practice server while the play mode changes in
// every cycle: every cycle is answered, nothing is refused as unreadable,
// and no player crashes.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "support/team_match.h"

using namespace testsupport;

namespace {

const char* const kModes[] = {
    "BeforeKickOff",    "KickOff_Left",      "PlayOn",          "KickIn_Left",
    "KickIn_Right",     "corner_kick_left",  "corner_kick_right", "goal_kick_left",
    "goal_kick_right",  "offside_left",      "offside_right",   "free_kick_left",
    "free_kick_right",  "Goal_Left",         "Goal_Right",      "KickOff_Right",
};

}  // namespace

TEST(PlayModeChurn, EveryCycleAnsweredWhileThePlayModeChangesEveryCycle) {
  // Each mode for one cycle, the whole list eight times, then the end.
  std::string timeline;
  const int rounds = 8;
  for (int r = 0; r < rounds; ++r)
    for (const char* mode : kModes) timeline += std::string(mode) + ":0.02,";
  timeline += "GameOver:0.5";
  TeamMatch match;
  ASSERT_TRUE(match.Start({{"--timeline=" + timeline, "--ball=-8,1"}, "Alpha", "Beta", {1, 2, 3, 7}, {1, 4, 9}}))
      << match.Error();
  int status = -1;
  ASSERT_TRUE(match.WaitServer(60, status)) << match.Server().Log();
  EXPECT_EQ(status, 0) << match.Server().Log();
  ASSERT_TRUE(match.WaitPlayers(5));

  const auto record = match.Record();
  for (const char* bad : {"timeout", "unparsed", "refused", "say_refused"})
    EXPECT_TRUE(EventsOf(record, bad).empty()) << bad << "\n" << match.Server().Log();
  // The churn runs from the first change of play mode to GameOver; every
  // player answers in every one of those cycles.
  const auto changes = EventsOf(record, "playmode");
  ASSERT_EQ(changes.size(), rounds * 16u) << match.Server().Log();
  const int first = std::stoi(changes.front().at("cycle"));
  const int last = std::stoi(changes.back().at("cycle"));
  std::map<std::string, std::set<int>> answered;
  for (const auto& r : EventsOf(record, "recv")) {
    const int cycle = std::stoi(r.at("cycle"));
    if (cycle >= first && cycle < last && r.at("msg").compare(0, 6, "(beam ") != 0)
      answered[r.at("side") + r.at("unum")].insert(cycle);
  }
  for (const auto& p : match.Players()) {
    const std::string who = p.side + std::to_string(p.unum);
    SCOPED_TRACE(who);
    EXPECT_EQ(answered[who].size(), static_cast<std::size_t>(last - first));
    const int code = match.Status(p.side, p.unum);
    EXPECT_GE(code, 0);
    EXPECT_LT(code, 128) << "ended by a signal\n" << match.Log(p.side, p.unum);
    const std::string log = match.Log(p.side, p.unum);
    EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
  }
}
