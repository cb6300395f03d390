// The built practice server as a process, driven by a test-side client.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "support/frame_client.h"
#include "support/practice_server.h"
#include "support/record_reader.h"

using namespace testsupport;

// Drives the built server from outside, first through a short match with two scripted clients,
// then with command lines it must reject. The match runs in lockstep: the clients join, both
// answer every cycle, and a signal ends the run. Only then are the JSON record and the final
// drawing compared with what was sent. The rejected command lines need no client, just an exit
// status and the usage text.
TEST(PracticeServerProcess, RecordsPlaysAndDrawsUntilTerminated) {
  const std::string dir = MakeTempDir("practice-server");
  ASSERT_FALSE(dir.empty());
  {
    // What a player would have printed about itself (right team, own frame).
    std::ofstream belief(dir + "/player.log");
    // Uniform 4 is placed at (-5, -3) below, so this belief is 0.1 off on both axes. Leaving the
    // block closes the stream, which puts the text on disk before the server starts.
    belief << "m_vSelfPos by see(-4.9 -3.1 0)\nvBallPos by see:(0.2 0 0.042)\n";
  }
  PracticeServerProcess server;
  // PlayOn has no duration, so the timeline never ends the run; the signal further down does.
  ASSERT_TRUE(server.Start(dir, {"--record=" + dir + "/record.jsonl", "--svg=" + dir + "/field.svg",
                                 "--place=right:4:-5,-3,0", "--belief=right:4:" + dir + "/player.log",
                                 "--timeline=BeforeKickOff:0.1,PlayOn", "--players=2", "--svg-every=5"}))
      << server.Log();
  FrameClient alpha, beta;
  std::string m;
  ASSERT_TRUE(alpha.Connect(server.Port()));
  ASSERT_TRUE(alpha.Send("(scene rsg/agent/nao/nao.rsg)"));
  ASSERT_TRUE(alpha.Receive(m));
  // Alpha sends its init before beta even connects, which gives it the left side. It asks for
  // uniform 0 and the record must show 1, a number picked by the server.
  ASSERT_TRUE(alpha.Send("(init (unum 0)(teamname Alpha))"));
  ASSERT_TRUE(alpha.Send("(beam -2 1 0)"));
  ASSERT_TRUE(alpha.Send("(he1 1)(say hi)"));
  ASSERT_TRUE(beta.Connect(server.Port()));
  ASSERT_TRUE(beta.Send("(scene rsg/agent/nao/nao.rsg)(init (unum 4)(teamname Beta))"));
  bool heard = false;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(alpha.Receive(m));
    heard = heard || m.find("(hear 0.00 self hi)") != std::string::npos;
    ASSERT_TRUE(alpha.Send(""));
    // Beta receives last in each round, so after the loop m holds beta's final message, the one
    // searched for PlayOn.
    ASSERT_TRUE(beta.Receive(m));
    ASSERT_TRUE(beta.Send("(he2 -0.5)"));
  }
  EXPECT_TRUE(heard);
  EXPECT_NE(m.find("(pm PlayOn)"), std::string::npos);
  // Redrawn while the game runs.
  EXPECT_NE(ReadWholeFile(dir + "/field.svg").find("data-unum=\"4\""), std::string::npos);
  server.Process().Signal(SIGTERM);
  int status = -1;
  ASSERT_TRUE(server.Process().Wait(10, status));
  EXPECT_EQ(status, 0);

  const auto record = ReadRecord(dir + "/record.jsonl");
  const auto inits = EventsOf(record, "init");
  ASSERT_EQ(inits.size(), 2u);
  EXPECT_EQ(inits[0].at("side"), "left");
  EXPECT_EQ(inits[0].at("unum"), "1");
  EXPECT_EQ(inits[1].at("side"), "right");
  EXPECT_EQ(inits[1].at("x"), "5");  // own (-5, -3) is global (5, 3)
  EXPECT_EQ(EventsOf(record, "beam").size(), 1u);
  EXPECT_EQ(EventsOf(record, "say").at(0).at("text"), "hi");
  EXPECT_EQ(EventsOf(record, "playmode").at(0).at("mode"), "PlayOn");
  EXPECT_EQ(EventsOf(record, "stop").at(0).at("why"), "interrupted");
  // Twenty rounds with one message from both clients make 40, so alpha's empty ones must be
  // recorded too; the five joining messages come on top.
  EXPECT_GE(EventsOf(record, "recv").size(), 40u);
  EXPECT_TRUE(EventsOf(record, "timeout").empty());

  const std::string svg = ReadWholeFile(dir + "/field.svg");
  EXPECT_NE(svg.find("data-side=\"left\" data-unum=\"1\""), std::string::npos);
  EXPECT_NE(svg.find("data-side=\"right\" data-unum=\"4\""), std::string::npos);
  EXPECT_NE(svg.find("class=\"belief\" data-what=\"self\" data-side=\"right\" data-unum=\"4\""), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  // A failed run keeps its directory, so the record and drawing can be inspected.
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

TEST(PracticeServerProcess, BadOptionsEndWithUsage) {
  const std::string dir = MakeTempDir("practice-server");
  for (const char* arg : {"--timeline=Kickoff", "--port=-1", "--nonsense"}) {
    LoggedProcess p;
    ASSERT_TRUE(p.Start(PracticeServerPath(), {arg}, dir + "/out.log"));
    int status = -1;
    ASSERT_TRUE(p.Wait(10, status)) << arg;
    EXPECT_EQ(status, 2) << arg;
    EXPECT_NE(ReadWholeFile(dir + "/out.log").find("usage: practice_server"), std::string::npos) << arg;
  }
  if (!HasFailure()) std::filesystem::remove_all(dir);
}
