// match_summary: the report play.sh prints after a match.
//
//   match_summary [--record=FILE] --team=NAME:DIR [--team=NAME:DIR]
//
// DIR is a team's folder as start.sh leaves it: player<N>.log with the
// console of uniform N, player<N>.status with its exit status once it ended.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "summary/match_report.h"

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  std::string recordPath;
  std::vector<std::pair<std::string, std::string>> teams;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (StartsWith(arg, "--record=")) {
      recordPath = arg.substr(9);
    } else if (StartsWith(arg, "--team=") && arg.find(':') != std::string::npos) {
      const std::size_t colon = arg.find(':');
      teams.emplace_back(arg.substr(7, colon - 7), arg.substr(colon + 1));
    } else {
      std::cerr << "usage: match_summary [--record=FILE] --team=NAME:DIR...\n";
      return 2;
    }
  }
  launch::MatchReport report;
  if (!recordPath.empty()) {
    std::ifstream record(recordPath);
    if (!record) std::cerr << "match_summary: cannot read " << recordPath << "\n";
    launch::ReadRecord(record, report);
  }
  for (const auto& [team, dir] : teams) {
    for (int unum = 1; unum <= 11; ++unum) {
      const std::string base = dir + "/player" + std::to_string(unum);
      std::ifstream log(base + ".log");
      if (!log) continue;
      launch::PlayerReport& p = report.Player(team, unum);
      launch::ReadPlayerLog(log, p);
      p.exitStatus = FirstLine(base + ".status");
    }
  }
  launch::SortPlayers(report);
  std::cout << launch::RenderReport(report);
  return 0;
}
