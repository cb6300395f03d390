/*
 * Fills ServerOptions from the command line. ParseOptions splits each argument at its first equals
 * sign and picks a branch by name; the small readers above it turn values such as SIDE:UNUM:X,Y,A
 * into structures and report failure by returning false. Parsing stops at the first bad argument
 * with a message in error, and options read before it stay set, so the result is for use only on
 * success. Repeating an option such as --port keeps the last value, while --place and its like add
 * an entry each time.
 */
#include "practice/options.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace practice {

namespace {

// The whole text must be one finite number. v may be overwritten even when the result is false.
bool Number(const std::string& text, double& v) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  v = std::strtod(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size() && std::isfinite(v);
}

bool Integer(const std::string& text, long lo, long hi, long& v) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  v = std::strtol(text.c_str(), &end, 10);
  // strtol stops at the first non-digit, so the end check refuses "12x"; errno catches values too
  // large for a long.
  return errno == 0 && end == text.c_str() + text.size() && v >= lo && v <= hi;
}

// Empty parts are kept: "1,2," gives three parts and "" gives one, so the callers' count checks
// notice stray separators.
std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

bool Numbers(const std::string& text, std::size_t count, double* out) {
  const auto parts = Split(text, ',');
  if (parts.size() != count) return false;
  for (std::size_t i = 0; i < count; ++i)
    if (!Number(parts[i], out[i])) return false;
  return true;
}

bool SideAndUnum(const std::string& side, const std::string& unum, Side& s, int& n) {
  long v;
  if (!ParseSide(side, s) || !Integer(unum, 1, kMaxUnum, v)) return false;
  n = static_cast<int>(v);
  return true;
}

bool ReadBall(const std::string& value, BallMove& m) {
  const std::size_t at = value.find('@');
  double xy[2];
  // Without an @, at is npos and substr takes the whole value. "1,2@5" gives x 1, y 2 and time 5.
  if (!Numbers(value.substr(0, at), 2, xy)) return false;
  m.x = xy[0];
  m.y = xy[1];
  m.at = 0;
  return at == std::string::npos || (Number(value.substr(at + 1), m.at) && m.at >= 0);
}

bool ReadPlace(const std::string& value, Placement& p) {
  // For "left:7:-3,1,90" the parts are left, 7 and -3,1,90. The pose is stored in the team's own
  // frame, unconverted.
  const auto parts = Split(value, ':');
  double v[3];
  if (parts.size() != 3 || !SideAndUnum(parts[0], parts[1], p.side, p.unum) || !Numbers(parts[2], 3, v))
    return false;
  p.pose = {v[0], v[1], v[2]};
  return true;
}

bool ReadFall(const std::string& value, FallSpec& f) {
  const auto parts = Split(value, ':');
  if (parts.size() != 4 || !SideAndUnum(parts[0], parts[1], f.side, f.unum)) return false;
  if (parts[2] == "back") f.posture = Posture::OnBack;
  else if (parts[2] == "front") f.posture = Posture::OnFront;
  else return false;
  // The dash is the separator, so "5-8" gives 5 and 8, while "-1-8" and "1e-3-8" split in three
  // and are refused. The interval must have a positive length.
  const auto span = Split(parts[3], '-');
  return span.size() == 2 && Number(span[0], f.from) && Number(span[1], f.to) && f.from >= 0 && f.to > f.from;
}

bool ReadNoLandmarks(const std::string& value, NoLandmarks& n) {
  const auto parts = Split(value, ':');
  return parts.size() == 2 && SideAndUnum(parts[0], parts[1], n.side, n.unum);
}

bool ReadBeliefSource(const std::string& value, BeliefSource& b) {
  // Only the first two colons separate, so the path may contain more: "left:7:a:b.log" gives the
  // path a:b.log.
  const std::size_t a = value.find(':');
  // If there is no first colon, npos is passed on, because npos + 1 would wrap to 0 and search
  // from the start.
  const std::size_t c = a == std::string::npos ? a : value.find(':', a + 1);
  if (c == std::string::npos || c + 1 >= value.size()) return false;
  b.path = value.substr(c + 1);
  return SideAndUnum(value.substr(0, a), value.substr(a + 1, c - a - 1), b.side, b.unum);
}

}  // namespace

