/*
 * Collects what the server's record and the players' logs tell about each player into a
 * MatchReport and renders it as a table of believed against true places. Both sources meet in
 * MatchReport::Player, which finds or adds the entry for a team and uniform. ReadRecord has to run
 * before entries are added for the logs, because a new entry takes its side from the team names
 * the record supplies. SortPlayers moves entries, so a reference obtained earlier may name another
 * player afterwards; RenderReport changes nothing.
 */
#include "summary/match_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "summary/json_line.h"

namespace launch {

namespace {

double Number(const JsonFields& f, const char* key) {
  auto it = f.find(key);
  // A missing field and one that is not a number both read as 0.
  if (it == f.end()) return 0;
  return std::strtod(it->second.c_str(), nullptr);
}

std::string Text(const JsonFields& f, const char* key) {
  auto it = f.find(key);
  return it == f.end() ? std::string() : it->second;
}

double NormalizeDeg(double a) {
  a = std::fmod(a, 360.0);
  // fmod leaves a value between -360 and 360, so one turn is enough to reach (-180, 180]: 270
  // becomes -90 and -180 becomes 180.
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

// The record gives poses in the server's global frame, where the right team
// plays toward -x; each team thinks in its own frame, own goal at -x.
Place OwnPlace(const JsonFields& f) {
  Place p{Number(f, "x"), Number(f, "y"), Number(f, "angle")};
  // A half turn about the centre: (3, -1) facing 90 becomes (-3, 1) facing -90.
  if (Text(f, "side") == "right") p = {-p.x, -p.y, NormalizeDeg(p.angle + 180)};
  return p;
}

std::string Fixed(double v, int decimals) {
  char buf[64];
  // A value that would round to zero is printed as plain 0, so -0.004 with two decimals gives 0.00
  // and not -0.00.
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v) < 0.5 * std::pow(10, -decimals) ? 0.0 : v);
  return buf;
}

std::string PlaceText(const Place& p, bool withAngle) {
  std::string s = "(" + Fixed(p.x, 2) + ", " + Fixed(p.y, 2);
  // An angle below half a degree would print as 0, so it is dropped.
  if (withAngle && std::fabs(p.angle) >= 0.5) s += ", facing " + Fixed(p.angle, 0);
  return s + ")";
}

bool SamePlace(const Place& a, const Place& b) {
  return std::fabs(a.x - b.x) < 1e-6 && std::fabs(a.y - b.y) < 1e-6 && std::fabs(a.angle - b.angle) < 1e-6;
}

std::string ExitText(const PlayerReport& p) {
  // The status stays empty until the player's status file has been written, which is taken to mean
  // it has not ended.
  if (p.exitStatus.empty()) return "still running";
  const int status = std::atoi(p.exitStatus.c_str());
  // Shells report death by signal n as 128 + n, so 139 reads as signal 11.
  std::string s = status > 128 ? "killed by signal " + std::to_string(status - 128) : "exit " + p.exitStatus;
  if (p.byeBye) s += ", said Bye Bye";
  return s;
}

std::string Pad(const std::string& s, std::size_t width) {
  // Text as wide as its column still gets one blank, so neighbours do not run together.
  return s.size() >= width ? s + " " : s + std::string(width - s.size(), ' ');
}

std::string Range(std::vector<int> unums) {
  if (unums.empty()) return "none";
  std::sort(unums.begin(), unums.end());
  std::string out;
  // i starts a run and j finds its end: 7, 1, 3, 2 sorts to 1, 2, 3, 7 and prints as 1-3,7.
  for (std::size_t i = 0; i < unums.size();) {
    std::size_t j = i;
    while (j + 1 < unums.size() && unums[j + 1] == unums[j] + 1) ++j;
    if (!out.empty()) out += ",";
    out += std::to_string(unums[i]);
    if (j > i) out += "-" + std::to_string(unums[j]);
    i = j + 1;
  }
  return out;
}

}  // namespace

PlayerReport& MatchReport::Player(const std::string& team, int unum) {
  for (auto& p : players)
    if (p.team == team && p.unum == unum) return p;
  players.emplace_back();
  players.back().team = team;
  players.back().unum = unum;
  // The empty test keeps a nameless player from matching a side whose team is not known yet.
  if (team == leftTeam && !team.empty()) players.back().side = "left";
  if (team == rightTeam && !team.empty()) players.back().side = "right";
  return players.back();
}

void ReadRecord(std::istream& record, MatchReport& report) {
  std::string line;
  JsonFields f;
  while (std::getline(record, line)) {
    if (!ParseJsonLine(line, f)) continue;
    const std::string event = Text(f, "event");
    // Events without a cycle read as 0, and max keeps them from lowering the count.
    report.cycles = std::max(report.cycles, static_cast<long>(Number(f, "cycle")));
    if (event == "init") {
      const std::string side = Text(f, "side");
      if (side == "left") report.leftTeam = Text(f, "team");
      if (side == "right") report.rightTeam = Text(f, "team");
      PlayerReport& p = report.Player(Text(f, "team"), static_cast<int>(Number(f, "unum")));
      p.side = side;
      p.joined = true;
      p.placed = OwnPlace(f);
    } else if (event == "beam" || event == "beam_refused") {
      PlayerReport& p = report.Player(Text(f, "team"), static_cast<int>(Number(f, "unum")));
      if (event == "beam") p.beams.push_back(OwnPlace(f));
      else ++p.beamsRefused;
    } else if (event == "playmode") {
      report.playModes.emplace_back(Number(f, "time"), Text(f, "mode"));
    } else if (event == "stop") {
      report.stopWhy = Text(f, "why");
    } else if (event == "refused") {
      ++report.refused;
    } else if (event == "timeout") {
      ++report.timeouts;
    } else if (event == "say_refused") {
      ++report.saysRefused;
    } else if (event == "unparsed") {
      ++report.unparsed;
    }
  }
}

