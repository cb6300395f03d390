// Whole teams against the practice server: how players join, and how they
// leave (interrupt, server gone).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <set>

#include "support/team_match.h"

using namespace testsupport;

namespace {

const std::vector<int> kEleven = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// What each connection sent, in order.
std::vector<std::string> SentBy(const std::vector<RecordLine>& record, const std::string& conn) {
  std::vector<std::string> out;
  for (const auto& r : EventsOf(record, "recv"))
    if (r.at("conn") == conn) out.push_back(r.at("msg"));
  return out;
}

}  // namespace

TEST(TeamLifecycle, TwoTeamsOfElevenAnnounceThemselves) {
  TeamMatch match;
  ASSERT_TRUE(match.Start({{"--timeline=BeforeKickOff:0.5"}, "Alpha", "Beta", kEleven, kEleven})) << match.Error();
  int status = -1;
  ASSERT_TRUE(match.WaitServer(30, status)) << match.Server().Log();
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(match.WaitPlayers(10));

  const auto record = match.Record();
  const auto inits = EventsOf(record, "init");
  ASSERT_EQ(inits.size(), 22u) << match.Server().Log();
  std::set<std::string> seen;
  for (const auto& init : inits) {
    const std::string team = init.at("side") == "left" ? "Alpha" : "Beta";
    EXPECT_EQ(init.at("team"), team) << init.at("side");
    EXPECT_TRUE(seen.insert(init.at("side") + init.at("unum")).second) << "twice: " << init.at("unum");
    // Scene first; init, with the number and the team, once the first
    // perceptor message has arrived.
    const auto sent = SentBy(record, init.at("conn"));
    ASSERT_GE(sent.size(), 3u);
    EXPECT_EQ(sent[0], "(scene rsg/agent/nao/nao.rsg)");
    EXPECT_EQ(sent[1], "(init (unum " + init.at("unum") + ")(teamname " + team + "))");
  }
  for (const char* side : {"left", "right"})
    for (int unum : kEleven) EXPECT_EQ(seen.count(side + std::to_string(unum)), 1u) << side << " " << unum;
  EXPECT_TRUE(EventsOf(record, "refused").empty());
  EXPECT_TRUE(EventsOf(record, "timeout").empty()) << match.Server().Log();
  EXPECT_TRUE(EventsOf(record, "unparsed").empty()) << match.Server().Log();
}

TEST(TeamLifecycle, InterruptEndsOnePlayerWithStatusZero) {
  TeamMatch match;
  ASSERT_TRUE(match.Start({{"--timeline=BeforeKickOff"}, "Alpha", "Beta", kEleven, {}})) << match.Error();
  ASSERT_TRUE(WaitForText(match.Server().LogPath(), "player left 11", 10)) << match.Server().Log();
  ASSERT_TRUE(WaitForText(match.LogPath("left", 7), "m_vSelfPos", 10));
  match.Player("left", 7)->Signal(SIGINT);
  int status = -1;
  ASSERT_TRUE(match.Player("left", 7)->Wait(5, status));
  EXPECT_EQ(status, 0) << match.Log("left", 7);
  // The others play on.
  for (int unum : kEleven) {
    if (unum != 7) {
      EXPECT_TRUE(match.Player("left", unum)->Running()) << unum;
    }
  }
}

// How long the players may take to end once the server is gone. A player
// built with the address sanitizer runs its leak check on the way out, which
// for 22 processes on a small machine takes longer than the second.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kExitBudget = 5.0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double kExitBudget = 5.0;
#else
constexpr double kExitBudget = 1.0;
#endif
#else
constexpr double kExitBudget = 1.0;
#endif

TEST(TeamLifecycle, KilledServerEndsEveryPlayerWithinASecond) {
  TeamMatch match;
  ASSERT_TRUE(match.Start({{"--timeline=BeforeKickOff"}, "Alpha", "Beta", kEleven, kEleven})) << match.Error();
  ASSERT_TRUE(WaitForText(match.Server().LogPath(), "player right 11", 10)) << match.Server().Log();
  for (const auto& p : match.Players()) ASSERT_TRUE(p.process->Running()) << p.side << " " << p.unum;
  match.Server().Process().Signal(SIGKILL);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(match.WaitPlayers(kExitBudget));
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), kExitBudget);
  for (const auto& p : match.Players()) {
    const int status = match.Status(p.side, p.unum);
    EXPECT_NE(status, 0) << p.side << " " << p.unum;
    EXPECT_LT(status, 128) << "ended by a signal: " << p.side << " " << p.unum;
  }
}
