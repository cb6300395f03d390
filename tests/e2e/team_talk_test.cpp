// Spoken messages of built players against the practice server: what they
// say reaches the server intact and is never refused.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>

#include "support/practice_server.h"
#include "support/record_reader.h"

using namespace testsupport;

namespace {

struct Speaker {
  std::string team;
  int unum;
  std::string where;  // "side:unum:x,y,angle" for --place
};

// Plays the timeline with the given players; the server's record.
std::vector<RecordLine> PlayAndRecord(const std::vector<Speaker>& players, const std::string& timeline,
                                      std::string& dir, std::string& serverLog) {
  dir = MakeTempDir("team-talk");
  std::vector<std::string> args = {"--record=" + dir + "/record.jsonl", "--timeline=" + timeline,
                                   "--players=" + std::to_string(players.size()), "--wall-limit=60"};
  for (const Speaker& p : players) args.push_back("--place=" + p.where);
  PracticeServerProcess server;
  if (!server.Start(dir, args)) {
    ADD_FAILURE() << "server did not start: " << server.Log();
    return {};
  }
  std::vector<std::unique_ptr<LoggedProcess>> procs;
  for (const Speaker& p : players) {
    procs.push_back(std::make_unique<LoggedProcess>());
    EXPECT_TRUE(StartPlayer(*procs.back(), server.Port(),
                            {"--teamname=" + p.team, "--unum=" + std::to_string(p.unum)},
                            dir + "/" + p.team + std::to_string(p.unum) + ".log"));
    // The first team to send init plays on the left.
    if (&p == &players.front()) {
      EXPECT_TRUE(WaitForText(server.LogPath(), "joined at", 10)) << server.Log();
    }
  }
  int status = -1;
  EXPECT_TRUE(server.Process().Wait(30, status)) << server.Log();
  EXPECT_EQ(status, 0);
  for (auto& p : procs) {
    if (!p->Wait(3, status)) {
      p->Signal(SIGINT);
      if (!p->Wait(3, status)) p->Stop();
    }
  }
  serverLog = server.Log();
  return ReadRecord(dir + "/record.jsonl");
}

std::vector<RecordLine> SaysOf(const std::vector<RecordLine>& record, const std::string& team, int unum) {
  std::vector<RecordLine> out;
  for (const RecordLine& e : EventsOf(record, "say")) {
    if (e.at("team") == team && e.at("unum") == std::to_string(unum)) out.push_back(e);
  }
  return out;
}

}  // namespace

TEST(TeamTalk, UniformThreeReplaysEverySeventhCycleAndIsNeverRefused) {
  std::string dir, log;
  const auto record = PlayAndRecord(
      {{"Alpha", 3, "left:3:-4,1,0"}, {"Beta", 3, "right:3:-4,-1,0"}}, "PlayOn:2", dir, log);
  EXPECT_TRUE(EventsOf(record, "say_refused").empty()) << log;
  EXPECT_TRUE(EventsOf(record, "unparsed").empty()) << log;
  EXPECT_TRUE(EventsOf(record, "timeout").empty()) << log;
  for (const char* team : {"Alpha", "Beta"}) {
    const auto says = SaysOf(record, team, 3);
    ASSERT_GE(says.size(), 10u) << team << "\n" << log;
    for (std::size_t i = 0; i < says.size(); ++i) {
      const std::string text = says[i].at("text");
      // The initial text or the other side's replay, each damaged after
      // its header: "123" first, "0" last, 20 characters.
      EXPECT_EQ(text.size(), 20u) << text;
      EXPECT_EQ(text.substr(0, 3), "123") << text;
      EXPECT_EQ(text.back(), '0') << text;
      if (i > 0) {
        EXPECT_EQ(std::stol(says[i].at("cycle")) - std::stol(says[i - 1].at("cycle")), 7) << team;
      }
    }
  }
  if (!HasFailure()) std::filesystem::remove_all(dir);
}