// main prints this for --help and after a bad argument. The defaults in parentheses are plain text
// and must be kept in step with ServerOptions by hand.
std::string UsageText() {
  return "usage: practice_server [options]\n"
         "  --host=IP              address to listen on (127.0.0.1)\n"
         "  --port=N               port to listen on (3100); 0 picks a free one\n"
         "  --realtime             20 ms of wall time per cycle instead of waiting for every player\n"
         "  --reply-timeout=MS     synchronised mode: how long to wait for a player's answer (1000)\n"
         "  --players=N            start the scenario clock once N players have sent init (1)\n"
         "  --timeline=M[:S],...   play modes with durations in simulated seconds; the last may\n"
         "                         omit its duration (BeforeKickOff)\n"
         "  --ball=X,Y[@T]         ball position (global frame), from scenario time T (0,0)\n"
         "  --place=SIDE:UNUM:X,Y,A  pose of a robot after init, in its team's frame\n"
         "  --fall=SIDE:UNUM:back|front:FROM-TO  the robot lies on the ground in that interval\n"
         "  --no-landmarks=SIDE:UNUM  that robot's camera shows no goal posts or corner flags\n"
         "  --noise[=SEED]         sensor noise on vision, gyroscope and joint angles\n"
         "  --hear-team            hear items carry the speaker's team name before the time\n"
         "  --record=FILE          JSON lines: every received message and every server decision\n"
         "  --svg=FILE             picture of the field when the server stops\n"
         "  --svg-every=N          also redraw the picture every N cycles\n"
         "  --belief=SIDE:UNUM:LOG draw what that player printed about its position\n"
         "  --duration=S           stop after S seconds of scenario time\n"
         "  --wall-limit=S         stop after S seconds of wall-clock time\n"
         "  --help                 this text\n";
}

bool ParseOptions(const std::vector<std::string>& args, ServerOptions& o, std::string& error) {
  for (const std::string& arg : args) {
    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const bool hasValue = eq != std::string::npos;
    const std::string value = hasValue ? arg.substr(eq + 1) : std::string();
    long n = 0;
    bool ok = true;
    // The flags require the absence of a value, so --help=1 matches none of these and ends as an
    // unknown option.
    if (name == "--help" && !hasValue) {
      o.help = true;
    } else if (name == "--realtime" && !hasValue) {
      o.realtime = true;
    } else if (name == "--hear-team" && !hasValue) {
      o.scenario.hearTeam = true;
    } else if (name == "--noise") {
      // The value is optional, so this branch must stay ahead of the missing value check; without
      // one the seed is left as it was.
      o.scenario.noise = true;
      if (hasValue) {
        ok = Integer(value, 0, 0x7fffffff, n);
        o.scenario.seed = static_cast<unsigned>(n);
      }
    } else if (!hasValue) {
      error = "unknown option or missing value: " + arg;
      return false;
    } else if (name == "--host") {
      in_addr addr;
      // inet_pton takes dotted IPv4 addresses only here, so a host name such as localhost is
      // refused. The parsed address is dropped and the text kept.
      ok = inet_pton(AF_INET, value.c_str(), &addr) == 1;
      o.host = value;
    } else if (name == "--port") {
      ok = Integer(value, 0, 65535, n);
      o.port = static_cast<int>(n);
    } else if (name == "--reply-timeout") {
      ok = Integer(value, 1, 600000, n);
      o.replyTimeoutMs = static_cast<int>(n);
    } else if (name == "--players") {
      // Two full teams make 2 * 11 = 22 players.
      ok = Integer(value, 0, 2 * kMaxUnum, n);
      o.scenario.players = static_cast<int>(n);
    } else if (name == "--timeline") {
      std::string why;
      if (!o.scenario.timeline.Parse(value, why)) {
        error = "--timeline: " + why;
        return false;
      }
    } else if (name == "--ball") {
      BallMove m;
      ok = ReadBall(value, m);
      // Entries are added before ok is tested; a bad one still makes the whole parse fail below.
      o.scenario.ball.push_back(m);
    } else if (name == "--place") {
      Placement p;
      ok = ReadPlace(value, p);
      o.scenario.placements.push_back(p);
    } else if (name == "--fall") {
      FallSpec f;
      ok = ReadFall(value, f);
      o.scenario.falls.push_back(f);
    } else if (name == "--no-landmarks") {
      NoLandmarks nl;
      ok = ReadNoLandmarks(value, nl);
      o.scenario.noLandmarks.push_back(nl);
    } else if (name == "--record") {
      o.recordPath = value;
      ok = !value.empty();
    } else if (name == "--svg") {
      o.svgPath = value;
      ok = !value.empty();
    } else if (name == "--svg-every") {
      ok = Integer(value, 1, 1000000000, n);
      o.svgEvery = static_cast<int>(n);
    } else if (name == "--belief") {
      BeliefSource b;
      ok = ReadBeliefSource(value, b);
      o.beliefs.push_back(b);
    } else if (name == "--duration") {
      ok = Number(value, o.duration) && o.duration > 0;
    } else if (name == "--wall-limit") {
      ok = Number(value, o.wallLimit) && o.wallLimit > 0;
    } else {
      error = "unknown option " + arg;
      return false;
    }
    if (!ok) {
      error = "bad value in " + arg;
      return false;
    }
  }
  return true;
}

}  // namespace practice
