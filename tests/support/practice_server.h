#pragma once
// Starting the built practice server (and players) for end-to-end tests.
// The server listens on a port of its own choosing (--port=0) and the helper
// reads the port from its log, so tests never race for ports.
#include <string>
#include <vector>

#include "support/process.h"

namespace testsupport {

std::string PracticeServerPath();
std::string PlayerPath();

class PracticeServerProcess {
 public:
  // Starts the server with `args` (no --port), logging into dir/server.log,
  // and waits until it listens. False when it did not within `seconds`.
  bool Start(const std::string& dir, const std::vector<std::string>& args, double seconds = 10);
  int Port() const { return port_; }
  std::string LogPath() const { return log_; }
  std::string Log() const { return ReadWholeFile(log_); }
  LoggedProcess& Process() { return process_; }

 private:
  LoggedProcess process_;
  std::string log_;
  int port_ = -1;
};

// Starts a player against the server on `port`; its console goes to `logPath`.
bool StartPlayer(LoggedProcess& player, int port, const std::vector<std::string>& args, const std::string& logPath);

}  // namespace testsupport
