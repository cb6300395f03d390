// motion_trial --trial=NAME [--host=IP] [--port=N] [--unum=N] [--team=T]
//              [--beam=X,Y,ANG] [--seconds=S] [--settle=S]
//
// Connects like the player (AGENT_SYNC=1 for a synchronised server), beams
// to X,Y facing ANG (team frame), lets the robot land and settle for S
// seconds of server time, then runs the trial every cycle for --seconds of
// server time. --list prints the trials. Exit 0 when the time is up.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "runtime/connection.h"
#include "runtime/robot.h"
#include "runtime/timer.h"
#include "trial.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

// A function-local static is built on the first call, so trials that register from other source
// files during static initialisation find the table ready in whatever order they run.
std::vector<Trial>& TrialTable() {
  static std::vector<Trial> table;
  return table;
}

namespace {

struct Options {
  std::string trial;
  std::string host = "127.0.0.1";
  int port = 3100;
  int unum = 0;
  std::string team = "Trial";
  double x = -3, y = 0, ang = 0;
  double seconds = 20;
  double settle = 2;
};

// Matches the key together with its equals sign, so a bare --trial does not match, while --trial=
// gives an empty value.
bool Value(const std::string& arg, const char* key, std::string& out) {
  const std::string k = std::string(key) + "=";
  if (arg.compare(0, k.size(), k) != 0) return false;
  out = arg.substr(k.size());
  return true;
}

bool ReadArgs(int argc, char* argv[], Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    std::string v;
    if (a == "--list") {
      // Exits while still parsing: arguments after --list are not looked at, but a bad one before
      // it still ends in the usage text.
      for (const Trial& t : TrialTable()) std::cout << t.name << "\t" << t.what << '\n';
      std::exit(0);
    } else if (Value(a, "--trial", v)) {
      o.trial = v;
    } else if (Value(a, "--host", v)) {
      o.host = v;
    } else if (Value(a, "--port", v)) {
      o.port = std::atoi(v.c_str());
    } else if (Value(a, "--unum", v)) {
      o.unum = std::atoi(v.c_str());
    } else if (Value(a, "--team", v)) {
      o.team = v;
    } else if (Value(a, "--seconds", v)) {
      o.seconds = std::atof(v.c_str());
    } else if (Value(a, "--settle", v)) {
      o.settle = std::atof(v.c_str());
    } else if (Value(a, "--beam", v)) {
      if (std::sscanf(v.c_str(), "%lf,%lf,%lf", &o.x, &o.y, &o.ang) != 3) return false;
    } else {
      return false;
    }
  }
  return true;
}

// The pointer leads into the table's vector, so it holds only as long as no trial is added.
const Trial* FindTrial(const std::string& name) {
  for (const Trial& t : TrialTable())
    if (t.name == name) return &t;
  return nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
  Options o;
  if (!ReadArgs(argc, argv, o) || FindTrial(o.trial) == nullptr) {
    std::cerr << "usage: motion_trial --trial=NAME [--host=IP] [--port=N] [--unum=N] [--team=T]"
                 " [--beam=X,Y,ANG] [--seconds=S] [--settle=S] | --list\n";
    return 2;
  }
  const Trial& trial = *FindTrial(o.trial);
  connection.SetHostIP(o.host);
  connection.SetHostPort(o.port);
  wm.SetCmdUnum(o.unum);
  wm.SetTeamName(o.team);
  wm.strategy_container = new Strategy_Context();

  if (!robot.Create()) return 1;
  std::string msg;
  if (!connection.ReceiveMsg(msg)) return 1;
  SenseParse.Parse(msg);
  wm.UpdateAll();
  robot.Init();
  robot.SendCommand();

  bool bBeamed = false;
  double dStart = -1;  // server time when the trial starts
  int iCycle = 0;
  bool bDone = false;
  while (true) {
    if (!connection.ReceiveMsg(msg)) {
      if (connection.IsClosedByPeer()) return 1;
      continue;
    }
    SenseParse.Parse(msg);
    msg.clear();
    // Taken before UpdateAll moves the server time on; the timer advances by the steps between the
    // two.
    const double dPrev = wm.GetServerTime();
    wm.UpdateAll();
    ACT.ClearControl();
    timer.Update(Timer::StepsBetween(dPrev, wm.GetServerTime()));
    const double now = wm.GetServerTime();
    // Until the uniform number is known there is no beam and the trial clock does not start.
    // Beamed at 10 s with the default times, the trial starts at 12 s and ends at the first
    // message past 32 s.
    if (!bBeamed && wm.m_iUnum > 0) {
      ACT.Beam(Vector(o.x, o.y, o.ang));
      bBeamed = true;
      dStart = now + o.settle;
    }
    if (bBeamed && now >= dStart) {
      if (now - dStart > o.seconds) break;
      // Once step returns true it is not called again, but the loop runs on until the time is up.
      // iCycle counts calls of step, so a trial sees 0 first however long the settling took.
      if (!bDone) bDone = trial.step(iCycle++);
    }
    // Commands also go out while the robot settles and after the trial is done; only the cycle
    // that ends the run skips this.
    robot.SendCommand();
  }
  return 0;
}
