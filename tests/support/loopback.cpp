/*
 * Plays the server end of the link for tests inside one process. The constructor is already
 * listening when it returns, so a client can connect first and be accepted afterwards from the
 * same thread. Frames are read as a 4-byte length and then that many bytes, both through the same
 * exact-length reader.
 */
#include "support/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace testsupport {

namespace {
bool WaitFor(int fd, short events, int timeout_ms) {
  pollfd p{fd, events, 0};
  // Also true on a hang-up or error; the read or accept that follows then reports it.
  return poll(&p, 1, timeout_ms) > 0;
}
}  // namespace

// For n = 258 the bytes are 0, 0, 1, 2.
std::string FramePrefix(unsigned long n) {
  std::string p(4, '\0');
  p[0] = static_cast<char>((n >> 24) & 0xff);
  p[1] = static_cast<char>((n >> 16) & 0xff);
  p[2] = static_cast<char>((n >> 8) & 0xff);
  p[3] = static_cast<char>(n & 0xff);
  return p;
}

LoopbackPeer::LoopbackPeer() {
  listen_fd_ = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, which getsockname reads back below.
  addr.sin_port = 0;
  bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  listen(listen_fd_, 4);
  socklen_t len = sizeof(addr);
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
}

LoopbackPeer::~LoopbackPeer() {
  CloseClient();
  StopListening();
}

bool LoopbackPeer::Accept(int timeout_ms) {
  if (listen_fd_ < 0 || !WaitFor(listen_fd_, POLLIN, timeout_ms)) return false;
  client_fd_ = accept(listen_fd_, nullptr, nullptr);
  if (client_fd_ < 0) return false;
  int one = 1;
  setsockopt(client_fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  return true;
}

bool LoopbackPeer::SendRaw(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and end the test
    // process.
    const ssize_t n = send(client_fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool LoopbackPeer::SendFrame(const std::string& text) {
  return SendRaw(FramePrefix(text.size()) + text);
}

bool LoopbackPeer::ReadExact(size_t n, std::string& out, int timeout_ms) {
  out.clear();
  char buf[65536];
  while (out.size() < n) {
    // The timeout starts anew for each piece, so it limits the silence between pieces and not the
    // total time.
    if (!WaitFor(client_fd_, POLLIN, timeout_ms)) return false;
    // Never asks for more than is still due, so bytes of the next frame stay in the socket.
    const size_t want = n - out.size() < sizeof(buf) ? n - out.size() : sizeof(buf);
    const ssize_t got = read(client_fd_, buf, want);
    if (got <= 0) return false;
    out.append(buf, static_cast<size_t>(got));
  }
  return true;
}

bool LoopbackPeer::ReadFrame(std::string& text, int timeout_ms) {
  std::string prefix;
  if (!ReadExact(4, prefix, timeout_ms)) return false;
  // The casts to unsigned char keep bytes of 128 and above from being sign-extended where char is
  // signed.
  const unsigned long n =
      (static_cast<unsigned long>(static_cast<unsigned char>(prefix[0])) << 24) |
      (static_cast<unsigned long>(static_cast<unsigned char>(prefix[1])) << 16) |
      (static_cast<unsigned long>(static_cast<unsigned char>(prefix[2])) << 8) |
      static_cast<unsigned long>(static_cast<unsigned char>(prefix[3]));
  return ReadExact(n, text, timeout_ms);
}

void LoopbackPeer::CloseClient() {
  if (client_fd_ >= 0) close(client_fd_);
  client_fd_ = -1;
}

void LoopbackPeer::StopListening() {
  if (listen_fd_ >= 0) close(listen_fd_);
  // With the descriptor at -1, a later Accept returns false at once.
  listen_fd_ = -1;
}

}  // namespace testsupport
