/*
 * Turns the command line into settings on the shared connection and wm objects, and holds the flag
 * that stops the main loop. Arguments are applied left to right in one pass, and one that matches
 * nothing is passed over. main calls ReadOptions before robot.Create, which already needs the host
 * and port.
 */
#include "runtime/options.h"

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "perception/msgparse.h"
#include "runtime/connection.h"
#include "worldmodel/worldmodel.h"

std::atomic<bool> gLoop{true};

namespace {

// Number text to int, truncated; a value outside the int range gives 0.
int TruncToInt(double d) {
  // Negating the range test makes NaN, which fails both comparisons, give 0 too. Truncation goes
  // toward zero, so 2147483647.5 still converts, to 2147483647.
  if (!(d > INT_MIN - 1.0 && d < INT_MAX + 1.0)) return 0;
  return static_cast<int>(d);
}

struct Switch {
  const char* text;
  CMD_TYPE type;
};

const Switch kSwitches[] = {
    {"--kick", CMD_KICK},         {"--walk", CMD_WALK},           {"--standup", CMD_STANDUP},
    {"--turnleft", CMD_TURNLEFT}, {"--turnright", CMD_TURNRIGHT}, {"--demo", CMD_DEMO},
    {"--goalier", CMD_GOALIER},   {"--smallwalk", CMD_SMALLWALK},
};

}  // namespace

void PrintHelp() {
  std::cout << '\n'
            << "options:" << '\n'
            << " --help      prints this message." << '\n'
            << " --host=IP   set IP of the server, default: 127.0.0.1" << '\n'
            << " --port=XXX  set the port to connect, default: 3100" << '\n'
            << " --goalier" << '\n'
            << " --teamname=XXX  set the teamname, default: OKAPE" << '\n'
            << " --unum=0~11     set the num of player, default: 0" << '\n'
            << " --beam=a,b,c    set the init position of player" << '\n'
            << " --kick" << '\n'
            << " --walk" << '\n'
            << " --smallwalk" << '\n'
            << " --turnleft" << '\n'
            << " --turnright" << '\n'
            << " --demo" << '\n'
            << " --standup" << '\n'
            << '\n';
}

void ReadOptions(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == nullptr) continue;
    const std::string arg = argv[i];
    // Valued options match on their name alone; the value starts after the
    // character where "=" belongs, whatever that character is.
    if (arg == "--help") {
      PrintHelp();
      // main has made stdout fully buffered; std::exit flushes it, so the help text still appears.
      std::exit(0);
    } else if (arg.compare(0, 6, "--host") == 0) {
      if (arg.size() > 7) connection.SetHostIP(arg.substr(7));
    } else if (arg.compare(0, 6, "--port") == 0) {
      if (arg.size() > 7)
        connection.SetHostPort(TruncToInt(MsgParse::StringToFloat(arg.substr(7))));
    } else if (arg.compare(0, 10, "--teamname") == 0) {
      if (arg.size() > 11) wm.SetTeamName(arg.substr(11));
    } else if (arg.compare(0, 6, "--unum") == 0) {
      if (arg.size() > 7) wm.SetCmdUnum(TruncToInt(MsgParse::StringToFloat(arg.substr(7))));
    } else if (arg.compare(0, 6, "--beam") == 0) {
      // Seven characters of name and separator plus at least five of value, as in 1,2,3; anything
      // shorter leaves the beam position unset.
      if (arg.size() > 11) {
        std::string value = arg.substr(7);
        for (char& c : value) {
          if (c == ',') c = ' ';
        }
        // The value -3,1,0 reaches GetPolar as "( -3 1 0)".
        const std::string text = "( " + value + ")";
        int start = 1;
        int end = 0;
        const Polar p = MsgParse::GetPolar(text, start, end);
        wm.SetBeamPos(p.GetPx(), p.GetPy(), p.GetPz());
      }
    } else {
      // Switches must match whole, so --walk=1 selects nothing.
      for (const Switch& s : kSwitches) {
        if (arg == s.text) wm.SetCmdType(s.type);
      }
    }
  }
}

// Only stores to an atomic, since a signal can interrupt the main loop at any point.
void handler(int sig) {
  if (sig == SIGINT) gLoop = false;
}
