/*
 * Runs a match on the real server as child processes and follows it through the monitor port.
 * RealMatch::Start makes the folder, starts the server, connects the monitor and reads one frame;
 * players and programs are added after that. ReadUntil alone takes frames off the connection, so
 * the truth, the log and the observer stand still between reads. AddPlayer reads too, as it judges
 * from the frames whether the robot has appeared.
 */
#include "support/real_server.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "monitor/truth_json.h"
#include "support/practice_server.h"

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

// Sets or clears AGENT_SYNC for the children started after it.
void SetAgentSync(bool sync) {
  // The variable sits in this process's own environment, so callers clear it right after a start;
  // otherwise later children would inherit it.
  if (sync)
    ::setenv("AGENT_SYNC", "1", 1);
  else
    ::unsetenv("AGENT_SYNC");
}

}  // namespace

std::string RealServerScript() {
  const char* env = std::getenv("REALSERVER");
  // A REALSERVER that names no readable file gives an empty result and does not fall back to the
  // configured script, so a mistyped path cannot quietly run another server.
  if (env != nullptr && *env != '\0') return FileExists(env) ? std::string(env) : std::string();
  const std::string found = AGENT_REALSERVER_SCRIPT;
  return !found.empty() && FileExists(found) ? found : std::string();
}

bool RunningInCI() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "true") == 0;
}

bool PortListening(int port) {
  char hex[8];
  // The kernel's table writes ports as four upper-case hex digits: 3100 becomes ":0C1C".
  std::snprintf(hex, sizeof hex, ":%04X", port);
  // A server bound to an IPv6 socket may take IPv4 connections too and is then listed only in
  // tcp6.
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
      // "sl local_address rem_address st ...": state 0A is LISTEN.
      char local[64] = {0};
      char remote[64] = {0};
      char state[8] = {0};
      if (std::sscanf(line.c_str(), "%*s %63s %63s %7s", local, remote, state) != 3) continue;
      // Just the port is compared, so a listener on any local address counts.
      const std::string l = local;
      if (std::strcmp(state, "0A") == 0 && l.size() >= 5 && l.compare(l.size() - 5, 5, hex) == 0) return true;
    }
  }
  return false;
}

