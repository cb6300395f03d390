// The built player leaves the match when the server announces GameOver.

#include <gtest/gtest.h>

#include <string>

#include "support/child_process.h"
#include "support/loopback.h"
#include "support/test_paths.h"

namespace {

using testsupport::ChildProcess;
using testsupport::LoopbackPeer;

// A captured message with another uniform number, or another play mode.
std::string Edited(const std::string& fixture, const std::string& from, const std::string& to) {
  std::string text = testsupport::ReadFixture(fixture);
  const size_t at = text.find(from);
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value; the check on the next line then keeps replace() from throwing on npos.
  EXPECT_NE(at, std::string::npos) << from << " not in " << fixture;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class PlayerGameOver : public testing::TestWithParam<int> {};

TEST_P(PlayerGameOver, SaysByeByeAndEndsWithStatusZero) {
  const std::string unum = std::to_string(GetParam());
  LoopbackPeer peer;
  ChildProcess player(testsupport::BinaryDir() + "/player",
                      {"--port=" + std::to_string(peer.Port()), "--unum=" + unum});
  ASSERT_TRUE(player.Started());
  ASSERT_TRUE(peer.Accept(10000));
  std::string frame;
  ASSERT_TRUE(peer.ReadFrame(frame));  // scene
  ASSERT_TRUE(peer.SendFrame(testsupport::ReadFixture("before-init.txt")));
  ASSERT_TRUE(peer.ReadFrame(frame));  // init
  // Reading this one too keeps the exchange in step, so that the read after the identity message
  // gets its answer and not a leftover.
  ASSERT_TRUE(peer.ReadFrame(frame));  // the first command
  // For parameter 2, "(unum 7)" becomes "(unum 2)", in agreement with the --unum option.
  ASSERT_TRUE(peer.SendFrame(Edited("identity-unum7-left.txt", "(unum 7)", "(unum " + unum + ")")));
  ASSERT_TRUE(peer.ReadFrame(frame));
  ASSERT_TRUE(peer.SendFrame(Edited("playon.txt", "(pm PlayOn)", "(pm GameOver)")));

  // The peer still holds its connection open here, so the exit is the player's own doing and not a
  // reaction to a lost server, which gives status 1.
  EXPECT_EQ(player.Wait(10000), 0);
  const std::string out = player.Output();
  const std::string bye = " Bye Bye!\n";
  // Fatal, since with shorter output the unsigned subtraction below would wrap and substr() would
  // throw.
  ASSERT_GE(out.size(), bye.size()) << out;
  EXPECT_EQ(out.substr(out.size() - bye.size()), bye) << out;
  EXPECT_FALSE(peer.ReadFrame(frame, 300)) << "answered after GameOver: " << frame;
}

INSTANTIATE_TEST_SUITE_P(GoalieAndDefender, PlayerGameOver, testing::Values(1, 2));

}  // namespace
