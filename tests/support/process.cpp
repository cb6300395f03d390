/*
 * Runs child programs with their output in a log file and tracks them until they are reaped. Start
 * forks, Wait polls for the exit and stores the status, and the signalling methods act only while
 * the child is unreaped. The file helpers let a test wait for a line in such a log.
 */
#include "support/process.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace testsupport {

namespace {

// An exit gives its own code and a signal gives 128 plus its number, so SIGKILL (9) reads as 137.
int DecodeStatus(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

}  // namespace

LoggedProcess::~LoggedProcess() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    int raw = 0;
    ::waitpid(pid_, &raw, 0);
  }
}

bool LoggedProcess::Start(const std::string& path, const std::vector<std::string>& args,
                         const std::string& logPath) {
  // The pointers borrow from path and args, which outlive the execv call.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Truncated before the fork, so text from an earlier run is gone once Start returns. The
  // descriptor itself closes on exec, but its dup2 copies stay open as the child's output.
  const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (log < 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(log);
    return false;
  }
  // If execv fails the child leaves with 127. Start has still returned true by then, so the
  // failure shows only in the status from Wait.
  if (pid == 0) {
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    const int null = ::open("/dev/null", O_RDONLY);
    if (null >= 0) ::dup2(null, STDIN_FILENO);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(log);
  pid_ = pid;
  reaped_ = false;
  return true;
}

bool LoggedProcess::Wait(double seconds, int& status) {
  if (pid_ <= 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // waitpid can collect a child only once, so later calls skip the loop and return the stored
  // status.
  while (!reaped_) {
    int raw = 0;
    const pid_t r = ::waitpid(pid_, &raw, WNOHANG);
    if (r == pid_) {
      reaped_ = true;
      status_ = DecodeStatus(raw);
      break;
    }
    // Checked after waitpid, so a wait of 0 seconds still polls once; Running relies on this.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  status = status_;
  return true;
}

void LoggedProcess::Signal(int sig) {
  // Once the child is reaped its pid may belong to another process, so no signal is sent.
  if (pid_ > 0 && !reaped_) ::kill(pid_, sig);
}

void LoggedProcess::Stop(double seconds) {
  int status;
  Signal(SIGTERM);
  if (!Wait(seconds, status)) {
    Signal(SIGKILL);
    // SIGKILL cannot be caught; this second wait collects the child.
    Wait(seconds, status);
  }
}

bool LoggedProcess::Running() {
  int status;
  return pid_ > 0 && !Wait(0, status);
}

int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  int port = -1;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  // The socket is closed by now so the caller can bind the port, but nothing reserves it.
  return port;
}

std::string MakeTempDir(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  // mkdtemp replaces the X's in place and needs a writable, null-terminated buffer. On failure the
  // result is an empty string.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  return ::mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

std::string ReadWholeFile(const std::string& path) {
  // A file that cannot be opened reads as empty, so WaitForText can start polling before the file
  // exists.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool WaitForText(const std::string& path, const std::string& text, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    if (ReadWholeFile(path).find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace testsupport
