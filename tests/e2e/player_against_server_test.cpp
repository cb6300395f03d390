// The built player against the practice server: it connects, announces
// itself, and finds where the server has placed it.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <filesystem>
#include <regex>

#include "support/practice_server.h"
#include "support/record_reader.h"

using namespace testsupport;

namespace {

struct PlayerSpec {
  std::string team;
  int unum;
  std::string side;  // where the server must put the team
  double x, y, angle;  // placement, in the team's own frame
  double tolerance = 0.05;
};

struct Match {
  std::string dir;
  std::vector<std::string> logs;  // one per player, in order
  std::string serverLog;
  std::vector<RecordLine> record;
};

// A player still running once the server has gone is stopped as its user
// would: SIGINT, then harder.
void EndPlayer(LoggedProcess& p) {
  int status;
  if (p.Wait(3, status)) return;
  p.Signal(SIGINT);
  if (!p.Wait(3, status)) {
    p.Stop();
  }
}

// Runs the players against a server with the given timeline; returns when
// all processes have ended.
Match Play(const std::vector<PlayerSpec>& players, const std::string& timeline) {
  Match m;
  m.dir = MakeTempDir("player-e2e");
  std::vector<std::string> args = {"--record=" + m.dir + "/record.jsonl", "--timeline=" + timeline,
                                   "--players=" + std::to_string(players.size()), "--svg=" + m.dir + "/field.svg",
                                   "--wall-limit=60"};
  for (const auto& p : players) {
    const std::string where = p.side + ":" + std::to_string(p.unum);
    args.push_back("--place=" + where + ":" + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                   std::to_string(p.angle));
    args.push_back("--belief=" + where + ":" + m.dir + "/" + where + ".log");
  }
  PracticeServerProcess server;
  if (!server.Start(m.dir, args)) {
    ADD_FAILURE() << "server did not start: " << server.Log();
    return m;
  }
  std::vector<std::unique_ptr<LoggedProcess>> procs;
  for (const auto& p : players) {
    m.logs.push_back(m.dir + "/" + p.side + ":" + std::to_string(p.unum) + ".log");
    procs.push_back(std::make_unique<LoggedProcess>());
    EXPECT_TRUE(StartPlayer(*procs.back(), server.Port(),
                            {"--teamname=" + p.team, "--unum=" + std::to_string(p.unum)}, m.logs.back()));
    // The first team to send init plays on the left.
    if (&p == &players.front()) {
      EXPECT_TRUE(WaitForText(server.LogPath(), "joined at", 10)) << server.Log();
    }
  }
  int status;
  EXPECT_TRUE(server.Process().Wait(30, status)) << server.Log();
  EXPECT_EQ(status, 0);
  for (auto& p : procs) EndPlayer(*p);
  m.serverLog = server.Log();
  m.record = ReadRecord(m.dir + "/record.jsonl");
  return m;
}

// The last position the player printed from what it saw.
bool LastSeenPosition(const std::string& log, double& x, double& y) {
  static const std::regex line(R"(m_vSelfPos by see ?\((-?[\d.e+-]+) (-?[\d.e+-]+) (-?[\d.e+-]+)\))");
  bool found = false;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    x = std::stod((*it)[1]);
    y = std::stod((*it)[2]);
    found = true;
  }
  return found;
}

}  // namespace

TEST(PlayerAgainstServer, ConnectsAndAnnouncesItself) {
  const Match m = Play({{"Alpha", 7, "left", -3, 2, 0}}, "PlayOn:0.4");
  const auto recv = EventsOf(m.record, "recv");
  ASSERT_GE(recv.size(), 3u) << m.serverLog;
  EXPECT_EQ(recv[0].at("msg"), "(scene rsg/agent/nao/nao.rsg)");
  EXPECT_EQ(recv[1].at("msg"), "(init (unum 7)(teamname Alpha))");
  const auto inits = EventsOf(m.record, "init");
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_EQ(inits[0].at("team"), "Alpha");
  EXPECT_EQ(inits[0].at("unum"), "7");
  EXPECT_EQ(inits[0].at("side"), "left");
  // It answered every cycle in time, and nothing it sent broke the rules.
  EXPECT_TRUE(EventsOf(m.record, "timeout").empty()) << m.serverLog;
  EXPECT_TRUE(EventsOf(m.record, "unparsed").empty()) << m.serverLog;
  EXPECT_TRUE(EventsOf(m.record, "refused").empty()) << m.serverLog;
  EXPECT_GE(recv.size(), 2u + 20u);
  EXPECT_NE(ReadWholeFile(m.logs[0]).find("connecting to TCP 127.0.0.1:"), std::string::npos);
  if (!HasFailure()) std::filesystem::remove_all(m.dir);
}

TEST(PlayerAgainstServer, PrintedPositionIsWhereTheServerPlacedIt) {
  // Each match has a left and a right team; poses are in each team's frame.
  // The last case sees both posts of the far goal from near a touch line,
  // where a wrong goal width would cost several centimetres.
  const std::vector<std::vector<PlayerSpec>> matches = {
      {{"Alpha", 7, "left", -3, 2, 0}, {"Beta", 7, "right", -3, 2, 0}},
      {{"Alpha", 2, "left", -8, -4, 45}, {"Beta", 9, "right", -5, -3, 30}},
      {{"Alpha", 3, "left", -4, 1, 180}, {"Beta", 3, "right", -10, 0, 0}},
      {{"Alpha", 10, "left", 3, 5, -20}, {"Beta", 11, "right", 6, -2, 150}},
      {{"Alpha", 5, "left", -1, -6, 90}, {"Beta", 4, "right", 3, 5, -20}},
  };
  for (const auto& players : matches) {
    const Match m = Play(players, "PlayOn:1");
    for (std::size_t i = 0; i < players.size(); ++i) {
      const PlayerSpec& p = players[i];
      const std::string log = ReadWholeFile(m.logs[i]);
      double x = NAN, y = NAN;
      ASSERT_TRUE(LastSeenPosition(log, x, y)) << p.team << " " << p.unum << "\n" << log.substr(0, 2000);
      EXPECT_NEAR(x, p.x, p.tolerance) << p.team << " " << p.unum << " at " << p.x << "," << p.y << "," << p.angle;
      EXPECT_NEAR(y, p.y, p.tolerance) << p.team << " " << p.unum << " at " << p.x << "," << p.y << "," << p.angle;
    }
    const auto inits = EventsOf(m.record, "init");
    ASSERT_EQ(inits.size(), 2u) << m.serverLog;
    EXPECT_EQ(inits[0].at("side"), "left");
    EXPECT_EQ(inits[1].at("side"), "right");
    if (!HasFailure()) std::filesystem::remove_all(m.dir);
  }
}
