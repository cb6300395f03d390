// The team launcher scripts against the practice server: start.sh starts
// players 1 to 11 with their logs in the team's folder, kill.sh stops exactly
// those processes, by the ids start.sh recorded.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "support/loopback.h"
#include "support/practice_server.h"
#include "support/record_reader.h"
#include "support/source_dir.h"

using namespace testsupport;

namespace {

std::string Script(const std::string& name) { return SourceDir() + "/tools/launch/" + name; }

// Runs a launcher script to its end; its status, or -1 when it hangs.
int RunScript(const std::string& name, const std::vector<std::string>& args, const std::string& log) {
  LoggedProcess p;
  if (!p.Start(Script(name), args, log)) return -1;
  int status = -1;
  if (!p.Wait(20, status)) return -1;
  return status;
}

bool Alive(pid_t pid) { return ::kill(pid, 0) == 0; }

}  // namespace

TEST(Launcher, StartsElevenPlayersAndKillsExactlyThose) {
  const std::string dir = MakeTempDir("launcher");
  const std::string team = dir + "/Alpha";
  ASSERT_FALSE(SourceDir().empty());
  PracticeServerProcess server;
  ASSERT_TRUE(server.Start(dir, {"--timeline=BeforeKickOff", "--players=11", "--record=" + dir + "/record.jsonl"}))
      << server.Log();
  ::setenv("LOG_DIR", team.c_str(), 1);
  ::setenv("PLAYER", PlayerPath().c_str(), 1);

  // A player of the same program that the launcher did not start: it waits
  // for its first message from a peer that never speaks.
  LoopbackPeer quiet;
  LoggedProcess decoy;
  ASSERT_TRUE(StartPlayer(decoy, quiet.Port(), {"--teamname=Alpha", "--unum=5"}, dir + "/decoy.log"));
  ASSERT_TRUE(quiet.Accept(10000));

  const std::string port = std::to_string(server.Port());
  ASSERT_EQ(RunScript("start.sh", {"127.0.0.1", port, "Alpha"}, dir + "/start.log"), 0)
      << ReadWholeFile(dir + "/start.log");

  // Every player announced itself: scene first, then init with its number.
  std::vector<RecordLine> record;
  for (int i = 0; i < 200 && EventsOf(record, "init").size() < 11; ++i) {
    ::usleep(50000);
    record = ReadRecord(dir + "/record.jsonl");
  }
  const auto inits = EventsOf(record, "init");
  ASSERT_EQ(inits.size(), 11u) << server.Log();
  std::set<std::string> unums;
  for (const auto& init : inits) {
    EXPECT_EQ(init.at("team"), "Alpha");
    EXPECT_EQ(init.at("side"), "left");
    unums.insert(init.at("unum"));
    std::vector<std::string> sent;
    for (const auto& r : EventsOf(record, "recv"))
      if (r.at("conn") == init.at("conn")) sent.push_back(r.at("msg"));
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0], "(scene rsg/agent/nao/nao.rsg)");
    EXPECT_EQ(sent[1], "(init (unum " + init.at("unum") + ")(teamname Alpha))");
  }
  EXPECT_EQ(unums.size(), 11u);

  // Each player has its recorded id.
  std::vector<pid_t> pids;
  for (int unum = 1; unum <= 11; ++unum) {
    const std::string base = team + "/player" + std::to_string(unum);
    std::ifstream in(base + ".pid");
    long pid = 0, start = 0;
    ASSERT_TRUE(in >> pid >> start) << unum;
    EXPECT_TRUE(Alive(static_cast<pid_t>(pid))) << unum;
    pids.push_back(static_cast<pid_t>(pid));
  }

  // A second start while the team plays is refused and starts nobody.
  EXPECT_EQ(RunScript("start.sh", {"127.0.0.1", port, "Alpha"}, dir + "/again.log"), 1);
  EXPECT_NE(ReadWholeFile(dir + "/again.log").find("still run"), std::string::npos);

  // An id on record whose process is not the one recorded (its start time
  // differs, as after the id was reused) is left alone.
  { std::ofstream(team + "/player12.pid") << decoy.Pid() << " 1\n"; }

  ASSERT_EQ(RunScript("kill.sh", {"Alpha"}, dir + "/kill.log"), 0) << ReadWholeFile(dir + "/kill.log");
  for (int unum = 1; unum <= 11; ++unum) {
    const std::string base = team + "/player" + std::to_string(unum);
    EXPECT_FALSE(Alive(pids[unum - 1])) << unum;
    // An interrupted player finishes its cycle and exits with status 0.
    EXPECT_EQ(ReadWholeFile(base + ".status"), "0\n") << unum;
    EXPECT_FALSE(std::filesystem::exists(base + ".pid")) << unum;
    // Its console went to its log (written out as it ended).
    EXPECT_NE(ReadWholeFile(base + ".log").find("connecting to TCP 127.0.0.1:" + port), std::string::npos) << unum;
  }
  EXPECT_TRUE(decoy.Running());
  EXPECT_FALSE(std::filesystem::exists(team + "/player12.pid"));

  // With the team gone the server ends its match.
  int status = -1;
  EXPECT_TRUE(server.Process().Wait(10, status));
  EXPECT_EQ(RunScript("kill.sh", {"Alpha"}, dir + "/kill2.log"), 0);
  EXPECT_NE(ReadWholeFile(dir + "/kill2.log").find("no players on record"), std::string::npos);
  decoy.Stop();
  if (!HasFailure()) std::filesystem::remove_all(dir);
}

