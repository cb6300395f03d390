/*
 * Turns a server message into an agent command: parse, update the world model, then, except in
 * FirstCycle, decide if no command type is set.
 */
#include "agent_cycle.h"

#include "decision/decision.h"
#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "runtime/timer.h"
#include "worldmodel/worldmodel.h"

namespace bench {

void FirstCycle(const std::string& text, std::string& command) {
  SenseParse.Parse(text);
  wm.UpdateAll();
  ACT.MakeCommand(command);
}

void RunCycle(const std::string& text, std::string& msg, std::string& command) {
  msg.assign(text.c_str());
  wm.MsgFromServer = msg;
  SenseParse.Parse(msg);
  msg.clear();
  // Read before UpdateAll replaces it, since the timer needs both times.
  const double prev = wm.GetServerTime();
  wm.UpdateAll();
  ACT.ClearControl();
  timer.Update(Timer::StepsBetween(prev, wm.GetServerTime()));
  if (wm.GetCmdType() == CMD_NONE) decision.Do();
  ACT.MakeCommand(command);
}

}  // namespace bench