bool RealServerProcess::Start(const std::string& dir, const RealServerOptions& options, double seconds) {
  const std::string script = RealServerScript();
  if (script.empty()) {
    error_ = "no real server script";
    return false;
  }
  sync_ = options.sync;
  log_ = dir + "/server.log";
  // One deadline covers all the attempts; a retry does not get a fresh `seconds`.
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  // A port free a moment ago may be taken by the time the server binds it;
  // the script then refuses at once and another pair is tried.
  for (int attempt = 0; attempt < 5 && Clock::now() < deadline; ++attempt) {
    agentPort_ = FreeLoopbackPort();
    monitorPort_ = FreeLoopbackPort();
    // Nothing holds the first port while the second is looked for, so both calls may give the same
    // one. Such a pair uses up an attempt.
    if (agentPort_ <= 0 || monitorPort_ <= 0 || agentPort_ == monitorPort_) continue;
    char half[32];
    std::snprintf(half, sizeof half, "%g", options.half);
    std::vector<std::string> args = {"--agent-port=" + std::to_string(agentPort_),
                                     "--monitor-port=" + std::to_string(monitorPort_), std::string("--half=") + half};
    if (sync_) args.push_back("--sync");
    if (!process_.Start(script, args, log_)) {
      error_ = "cannot start " + script;
      return false;
    }
    // Set before the ports listen, so that Stop() also ends a server that never gets that far.
    started_ = true;
    while (Clock::now() < deadline) {
      if (PortListening(agentPort_) && PortListening(monitorPort_)) return true;
      // A child that has ended will not open its ports; going on to the next pair saves waiting
      // out the deadline.
      if (!process_.Running()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Ends and collects this child before process_ is used again for the next attempt.
    Stop();
  }
  error_ = "the real server did not listen on both ports; its log: " + ReadWholeFile(log_).substr(0, 2000);
  return false;
}

void RealServerProcess::Stop() {
  // Makes a second call harmless: ~RealMatch stops the server, then the server's own destructor
  // calls Stop() again.
  if (!started_) return;
  started_ = false;
  int status = 0;
  process_.Signal(SIGINT);
  if (!process_.Wait(2.0, status)) {
    process_.Signal(SIGKILL);
    process_.Wait(5.0, status);
  }
}

RealMatch::~RealMatch() {
  // Players first (SIGINT ends them after their cycle), then the server.
  for (auto& p : players_) p->Signal(SIGINT);
  // All players have had their SIGINT by now, so they wind down together and the waits do not add
  // up to 2 s each.
  for (auto& p : players_) p->Stop(2.0);
  monitor_.Close();
  server_.Stop();
  if (truthLog_ != nullptr) std::fclose(truthLog_);
  // A failed test keeps the logs for a look afterwards.
  if (::testing::Test::HasFailure()) {
    keep_ = true;
    std::printf("real match logs kept in %s\n", dir_.c_str());
  }
  // Comes last, when the children that log into this folder are stopped and truthLog_ is closed.
  // dir_ is empty if no folder could be made.
  if (!keep_ && !dir_.empty()) std::system(("rm -rf '" + dir_ + "'").c_str());
}

bool RealMatch::Start(const RealServerOptions& options) {
  dir_ = MakeTempDir("realmatch");
  if (dir_.empty()) {
    error_ = "no temporary folder";
    return false;
  }
  if (!server_.Start(dir_, options)) {
    error_ = server_.Error();
    return false;
  }
  if (!monitor_.Connect("127.0.0.1", server_.MonitorPort(), 30)) {
    error_ = monitor_.Error();
    return false;
  }
  // Zero point of the wall times in truth.jsonl, so it is set before the first frame is read.
  connected_ = Clock::now();
  truthLog_ = std::fopen((dir_ + "/truth.jsonl").c_str(), "w");
  // The first frame: the scene before anyone has joined.
  if (!ReadUntil([](const realmonitor::Truth&) { return true; }, 30)) {
    error_ = "no frame from the monitor port";
    return false;
  }
  return true;
}

std::string RealMatch::PlayerLog(const std::string& team, int unum) const {
  return dir_ + "/" + team + "-" + std::to_string(unum) + ".log";
}

bool RealMatch::AddPlayer(const std::string& team, int unum, const std::string& side, double seconds) {
  // LoggedProcess can be neither copied nor moved, hence the pointers in the vector.
  players_.push_back(std::make_unique<LoggedProcess>());
  SetAgentSync(server_.Sync());
  const bool started = StartPlayer(*players_.back(), server_.AgentPort(),
                                   {"--unum=" + std::to_string(unum), "--teamname=" + team}, PlayerLog(team, unum));
  SetAgentSync(false);
  if (!started) {
    error_ = "cannot start the player";
    return false;
  }
  // The frames are searched by side and number, not by team name, so `side` must be the one the
  // server gives this team.
  const auto shown = [&](const realmonitor::Truth& t) { return t.Robot(side, unum) != nullptr; };
  if (!ReadUntil(shown, seconds)) {
    error_ = "robot " + side + " " + std::to_string(unum) + " did not show within " + std::to_string(seconds) + " s";
    return false;
  }
  // The condition never holds, so this reads for 0.3 s and its false result is expected.
  ReadUntil([](const realmonitor::Truth&) { return false; }, 0.3);
  return true;
}

bool RealMatch::AddProgram(const std::string& path, const std::vector<std::string>& args,
                           const std::string& logName) {
  players_.push_back(std::make_unique<LoggedProcess>());
  SetAgentSync(server_.Sync());
  const bool started = players_.back()->Start(path, args, dir_ + "/" + logName);
  SetAgentSync(false);
  if (!started) error_ = "cannot start " + path;
  return started;
}

bool RealMatch::ReadUntil(const std::function<bool(const realmonitor::Truth&)>& done, double seconds,
                          const std::function<void(const realmonitor::Truth&)>& each) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    const auto status = monitor_.Next(truth_, left);
    if (status == realmonitor::MonitorClient::Status::kClosed) {
      error_ = "the monitor connection closed";
      return false;
    }
    // An error that leaves the stream intact costs one message; the loop skips it and reads on.
    if (status == realmonitor::MonitorClient::Status::kError && monitor_.StreamDamaged()) {
      error_ = monitor_.Error();
      return false;
    }
    if (status != realmonitor::MonitorClient::Status::kFrame) continue;
    if (truthLog_ != nullptr) {
      const double wall = std::chrono::duration<double>(Clock::now() - connected_).count();
      std::fprintf(truthLog_, "%s\n", realmonitor::TruthJson(truth_, wall).c_str());
    }
    if (observer_) observer_(truth_);
    if (each) each(truth_);
    // Tested last, so the frame that ends the wait has already been logged and shown to both
    // callbacks, and stays in truth_.
    if (done(truth_)) return true;
  }
}

}  // namespace testsupport