void ReadPlayerLog(std::istream& log, PlayerReport& player) {
  static const std::string kSelf = "m_vSelfPos by ";
  std::string line;
  while (std::getline(log, line)) {
    // Tested before the skips below, so the farewell counts on a line without a position too.
    if (line.find(" Bye Bye!") != std::string::npos) player.byeBye = true;
    const std::size_t at = line.find(kSelf);
    if (at == std::string::npos) continue;
    const std::size_t how = at + kSelf.size();
    const std::size_t open = line.find('(', how);
    if (open == std::string::npos) continue;
    double x, y, z;
    if (std::sscanf(line.c_str() + open, "(%lf %lf %lf)", &x, &y, &z) != 3) continue;
    // Later lines overwrite earlier ones, so the last position printed stays. z must parse for the
    // line to count but is not kept.
    player.hasBelief = true;
    player.beliefHow = line.substr(how, open - how);
    player.belief = {x, y, 0};
  }
}

void SortPlayers(MatchReport& report) {
  // Players whose side is unknown sort after both teams.
  auto rank = [](const PlayerReport& p) { return p.side == "left" ? 0 : p.side == "right" ? 1 : 2; };
  std::stable_sort(report.players.begin(), report.players.end(),
                   [&](const PlayerReport& a, const PlayerReport& b) {
                     if (rank(a) != rank(b)) return rank(a) < rank(b);
                     if (a.team != b.team) return a.team < b.team;
                     return a.unum < b.unum;
                   });
}

std::string RenderReport(const MatchReport& report) {
  std::ostringstream out;
  // Without a record the match header is left out, and an empty beam list prints as - instead of
  // no beam.
  const bool recorded = !report.leftTeam.empty() || !report.rightTeam.empty() || report.cycles > 0;
  if (recorded) {
    out << "Match: " << (report.leftTeam.empty() ? "nobody" : report.leftTeam) << " (left) against "
        << (report.rightTeam.empty() ? "nobody" : report.rightTeam) << " (right), " << report.cycles << " cycles";
    if (!report.stopWhy.empty()) out << ", server stopped: " << report.stopWhy;
    out << "\n";
    if (!report.playModes.empty()) {
      out << "Play modes:";
      for (const auto& [t, mode] : report.playModes) out << " " << mode << " at " << Fixed(t, 1) << " s;";
      out << "\n";
    }
    for (const char* side : {"left", "right"}) {
      const std::string& team = std::string(side) == "left" ? report.leftTeam : report.rightTeam;
      std::vector<int> unums;
      for (const auto& p : report.players)
        if (p.joined && p.side == side) unums.push_back(p.unum);
      out << "Connected, " << side << " (" << (team.empty() ? "-" : team) << "): " << unums.size()
          << " players, uniforms " << Range(unums) << "\n";
    }
    out << "Server's complaints: " << report.refused << " connections refused, " << report.timeouts
        << " answers late, " << report.saysRefused << " say items refused, " << report.unparsed
        << " commands unreadable\n";
  }
  out << "\n"
      << Pad("side", 6) << Pad("unum", 5) << Pad("team", 10) << Pad("believed (how)", 24) << Pad("truth", 18)
      << Pad("off by", 9) << Pad("ended", 28) << "beamed to (own frame)\n";
  for (const auto& p : report.players) {
    out << Pad(p.side.empty() ? "-" : p.side, 6) << Pad(std::to_string(p.unum), 5) << Pad(p.team, 10);
    if (p.hasBelief) out << Pad(PlaceText(p.belief, false) + " " + p.beliefHow, 24);
    else out << Pad("nothing printed", 24);
    const bool knowTruth = p.joined || !p.beams.empty();
    out << Pad(knowTruth ? PlaceText(p.Truth(), false) : "-", 18);
    if (knowTruth && p.hasBelief) {
      // A belief of (1, 2) against a truth of (4, 6) is off by 5.00 m.
      const double off = std::hypot(p.belief.x - p.Truth().x, p.belief.y - p.Truth().y);
      out << Pad(Fixed(off, 2) + " m", 9);
    } else {
      out << Pad("-", 9);
    }
    out << Pad(ExitText(p), 28);
    std::vector<Place> distinct;
    // Just neighbours are compared: beams to A, A, B, A print as A > B > A, so a return stays
    // visible.
    for (const auto& b : p.beams)
      if (distinct.empty() || !SamePlace(distinct.back(), b)) distinct.push_back(b);
    if (distinct.empty()) out << (recorded ? "no beam" : "-");
    for (std::size_t i = 0; i < distinct.size(); ++i) out << (i ? " > " : "") << PlaceText(distinct[i], true);
    if (p.beamsRefused) out << " (" << p.beamsRefused << " refused)";
    out << "\n";
  }
  return out.str();
}

}  // namespace launch
