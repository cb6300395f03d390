#pragma once
// What play.sh tells after a match: who connected, where each player beamed,
// where it believed itself against where it stood, how it ended. Gathered
// from the practice server's record file, the players' console logs and the
// exit statuses the launcher kept.
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace launch {

// A place on the field in the team's own frame (own goal at negative x);
// angle in degrees.
struct Place {
  double x = 0, y = 0, angle = 0;
};

struct PlayerReport {
  std::string team;
  std::string side;  // "left", "right", or empty when no record tells
  int unum = 0;
  bool joined = false;  // the server accepted its init
  Place placed;         // where the server put it at init
  std::vector<Place> beams;  // accepted beams, in order
  int beamsRefused = 0;
  bool hasBelief = false;
  std::string beliefHow;  // "see", "hear" or "error"
  Place belief;           // the last own position it printed (angle unused)
  std::string exitStatus;  // as the launcher wrote it; empty while unknown
  bool byeBye = false;     // it printed " Bye Bye!"

  // Where it last stood: the last beam, or where it was placed.
  Place Truth() const { return beams.empty() ? placed : beams.back(); }
};

struct MatchReport {
  std::string leftTeam, rightTeam;
  std::vector<std::pair<double, std::string>> playModes;  // scenario time, mode
  std::string stopWhy;
  long cycles = 0;
  int refused = 0, timeouts = 0, saysRefused = 0, unparsed = 0;
  std::vector<PlayerReport> players;  // left before right, by uniform

  // The player of that team and uniform, added when missing.
  PlayerReport& Player(const std::string& team, int unum);
};

// Adds what the record file says; lines that do not parse are skipped.
void ReadRecord(std::istream& record, MatchReport& report);
// Adds what a player printed: its last own position and its goodbye.
void ReadPlayerLog(std::istream& log, PlayerReport& player);
// Orders the players: left, right, then teams without a side; by uniform.
void SortPlayers(MatchReport& report);
// The text play.sh prints.
std::string RenderReport(const MatchReport& report);

}  // namespace launch
