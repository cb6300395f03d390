#pragma once
// Runs a built executable as a child process for process-level tests; its
// standard output and error go to a temporary file read back after it ends.

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class ChildProcess {
 public:
  // Starts path with the given arguments (not including the program name).
  ChildProcess(const std::string& path, const std::vector<std::string>& args);
  // Kills the child if it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool Started() const { return pid_ > 0; }
  // Waits up to timeout_ms; the exit status, or -1 on time-out or a death by
  // signal (the child is then killed).
  int Wait(int timeout_ms);
  void Signal(int sig);
  // Everything the child has written so far.
  std::string Output() const;

 private:
  pid_t pid_ = -1;
  std::string out_path_;
};

}  // namespace testsupport
