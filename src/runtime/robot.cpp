#include "runtime/robot.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "decision/decision.h"
#include "motion/acthandle.h"
#include "runtime/connection.h"
#include "runtime/timer.h"
#include "worldmodel/worldmodel.h"

std::string Robot::InitMessage(int iUnum, const std::string& sTeamName) {
  return "(init (unum " + std::to_string(iUnum) + ")(teamname " + sTeamName + "))";
}

bool Robot::SyncFromEnvironment() {
  const char* s = std::getenv("AGENT_SYNC");
  return s != nullptr && std::strcmp(s, "1") == 0;
}

bool Robot::Create() {
  mSync = SyncFromEnvironment();
  std::cout << "connecting to TCP " << connection.GetHostIP() << ":" << connection.GetHostPort()
            << '\n';
  if (!connection.Connect()) {
    std::cout << "connecting refused " << '\n';
    return false;
  }
  return connection.SendMsg(SceneMessage());
}

bool Robot::Init() {
  return connection.SendMsg(InitMessage(wm.GetCmdUnum(), wm.GetTeamName()));
}

bool Robot::SendCommand() {
  // One buffer for the whole run: building the command allocates nothing
  // once it has grown to the longest command.
  static std::string sCmd;
  ACT.MakeCommand(sCmd);
  if (mSync) sCmd += "(syn)";
  // The cycle's console lines leave in one write, so a log file follows the
  // match as it runs and keeps the last cycle when the process is killed.
  std::cout.flush();
  return connection.SendMsg(sCmd);
}

bool Robot::Run() {
  const double dPrevTime = wm.GetServerTime();
  wm.UpdateAll();
  ACT.ClearControl();
  timer.Update(Timer::StepsBetween(dPrevTime, wm.GetServerTime()));
  // Test modes of the command line leave the robot to the head tracking.
  if (wm.GetCmdType() == CMD_NONE) decision.Do();
  SendCommand();
  return true;
}
