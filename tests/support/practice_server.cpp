/*
 * Starts the built programs from the test binary directory with their output in log files. The
 * server's port is known only after its log announces it, so a player can be started once Start
 * has returned true.
 */
#include "support/practice_server.h"

#include <cstdlib>

#include "support/test_paths.h"

namespace testsupport {

std::string PracticeServerPath() { return BinaryDir() + "/tools/server/practice_server"; }
std::string PlayerPath() { return BinaryDir() + "/player"; }

bool PracticeServerProcess::Start(const std::string& dir, const std::vector<std::string>& args, double seconds) {
  log_ = dir + "/server.log";
  std::vector<std::string> all = {"--port=0"};
  all.insert(all.end(), args.begin(), args.end());
  if (!process_.Start(PracticeServerPath(), all, log_)) return false;
  const std::string key = "listening on 127.0.0.1:";
  if (!WaitForText(log_, key, seconds)) return false;
  const std::string text = ReadWholeFile(log_);
  // The digits follow the key directly. atoi stops at the first other character and gives 0 when
  // there is no number, which makes Start return false.
  port_ = std::atoi(text.c_str() + text.find(key) + key.size());
  return port_ > 0;
}

bool StartPlayer(LoggedProcess& player, int port, const std::vector<std::string>& args, const std::string& logPath) {
  std::vector<std::string> all = {"--port=" + std::to_string(port)};
  all.insert(all.end(), args.begin(), args.end());
  return player.Start(PlayerPath(), all, logPath);
}

}  // namespace testsupport