TEST(Launcher, StartWithoutAPlayerProgramFails) {
  const std::string dir = MakeTempDir("launcher");
  ::setenv("LOG_DIR", (dir + "/team").c_str(), 1);
  ::setenv("PLAYER", (dir + "/missing").c_str(), 1);
  EXPECT_EQ(RunScript("start.sh", {}, dir + "/start.log"), 1);
  EXPECT_NE(ReadWholeFile(dir + "/start.log").find("no player at"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(Launcher, SpacedStartAnnouncesThePlayersInUniformOrder) {
  // START_SPACING starts the players one after the other, as the real
  // simulation server needs them; all at once they would announce themselves
  // in any order.
  const std::string dir = MakeTempDir("launcher");
  PracticeServerProcess server;
  ASSERT_TRUE(server.Start(dir, {"--timeline=BeforeKickOff", "--players=11", "--record=" + dir + "/record.jsonl"}))
      << server.Log();
  ::setenv("LOG_DIR", (dir + "/Alpha").c_str(), 1);
  ::setenv("PLAYER", PlayerPath().c_str(), 1);
  ::setenv("START_SPACING", "0.3", 1);
  const auto before = std::chrono::steady_clock::now();
  ASSERT_EQ(RunScript("start.sh", {"127.0.0.1", std::to_string(server.Port()), "Alpha"}, dir + "/start.log"), 0)
      << ReadWholeFile(dir + "/start.log");
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
  ::unsetenv("START_SPACING");
  EXPECT_GE(took, 10 * 0.3);

  std::vector<RecordLine> record;
  for (int i = 0; i < 200 && EventsOf(record, "init").size() < 11; ++i) {
    ::usleep(50000);
    record = ReadRecord(dir + "/record.jsonl");
  }
  const auto inits = EventsOf(record, "init");
  ASSERT_EQ(inits.size(), 11u) << server.Log();
  for (int unum = 1; unum <= 11; ++unum) EXPECT_EQ(inits[unum - 1].at("unum"), std::to_string(unum));

  EXPECT_EQ(RunScript("kill.sh", {"Alpha"}, dir + "/kill.log"), 0) << ReadWholeFile(dir + "/kill.log");
  if (!HasFailure()) std::filesystem::remove_all(dir);
}
