// standin: a team of robots that beam to a formation and hold still.
//
//   standin [--host=IP] [--port=N] [--team=NAME] [--players=N] [--spacing=S] [--sync]
//
// Connects players 1 to N (11) one after the other, each S seconds (0.3)
// after the server took the previous one in (named its number after the
// init): a new robot waits on the spawn point until then, and robots that
// join together pile up there. Every robot answers every message; with --sync (or
// AGENT_SYNC=1) each answer ends with "(syn)" for a synchronised server. The
// program ends when every robot has left: status 0 when all saw GameOver or
// it was interrupted (SIGINT/SIGTERM), 1 when the server closed a connection
// first or a robot could not connect.
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "standin/link.h"
#include "standin/robot.h"

namespace {

volatile sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

struct Options {
  std::string host = "127.0.0.1";
  int port = 3100;
  std::string team = "Standin";
  int players = 11;
  double spacing = 0.3;
  bool sync = false;
};

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool ReadOptions(int argc, char** argv, Options& o) {
  const char* env = std::getenv("AGENT_SYNC");
  o.sync = env != nullptr && std::strcmp(env, "1") == 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const std::string v = a.find('=') == std::string::npos ? "" : a.substr(a.find('=') + 1);
    if (StartsWith(a, "--host=")) o.host = v;
    else if (StartsWith(a, "--port=")) o.port = std::atoi(v.c_str());
    else if (StartsWith(a, "--team=")) o.team = v;
    else if (StartsWith(a, "--players=")) o.players = std::atoi(v.c_str());
    else if (StartsWith(a, "--spacing=")) o.spacing = std::atof(v.c_str());
    else if (a == "--sync") o.sync = true;
    else {
      std::cerr << "standin: unknown option " << a << '\n';
      return false;
    }
  }
  bool nameOk = !o.team.empty() && o.team.size() <= 15;
  for (char c : o.team) nameOk = nameOk && c > ' ' && c < 0x7f && c != '(' && c != ')';
  if (!nameOk || o.players < 1 || o.players > 11 || o.port <= 0 || !(o.spacing >= 0)) {
    std::cerr << "standin: bad option value\n";
    return false;
  }
  return true;
}

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Member {
  std::unique_ptr<standin::Link> link;
  std::unique_ptr<standin::StandinRobot> robot;
  bool ended = false;
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ReadOptions(argc, argv, o)) return 2;
  ::signal(SIGINT, OnSignal);
  ::signal(SIGTERM, OnSignal);

  std::vector<Member> team;
  bool failed = false;
  double lastJoin = 0;
  bool waitingForTakeIn = false;  // the server has not taken the newest robot in yet
  while (!gStop) {
    // The next robot connects once the previous one was taken in.
    if (int(team.size()) < o.players && !waitingForTakeIn && Now() - lastJoin >= o.spacing) {
      Member m;
      m.link = std::make_unique<standin::Link>();
      m.robot = std::make_unique<standin::StandinRobot>(int(team.size()) + 1, o.team, o.sync);
      if (!m.link->Connect(o.host, o.port) || !m.link->Send(standin::StandinRobot::SceneMessage())) {
        std::cout << "stand-in " << m.robot->Unum() << ": cannot connect to " << o.host << ":" << o.port
                  << std::endl;
        failed = true;
        break;
      }
      team.push_back(std::move(m));
      waitingForTakeIn = true;
    }

    std::vector<pollfd> fds;
    std::vector<std::size_t> who;
    for (std::size_t i = 0; i < team.size(); ++i) {
      if (team[i].ended) continue;
      fds.push_back({team[i].link->Fd(), POLLIN, 0});
      who.push_back(i);
    }
    if (fds.empty() && int(team.size()) == o.players) break;
    if (::poll(fds.data(), fds.size(), 20) < 0) continue;

    for (std::size_t k = 0; k < fds.size(); ++k) {
      if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Member& m = team[who[k]];
      bool ok = m.link->ReadSome();
      std::string message;
      while (ok && !m.robot->GameOver() && m.link->NextFrame(message)) {
        for (const auto& frame : m.robot->Answer(message)) ok = ok && m.link->Send(frame);
        if (who[k] + 1 == team.size() && waitingForTakeIn && m.robot->TakenIn()) {
          waitingForTakeIn = false;
          lastJoin = Now();
          std::cout << "stand-in " << m.robot->Unum() << " of " << o.team << " joined" << std::endl;
        }
      }
      if (m.robot->GameOver()) {
        std::cout << "stand-in " << m.robot->Unum() << ": GameOver" << std::endl;
      } else if (!ok || m.link->Broken()) {
        std::cout << "stand-in " << m.robot->Unum() << ": server closed the connection" << std::endl;
        failed = true;
      } else {
        continue;
      }
      m.link->Close();
      m.ended = true;
      if (who[k] + 1 == team.size()) waitingForTakeIn = false;
    }
  }
  if (gStop) std::cout << "stand-in team " << o.team << ": interrupted" << std::endl;
  return failed && !gStop ? 1 : 0;
}
