// Whole teams against the practice server: the end of the game.
#include <gtest/gtest.h>

#include "support/team_match.h"

using namespace testsupport;

// Takes two full teams from 0.6 s of BeforeKickOff into GameOver and checks that players and
// server all end without a signal.
TEST(TeamGameOver, EveryPlayerSaysByeByeAndExitsWithStatusZero) {
  const std::vector<int> eleven = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  TeamMatch match;
  ASSERT_TRUE(match.Start({{"--timeline=BeforeKickOff:0.6,GameOver"}, "Alpha", "Beta", eleven, eleven}))
      << match.Error();
  // Exit statuses and the farewell at the end of each log are final only once the players have
  // exited.
  ASSERT_TRUE(match.WaitPlayers(30)) << match.Server().Log();
  for (const auto& p : match.Players()) {
    EXPECT_EQ(match.Status(p.side, p.unum), 0) << p.side << " " << p.unum;
    EXPECT_NE(match.Log(p.side, p.unum).find(" Bye Bye!\n"), std::string::npos) << p.side << " " << p.unum;
  }
  int status = -1;
  EXPECT_TRUE(match.WaitServer(10, status));
  EXPECT_EQ(EventsOf(match.Record(), "stop").at(0).at("why"), "game over");
}
