// The built player as a real process against a minimal loopback peer.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/loopback.h"
#include "support/test_paths.h"

namespace {

using testsupport::ChildProcess;
using testsupport::LoopbackPeer;

std::string PlayerPath() {
  return testsupport::BinaryDir() + "/player";
}

std::string Fixture(const std::string& name) {
  const std::string text = testsupport::ReadFixture(name);
  EXPECT_FALSE(text.empty()) << "fixture missing: " << name;
  return text;
}

TEST(PlayerProcess, NoServerListeningExitsWithTheConnectLines) {
  int port;
  {
    LoopbackPeer gone;
    port = gone.Port();
  }
  ChildProcess player(PlayerPath(), {"--port=" + std::to_string(port)});
  ASSERT_TRUE(player.Started());
  EXPECT_EQ(player.Wait(10000), 1);
  EXPECT_EQ(player.Output(),
            "connecting to TCP 127.0.0.1:" + std::to_string(port) +
                "\nconnection failed\nconnecting refused \nFree strategy_container\n");
}

TEST(PlayerProcess, HelpExitsZero) {
  ChildProcess player(PlayerPath(), {"--help"});
  EXPECT_EQ(player.Wait(10000), 0);
  EXPECT_EQ(player.Output().rfind("\noptions:\n --help      prints this message.\n", 0), 0u);
}

// Accepts the player and checks the opening exchange: the scene message
// first, the init message only after the first perceptor message.
void OpenExchange(LoopbackPeer& peer, const std::string& expectedInit) {
  ASSERT_TRUE(peer.Accept(10000));
  std::string frame;
  ASSERT_TRUE(peer.ReadFrame(frame));
  EXPECT_EQ(frame, "(scene rsg/agent/nao/nao.rsg)");
  EXPECT_FALSE(peer.ReadFrame(frame, 300)) << "sent before any perceptor message: " << frame;
  ASSERT_TRUE(peer.SendFrame(Fixture("before-init.txt")));
  ASSERT_TRUE(peer.ReadFrame(frame));
  EXPECT_EQ(frame, expectedInit);
}

TEST(PlayerProcess, AnnouncesItselfAndAnswersEveryFrame) {
  LoopbackPeer peer;
  ChildProcess player(PlayerPath(),
                      {"--port=" + std::to_string(peer.Port()), "--unum=7", "--teamname=Blue"});
  ASSERT_TRUE(player.Started());
  OpenExchange(peer, "(init (unum 7)(teamname Blue))");
  std::string frame;
  ASSERT_TRUE(peer.ReadFrame(frame));  // the first cycle's command
  const std::string messages[] = {Fixture("identity-unum7-left.txt"), Fixture("kickoff-left.txt"),
                                  Fixture("playon.txt")};
  for (const std::string& m : messages) {
    ASSERT_TRUE(peer.SendFrame(m));
    EXPECT_TRUE(peer.ReadFrame(frame)) << "no answer to a perceptor message";
    EXPECT_EQ(frame.find("(syn)"), std::string::npos) << "synchronised without being asked";
  }
  // The server goes away: the player says so and stops instead of spinning.
  peer.CloseClient();
  EXPECT_EQ(player.Wait(10000), 1);
  const std::string out = player.Output();
  EXPECT_NE(out.find("server closed the connection\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("没有获取信息"), std::string::npos) << out;
}

// AGENT_SYNC=1: every command, the first one included, ends with (syn), and
// each cycle's console lines are written out before its command is sent, so
// a log file follows the running match.
TEST(PlayerProcess, SyncModeEndsEveryCommandWithSynAndWritesTheConsoleEachCycle) {
  ASSERT_EQ(setenv("AGENT_SYNC", "1", 1), 0);
  LoopbackPeer peer;
  ChildProcess player(PlayerPath(), {"--port=" + std::to_string(peer.Port()), "--unum=7"});
  ASSERT_TRUE(player.Started());
  OpenExchange(peer, "(init (unum 7)(teamname TAVORI))");
  std::string frame;
  ASSERT_TRUE(peer.ReadFrame(frame));
  const std::string syn = "(syn)";
  auto endsWithSyn = [&](const std::string& f) {
    return f.size() >= syn.size() && f.compare(f.size() - syn.size(), syn.size(), syn) == 0;
  };
  EXPECT_TRUE(endsWithSyn(frame)) << frame;
  for (const char* name : {"identity-unum7-left.txt", "playon.txt"}) {
    ASSERT_TRUE(peer.SendFrame(Fixture(name)));
    ASSERT_TRUE(peer.ReadFrame(frame));
    EXPECT_TRUE(endsWithSyn(frame)) << frame;
    EXPECT_EQ(frame.find(syn), frame.size() - syn.size()) << "one (syn) per command: " << frame;
  }
  // Still running, and the cycle that saw the landmarks is already in the log.
  EXPECT_NE(player.Output().find("m_vSelfPos by"), std::string::npos) << player.Output();
  peer.CloseClient();
  EXPECT_EQ(player.Wait(10000), 1);
}

TEST(PlayerProcess, InterruptEndsAfterTheCurrentCycleWithStatusZero) {
  LoopbackPeer peer;
  ChildProcess player(PlayerPath(), {"--port=" + std::to_string(peer.Port())});
  OpenExchange(peer, "(init (unum 0)(teamname TAVORI))");
  std::string frame;
  ASSERT_TRUE(peer.ReadFrame(frame));
  // Give it time to sit in its wait for the next message.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  player.Signal(SIGINT);
  // The player is waiting for input; the next message completes its cycle.
  ASSERT_TRUE(peer.SendFrame(Fixture("playon.txt")));
  EXPECT_TRUE(peer.ReadFrame(frame));
  EXPECT_EQ(player.Wait(10000), 0) << player.Output();
}

TEST(PlayerProcess, FirstMessageMissingEndsWithStatusOne) {
  LoopbackPeer peer;
  ChildProcess player(PlayerPath(), {"--port=" + std::to_string(peer.Port())});
  ASSERT_TRUE(peer.Accept(10000));
  std::string frame;
  ASSERT_TRUE(peer.ReadFrame(frame));
  peer.CloseClient();
  EXPECT_EQ(player.Wait(10000), 1);
  EXPECT_NE(player.Output().find("No MsgFromServer\n"), std::string::npos);
}

}  // namespace
