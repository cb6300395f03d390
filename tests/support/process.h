#pragma once
// Child processes for end-to-end tests that run side by side: a program
// started with its output in a log file of the test's choosing (so that
// others, like the practice server, can read it while it runs), waited for
// with a time-out without being killed, signalled, stopped. A child still
// running when its object goes away is killed (by its own process id only).
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class LoggedProcess {
 public:
  LoggedProcess() = default;
  ~LoggedProcess();
  LoggedProcess(const LoggedProcess&) = delete;
  LoggedProcess& operator=(const LoggedProcess&) = delete;

  // Starts `path` with `args`; standard output and error go to `logPath`.
  bool Start(const std::string& path, const std::vector<std::string>& args, const std::string& logPath);
  // Waits up to `seconds` for the child to end. True when it ended; `status`
  // is its exit code, or 128 + signal number when a signal ended it.
  bool Wait(double seconds, int& status);
  // Sends a signal to this child.
  void Signal(int sig);
  // SIGTERM, then SIGKILL if it has not ended within `seconds`.
  void Stop(double seconds = 2.0);
  bool Running();
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

// A loopback TCP port that was free a moment ago.
int FreeLoopbackPort();
// A fresh, empty directory under the system's temporary folder.
std::string MakeTempDir(const std::string& prefix);
std::string ReadWholeFile(const std::string& path);
// Waits until the file contains `text`; true when it does within `seconds`.
bool WaitForText(const std::string& path, const std::string& text, double seconds);

}  // namespace testsupport
