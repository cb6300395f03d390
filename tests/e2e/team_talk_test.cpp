// Spoken messages of built players against the practice server: what they
// say reaches the server intact and is never refused, and the goalie's
// broadcast decodes to where it stands.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>

#include "support/practice_server.h"
#include "support/record_reader.h"
#include "worldmodel/worldmodel.h"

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

TEST(TeamTalk, GoalieBroadcastsEveryCycleAndOpponentsReplayIt) {
  std::string dir, log;
  const auto record = PlayAndRecord(
      {{"Alpha", 1, "left:1:-10,0.5,0"}, {"Beta", 3, "right:3:-4,-1,0"}}, "PlayOn:2", dir, log);
  EXPECT_TRUE(EventsOf(record, "say_refused").empty()) << log;
  EXPECT_TRUE(EventsOf(record, "unparsed").empty()) << log;

  // The goalie speaks in every cycle; a team-mate would decode its own
  // position from the broadcast once it has localised.
  const auto goalie = SaysOf(record, "Alpha", 1);
  ASSERT_GE(goalie.size(), 90u) << log;
  for (std::size_t i = 0; i < goalie.size(); ++i) {
    const std::string text = goalie[i].at("text");
    const std::string plain = WorldModel::Decoding(text);
    ASSERT_EQ(plain.substr(0, 6), "aiai1l") << text;
    if (i > 0) {
      EXPECT_EQ(std::stol(goalie[i].at("cycle")) - std::stol(goalie[i - 1].at("cycle")), 1);
    }
    if (i >= 5) {
      EXPECT_NEAR(WorldModel::GetF(plain, 6, 9), -10, 0.1) << plain;
      EXPECT_NEAR(WorldModel::GetF(plain, 10, 13), 0.5, 0.1) << plain;
    }
  }

  // The other side's uniform 3 replays it, the goalie's header kept (its
  // first replay may still be of the initial text, if it spoke before the
  // goalie's first broadcast reached it).
  const auto replays = SaysOf(record, "Beta", 3);
  ASSERT_GE(replays.size(), 10u) << log;
  for (std::size_t i = 0; i < replays.size(); ++i) {
    const std::string text = replays[i].at("text");
    if (i == 0 && text.size() == 20 && text.substr(0, 3) == "123") continue;
    EXPECT_EQ(text.substr(0, 3), "#1l") << text;
    EXPECT_EQ(text.size(), 20u) << text;
  }
  if (!HasFailure()) std::filesystem::remove_all(dir);
}
