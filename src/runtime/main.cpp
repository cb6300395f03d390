// Entry point of the player: read the command line, connect, announce the
// robot, digest the first message, identify, then one cycle per message
// until interrupted.

#include <csignal>
#include <cstdio>
#include <iostream>
#include <new>
#include <string>

#include "decision/decision.h"
#include "perception/msgparse.h"
#include "runtime/connection.h"
#include "runtime/options.h"
#include "runtime/robot.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

int main(int argc, char* argv[]) {
  // Fully buffered whatever the console is; each cycle flushes its lines in
  // one write when it sends its command.
  static char sConsole[1 << 16];
  std::setvbuf(stdout, sConsole, _IOFBF, sizeof sConsole);
  ReadOptions(argc, argv);
  std::signal(SIGINT, handler);

  wm.strategy_container = new (std::nothrow) Strategy_Context();
  if (wm.strategy_container == nullptr) {
    std::cout << " Allocate resource error. Aborting.. " << '\n';
    return 1;
  }

  if (!robot.Create()) {
    std::cout << "Free strategy_container" << '\n';
    delete wm.strategy_container;
    wm.strategy_container = nullptr;
    return 1;
  }

  // The first cycle: no control-table reset and no timer step, and the
  // decision runs whatever the test mode.
  std::string msg;
  if (!connection.ReceiveMsg(msg)) {
    std::cout << "No MsgFromServer" << '\n';
    return 1;
  }
  SenseParse.Parse(msg);
  wm.UpdateAll();
  robot.Init();
  decision.Do();
  robot.SendCommand();

  while (gLoop) {
    if (connection.ReceiveMsg(msg)) {
      wm.MsgFromServer = msg;
      SenseParse.Parse(msg);
      msg.clear();
      if (!robot.Run()) break;
    } else if (connection.IsClosedByPeer()) {
      // Every later receive would fail at once: nothing more will come.
      std::cout << "server closed the connection" << '\n';
      return 1;
    } else {
      std::cout << "没有获取信息" << '\n';
      std::cout.flush();
    }
  }
  return 0;
}
