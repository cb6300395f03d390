/*
 * Holds one TCP connection and turns the bytes arriving on it into scene snapshots. Connect opens
 * the socket and drops whatever an earlier connection left behind. Next then takes a whole frame
 * from the splitter, applies it to the scene and fills the caller's truth, and reads the socket
 * only when no whole frame is buffered. Send frames a command and writes it to the same socket. A
 * negative fd_ means closed, and both directions check it first.
 */
#include "monitor/client.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace realmonitor {

namespace {

using Clock = std::chrono::steady_clock;

// Tries each address the name resolves to, IPv4 or IPv6, and returns the first socket that
// connects, or -1.
int ConnectOnce(const std::string& host, int port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) break;
    ::close(fd);
    // Without this reset, a failure on the last address would return a descriptor that is already
    // closed.
    fd = -1;
  }
  ::freeaddrinfo(found);
  if (fd >= 0) {
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  }
  return fd;
}

}  // namespace

MonitorClient::~MonitorClient() { Close(); }

void MonitorClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool MonitorClient::Connect(const std::string& host, int port, double seconds) {
  Close();
  // Leftover bytes would shift the framing of the new stream, and an old tree would accept updates
  // meant for another scene.
  splitter_ = FrameSplitter();
  scene_ = Scene();
  damaged_ = false;
  if (port <= 0 || port > 65535) {
    error_ = "bad port";
    return false;
  }
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    fd_ = ConnectOnce(host, port);
    if (fd_ >= 0) return true;
    // Checked after the attempt, so even zero seconds gives one try.
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  error_ = "cannot connect to " + host + ":" + std::to_string(port);
  return false;
}

MonitorClient::Status MonitorClient::Next(Truth& truth, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (true) {
    // One read can bring several frames, so buffered ones are handed out before the deadline or
    // the socket is looked at.
    const FrameSplitter::Result r = splitter_.Next(frame_);
    if (r == FrameSplitter::Result::kDamaged) {
      error_ = "frame length beyond any scene";
      damaged_ = true;
      return Status::kError;
    }
    if (r == FrameSplitter::Result::kFrame) {
      // The bad frame has already left the splitter, so the next call goes on with the one after
      // it.
      if (scene_.Apply(frame_) == Scene::Applied::kError) {
        error_ = scene_.Error();
        return Status::kError;
      }
      scene_.Fill(truth);
      return Status::kFrame;
    }
    if (fd_ < 0) return Status::kClosed;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return Status::kTimeout;
    pollfd p{fd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno != EINTR) {
      error_ = std::strerror(errno);
      return Status::kError;
    }
    // Timeout or interrupted poll: the deadline check at the top decides whether to wait again.
    if (ready <= 0) continue;
    char buf[65536];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      Close();
      return Status::kClosed;
    }
    if (raw_ != nullptr) std::fwrite(buf, 1, static_cast<size_t>(n), raw_);
    splitter_.Append(buf, static_cast<size_t>(n));
  }
}

bool MonitorClient::Send(std::string_view command) {
  if (fd_ < 0) return false;
  const std::string bytes = EncodeFrame(command);
  size_t sent = 0;
  // The kernel may accept only part of the bytes, so the rest is offered again from the new
  // offset.
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = "send failed";
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace realmonitor
