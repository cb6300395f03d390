/*
 * Runs a match as child processes. Start makes a temporary folder, launches the server with its
 * record file in it, then the players, each with its log in the same folder. The waiting, status
 * and log methods work on that folder and on the list of players, so they have something to report
 * only after Start. A start step that fails puts its reason in error_ and leaves whatever already
 * runs to the destructor.
 */
#include "support/team_match.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace testsupport {

TeamMatch::~TeamMatch() {
  for (auto& p : players_) p.process->Stop(1);
  server_.Process().Stop(1);
  // Goes last because the logs and the record file of the processes stopped above lie in this
  // folder.
  if (!keep_ && !dir_.empty()) std::filesystem::remove_all(dir_);
}

std::string TeamMatch::LogPath(const std::string& side, int unum) const {
  return dir_ + "/" + side + "-" + std::to_string(unum) + ".log";
}

std::string TeamMatch::Log(const std::string& side, int unum) const { return ReadWholeFile(LogPath(side, unum)); }

std::vector<RecordLine> TeamMatch::Record() const { return ReadRecord(dir_ + "/record.jsonl"); }

bool TeamMatch::StartTeam(const std::string& side, const std::string& team, const std::vector<int>& unums) {
  for (int unum : unums) {
    // Listed before the launch, so the destructor also stops a player whose start was reported as
    // failed.
    players_.push_back({side, unum, std::make_unique<LoggedProcess>()});
    if (!StartPlayer(*players_.back().process, server_.Port(),
                     {"--teamname=" + team, "--unum=" + std::to_string(unum)}, LogPath(side, unum))) {
      error_ = "player " + side + " " + std::to_string(unum) + " did not start";
      return false;
    }
  }
  return true;
}

bool TeamMatch::Start(const TeamMatchSpec& setup) {
  dir_ = MakeTempDir("team-match");
  if (dir_.empty()) {
    error_ = "no temporary folder";
    return false;
  }
  std::vector<std::string> args = setup.serverArgs;
  args.push_back("--record=" + dir_ + "/record.jsonl");
  args.push_back("--players=" + std::to_string(setup.left.size() + setup.right.size()));
  args.push_back("--wall-limit=60");
  // A loaded machine must not make the server step on without an answer.
  args.push_back("--reply-timeout=5000");
  if (!server_.Start(dir_, args)) {
    error_ = "the server did not start: " + server_.Log();
    return false;
  }
  if (!StartTeam("left", setup.leftTeam, setup.left)) return false;
  // The join order matters only against a second team, so a lone team skips the wait below.
  if (setup.right.empty()) return true;
  if (!WaitForText(server_.LogPath(), "joined at", 10)) {
    error_ = "no player of " + setup.leftTeam + " joined: " + server_.Log();
    return false;
  }
  return StartTeam("right", setup.rightTeam, setup.right);
}

bool TeamMatch::WaitServer(double seconds, int& status) { return server_.Process().Wait(seconds, status); }

bool TeamMatch::WaitPlayers(double seconds) {
  // One deadline covers all players: with 10 seconds and a first player that takes 4, the second
  // gets at most 6. Once it has passed, the remaining ones are polled with 0.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (auto& p : players_) {
    const double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
    int status;
    if (!p.process->Wait(left > 0 ? left : 0, status)) return false;
  }
  return true;
}

LoggedProcess* TeamMatch::Player(const std::string& side, int unum) {
  for (auto& p : players_)
    if (p.side == side && p.unum == unum) return p.process.get();
  return nullptr;
}

int TeamMatch::Status(const std::string& side, int unum) {
  LoggedProcess* p = Player(side, unum);
  int status = -1;
  // An unknown player and one still running both give -1.
  if (!p || !p->Wait(0, status)) return -1;
  return status;
}

std::vector<RecordLine> LinesOf(const std::vector<RecordLine>& record, const std::string& event,
                                const std::string& side, int unum) {
  std::vector<RecordLine> out;
  const std::string u = std::to_string(unum);
  for (const auto& line : EventsOf(record, event)) {
    auto s = line.find("side");
    auto n = line.find("unum");
    if (s != line.end() && n != line.end() && s->second == side && n->second == u) out.push_back(line);
  }
  return out;
}

bool LastPrintedSelf(const std::string& log, double& x, double& y, const std::string& how) {
  static const std::string kKey = "m_vSelfPos by ";
  bool found = false;
  for (std::size_t at = log.find(kKey); at != std::string::npos; at = log.find(kKey, at + 1)) {
    const std::size_t open = log.find('(', at);
    const std::size_t eol = log.find('\n', at);
    // Without a final newline eol is npos, the largest value, so an unfinished last line still
    // counts.
    if (open == std::string::npos || open > eol) continue;
    const std::string kind = log.substr(at + kKey.size(), open - at - kKey.size());
    if (!how.empty() && kind != how) continue;
    double px, py, pz;
    // An incomplete triple is skipped, and x and y keep the last full match.
    if (std::sscanf(log.c_str() + open, "(%lf %lf %lf)", &px, &py, &pz) != 3) continue;
    x = px;
    y = py;
    found = true;
  }
  return found;
}

}  // namespace testsupport
