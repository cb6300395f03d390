#pragma once
// The real simulation server for tests: found through REALSERVER or the
// shared folder next to the repository, started on free loopback ports,
// stopped by its own process id (SIGINT, then SIGKILL after 2 s). Several
// can run side by side. Players join one at a time, each once the server
// shows its robot, as the server piles robots that connect together onto
// one spot.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "monitor/client.h"
#include "monitor/truth.h"
#include "support/process.h"

namespace testsupport {

// The server's start script: $REALSERVER when set, else the shared folder's
// realserver/server.sh found at configure time; empty when there is none.
std::string RealServerScript();
// True when CI=true: a missing server is then a failure, not a skip.
bool RunningInCI();

struct RealServerOptions {
  double half = 300;   // half time, simulated seconds
  bool sync = true;    // wait for every agent's (syn) each cycle
};

class RealServerProcess {
 public:
  RealServerProcess() = default;
  ~RealServerProcess() { Stop(); }
  RealServerProcess(const RealServerProcess&) = delete;
  RealServerProcess& operator=(const RealServerProcess&) = delete;

  // Starts the script on two free ports, logging into dir/server.log, and
  // waits until both ports listen. False (with Error()) otherwise.
  bool Start(const std::string& dir, const RealServerOptions& options, double seconds = 60);
  // SIGINT, then SIGKILL if it has not ended within 2 s.
  void Stop();
  int AgentPort() const { return agentPort_; }
  int MonitorPort() const { return monitorPort_; }
  bool Sync() const { return sync_; }
  const std::string& Error() const { return error_; }
  std::string LogPath() const { return log_; }
  LoggedProcess& Process() { return process_; }

 private:
  LoggedProcess process_;
  std::string log_;
  std::string error_;
  int agentPort_ = -1;
  int monitorPort_ = -1;
  bool sync_ = true;
  bool started_ = false;
};

// True when something listens on the loopback TCP port (read from the
// kernel's socket table, so nothing connects to it).
bool PortListening(int port);

// A match on the real server as a test sees it: the server, the monitor
// connection with the latest truth, and the players started so far.
class RealMatch {
 public:
  RealMatch() = default;
  ~RealMatch();
  RealMatch(const RealMatch&) = delete;
  RealMatch& operator=(const RealMatch&) = delete;

  // Starts the server in a fresh folder and connects the monitor; every
  // frame's truth is kept there as JSON lines (truth.jsonl).
  bool Start(const RealServerOptions& options);
  // Starts player `unum` of `team` (AGENT_SYNC=1 when the server is
  // synchronised) and reads the stream until the server shows its robot,
  // then 0.3 s more. False (with Error()) when it did not show in time.
  bool AddPlayer(const std::string& team, int unum, const std::string& side, double seconds = 60);
  // Starts another program of ours against the server (a motion trial),
  // with AGENT_SYNC=1 when the server is synchronised and its console in
  // the match folder's `logName`; it is stopped with the players.
  bool AddProgram(const std::string& path, const std::vector<std::string>& args, const std::string& logName);
  // Reads frames until `done(truth)` holds (true) or `seconds` of wall time
  // pass (false); `each` sees every frame.
  bool ReadUntil(const std::function<bool(const realmonitor::Truth&)>& done, double seconds,
                 const std::function<void(const realmonitor::Truth&)>& each = nullptr);
  // Every frame read from now on is shown to `observer` first.
  void Observe(std::function<void(const realmonitor::Truth&)> observer) { observer_ = std::move(observer); }
  // Sends a trainer command on the monitor connection.
  bool Trainer(const std::string& command) { return monitor_.Send(command); }

  const realmonitor::Truth& Truth() const { return truth_; }
  RealServerProcess& Server() { return server_; }
  const std::string& Dir() const { return dir_; }
  const std::string& Error() const { return error_; }
  std::string PlayerLog(const std::string& team, int unum) const;
  // Keeps the folder (server and player logs) after the match.
  void Keep() { keep_ = true; }

 private:
  RealServerProcess server_;
  realmonitor::MonitorClient monitor_;
  realmonitor::Truth truth_;
  std::function<void(const realmonitor::Truth&)> observer_;
  std::vector<std::unique_ptr<LoggedProcess>> players_;
  std::FILE* truthLog_ = nullptr;
  std::chrono::steady_clock::time_point connected_;
  std::string dir_;
  std::string error_;
  bool keep_ = false;
};

}  // namespace testsupport
