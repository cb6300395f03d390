/*
 * Carries length-prefixed messages over one TCP socket. ReadSome collects received bytes in a
 * buffer and NextFrame cuts whole messages from it, so after one read the caller takes frames
 * until NextFrame returns false. A length above the limit marks the stream broken, and both then
 * refuse until a new Connect succeeds.
 */
#include "standin/link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace standin {

namespace {

// Far above any perceptor message; a longer length means the stream is lost.
const std::uint32_t kMaxFrame = 1u << 20;

}  // namespace

Link::~Link() { Close(); }

bool Link::Connect(const std::string& host, int port) {
  Close();
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  // inet_pton accepts only dotted IPv4 text, so a host name such as localhost fails here, before a
  // socket exists.
  if (port <= 0 || port > 65535 || inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) return false;
  mFd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (mFd < 0) return false;
  if (::connect(mFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    Close();
    return false;
  }
  int one = 1;
  ::setsockopt(mFd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  mBuffer.clear();
  mBroken = false;
  return true;
}

void Link::Close() {
  if (mFd >= 0) ::close(mFd);
  mFd = -1;
}

bool Link::Send(const std::string& text) {
  if (mFd < 0) return false;
  const std::uint32_t n = htonl(static_cast<std::uint32_t>(text.size()));
  std::string frame(reinterpret_cast<const char*>(&n), 4);
  frame += text;
  std::size_t done = 0;
  while (done < frame.size()) {
    // One call may take only part of the frame, hence the loop. MSG_NOSIGNAL turns a closed peer
    // into an error return instead of a SIGPIPE.
    const ssize_t sent = ::send(mFd, frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

bool Link::ReadSome() {
  if (mFd < 0 || mBroken) return false;
  char chunk[65536];
  ssize_t got;
  do {
    got = ::recv(mFd, chunk, sizeof chunk, 0);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return false;
  mBuffer.append(chunk, static_cast<std::size_t>(got));
  // Only the length at the front of the buffer is tested here; NextFrame tests those of later
  // frames.
  if (mBuffer.size() >= 4) {
    const auto* b = reinterpret_cast<const unsigned char*>(mBuffer.data());
    const std::uint32_t n = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
    if (n > kMaxFrame) mBroken = true;
  }
  return !mBroken;
}

bool Link::NextFrame(std::string& text) {
  if (mBroken || mBuffer.size() < 4) return false;
  const auto* b = reinterpret_cast<const unsigned char*>(mBuffer.data());
  const std::uint32_t n = (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
  if (n > kMaxFrame) {
    mBroken = true;
    return false;
  }
  // With n = 5 the frame needs 9 bytes; a shorter buffer stays untouched until more arrives.
  if (mBuffer.size() < 4 + std::size_t(n)) return false;
  text.assign(mBuffer, 4, n);
  mBuffer.erase(0, 4 + std::size_t(n));
  return true;
}

}  // namespace standin
