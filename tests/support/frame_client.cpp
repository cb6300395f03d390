/*
 * Speaks the length-prefixed link over a plain blocking socket, with poll keeping each wait within
 * a deadline. Sending builds a prefix and hands the bytes to a loop that copes with partial
 * writes; receiving reads the prefix first and then exactly the announced body. All methods share
 * one descriptor, where -1 means not connected, and a read that meets the end of the stream closes
 * it.
 */
#include "support/frame_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait for ever".
int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

bool FrameClient::Connect(int port, double seconds) {
  Close();
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  while (true) {
    // Each attempt gets a new socket, since a socket whose connect failed cannot portably be used
    // again.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
      int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      fd_ = fd;
      return true;
    }
    ::close(fd);
    // Tested after the attempt, so even seconds = 0 tries once.
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool FrameClient::SendRaw(const std::string& bytes) {
  std::size_t sent = 0;
  while (fd_ >= 0 && sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a closed link into an error return; otherwise SIGPIPE would
    // end the test process.
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return fd_ >= 0;
}

bool FrameClient::Send(const std::string& text) {
  const auto n = static_cast<uint32_t>(text.size());
  std::string frame;
  // High byte first: a text of 300 bytes gets the prefix 0, 0, 1, 44.
  frame.push_back(static_cast<char>(n >> 24));
  frame.push_back(static_cast<char>((n >> 16) & 0xff));
  frame.push_back(static_cast<char>((n >> 8) & 0xff));
  frame.push_back(static_cast<char>(n & 0xff));
  return SendRaw(frame + text);
}

bool FrameClient::ReadExact(char* out, std::size_t n, double seconds) {
  // One deadline covers all n bytes, however many pieces they come in.
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  std::size_t got = 0;
  while (got < n) {
    if (fd_ < 0) return false;
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, MsLeft(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    const ssize_t k = ::read(fd_, out + got, n - got);
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) {
      Close();
      return false;
    }
    got += static_cast<std::size_t>(k);
  }
  return true;
}

bool FrameClient::Receive(std::string& text, double seconds) {
  unsigned char prefix[4];
  if (!ReadExact(reinterpret_cast<char*>(prefix), 4, seconds)) return false;
  const uint32_t n = (uint32_t(prefix[0]) << 24) | (uint32_t(prefix[1]) << 16) | (uint32_t(prefix[2]) << 8) |
                     uint32_t(prefix[3]);
  // Lengths above 16 MiB are refused before any memory is set aside for them.
  if (n > (1u << 24)) return false;
  std::string body(n, '\0');
  // The body gets a fresh allowance of seconds, so a whole frame may take up to twice that. An
  // empty frame skips the read.
  if (n > 0 && !ReadExact(&body[0], n, seconds)) return false;
  text = body;
  return true;
}

bool FrameClient::WaitClosed(double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  char buf[4096];
  while (fd_ >= 0) {
    pollfd p{fd_, POLLIN, 0};
    const int r = ::poll(&p, 1, MsLeft(deadline));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    const ssize_t k = ::read(fd_, buf, sizeof buf);
    if (k < 0 && errno == EINTR) continue;
    // A read error counts as closed, just like the end of the stream.
    if (k <= 0) {
      Close();
      return true;
    }
  }
  return true;
}

void FrameClient::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace testsupport
