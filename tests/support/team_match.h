#pragma once
// Whole teams against the practice server, for end-to-end tests: the server
// with a scenario, eleven players (or fewer) on the left and optionally a
// second team on the right, each player's console in a log of its own, the
// server's record file read back afterwards. The first team is started
// alone until the server has taken its first init, so it plays on the left.
#include <memory>
#include <string>
#include <vector>

#include "support/practice_server.h"
#include "support/record_reader.h"

namespace testsupport {

struct TeamMatchSpec {
  // Scenario options (timeline, ball, placements, falls...); the match adds
  // the port, the record file, the player count, a wall-clock limit and a
  // generous reply time-out.
  std::vector<std::string> serverArgs;
  std::string leftTeam = "Alpha";
  std::string rightTeam = "Beta";
  std::vector<int> left = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  std::vector<int> right;  // empty: one team only
};

class TeamMatch {
 public:
  TeamMatch() = default;
  // Stops whatever still runs; the folder is removed unless Keep() was called.
  ~TeamMatch();
  TeamMatch(const TeamMatch&) = delete;
  TeamMatch& operator=(const TeamMatch&) = delete;

  // Starts the server and the players; false (with the reason in Error())
  // when one of them could not be started.
  bool Start(const TeamMatchSpec& setup);
  // Waits for the server to end by itself; false on time-out.
  bool WaitServer(double seconds, int& status);
  // Waits until every player has ended; false on time-out.
  bool WaitPlayers(double seconds);
  // Exit status of a player that has ended (128 + n after signal n), or -1.
  int Status(const std::string& side, int unum);

  PracticeServerProcess& Server() { return server_; }
  LoggedProcess* Player(const std::string& side, int unum);
  std::string LogPath(const std::string& side, int unum) const;
  std::string Log(const std::string& side, int unum) const;
  std::vector<RecordLine> Record() const;
  const std::string& Dir() const { return dir_; }
  const std::string& Error() const { return error_; }
  void Keep() { keep_ = true; }

  struct Entry {
    std::string side;
    int unum;
    std::unique_ptr<LoggedProcess> process;
  };
  std::vector<Entry>& Players() { return players_; }

 private:
  bool StartTeam(const std::string& side, const std::string& team, const std::vector<int>& unums);

  std::string dir_;
  std::string error_;
  PracticeServerProcess server_;
  std::vector<Entry> players_;
  bool keep_ = false;
};

// The record lines of one player (by side and uniform number).
std::vector<RecordLine> LinesOf(const std::vector<RecordLine>& record, const std::string& event,
                                const std::string& side, int unum);

// The last own position a player printed ("m_vSelfPos by <how>(x y z)");
// false when it printed none. `how` filters the kind when not empty.
bool LastPrintedSelf(const std::string& log, double& x, double& y, const std::string& how = "");

}  // namespace testsupport
