#include "runtime/connection.h"

#include <arpa/inet.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>

namespace {

void PrintSelectFailed() {
  std::cout << "(SelectInput) select failed " << std::strerror(errno) << '\n';
}

}  // namespace

Connection::Connection() : sHostIP("127.0.0.1"), iPlayerPort(3100) {
  std::memset(mBuffer, 0, sizeof(mBuffer));
}

Connection::~Connection() {
  CloseConnection();
}

void Connection::CloseConnection() {
  if (socket_fd >= 0) close(socket_fd);
  socket_fd = -1;
}

void Connection::AttachSocket(int fd) {
  CloseConnection();
  socket_fd = fd;
  bClosedByPeer = false;
}

bool Connection::Connect() {
  CloseConnection();
  bClosedByPeer = false;
  socket_fd = socket(AF_INET, SOCK_STREAM, 0);
  if (socket_fd < 0) {
    std::cout << "socket(): socket failed()" << '\n';
    return false;
  }
  std::memset(&server_addr, 0, sizeof(server_addr));
  server_addr.sin_family = AF_INET;
  server_addr.sin_port = htons(static_cast<uint16_t>(iPlayerPort));
  server_addr.sin_addr.s_addr = inet_addr(sHostIP.c_str());
  if (server_addr.sin_addr.s_addr == INADDR_NONE ||
      connect(socket_fd, reinterpret_cast<sockaddr*>(&server_addr), sizeof(server_addr)) != 0) {
    std::cout << "connection failed" << '\n';
    CloseConnection();
    return false;
  }
  return true;
}

bool Connection::SendMsg(const std::string& msg) {
  // The length prefix and the text leave together from where they are,
  // without a frame of their own.
  const uint32_t len = htonl(static_cast<uint32_t>(msg.size()));
  const char* const parts[2] = {reinterpret_cast<const char*>(&len), msg.data()};
  const size_t sizes[2] = {4, msg.size()};
  const size_t total = 4 + msg.size();
  size_t sent = 0;
  while (sent < total) {
    iovec iov[2];
    int count = 0;
    size_t skip = sent;
    for (int k = 0; k < 2; ++k) {
      if (skip >= sizes[k]) {
        skip -= sizes[k];
        continue;
      }
      iov[count].iov_base = const_cast<char*>(parts[k] + skip);
      iov[count].iov_len = sizes[k] - skip;
      ++count;
      skip = 0;
    }
    msghdr header{};
    header.msg_iov = iov;
    header.msg_iovlen = static_cast<size_t>(count);
    // MSG_NOSIGNAL: a server that has gone must not kill the process with SIGPIPE.
    const ssize_t n = sendmsg(socket_fd, &header, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      std::cout << "sendMessage failed" << '\n';
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool Connection::SelectInput() {
  if (socket_fd < 0 || socket_fd >= FD_SETSIZE) {
    errno = EBADF;
    PrintSelectFailed();
    return false;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(iSelectTimeoutMs);
  while (true) {
    long left_us =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    if (left_us < 0) left_us = 0;
    timeval tv;
    tv.tv_sec = left_us / 1000000;
    tv.tv_usec = left_us % 1000000;
    fd_set readfds;
    FD_ZERO(&readfds);
    FD_SET(socket_fd, &readfds);
    const int r = select(socket_fd + 1, &readfds, nullptr, nullptr, &tv);
    if (r > 0) return true;
    if (r < 0 && errno == EINTR) continue;  // the remaining budget still applies
    PrintSelectFailed();
    return false;
  }
}

long Connection::ReadSome(char* dst, unsigned len, bool waitFirst) {
  // Bytes that are already there are taken at once; only when none are does
  // the wait (with its time-out and messages) begin. A descriptor that is
  // not a usable socket takes the waiting path, which reports it. Where
  // nothing is likely to be there yet (waitFirst), the wait comes first and
  // the attempt that would only find nothing is saved.
  ssize_t n = -1;
  bool nothingYet = true;
  if (socket_fd >= 0 && !waitFirst) {
    n = recv(socket_fd, dst, len, MSG_DONTWAIT);
    nothingYet = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ENOTSOCK ||
                           errno == EBADF);
  }
  if (nothingYet) {
    if (!SelectInput()) return kWaitFailed;
    n = read(socket_fd, dst, len);
  }
  if (n == 0 || (n < 0 && errno == ECONNRESET)) bClosedByPeer = true;
  return static_cast<long>(n);
}

bool Connection::DiscardText(unsigned long n) {
  while (n > 0) {
    const unsigned chunk = n < sizeof(mBuffer) ? static_cast<unsigned>(n) : sizeof(mBuffer);
    const long got = ReadSome(mBuffer, chunk);
    if (got <= 0) return false;
    n -= static_cast<unsigned long>(got);
  }
  std::memset(mBuffer, 0, sizeof(mBuffer));
  return true;
}

bool Connection::ReceiveMsg() {
  std::memset(mBuffer, 0, sizeof(mBuffer));

  unsigned got = 0;
  while (got < 4) {
    // The next frame is usually still on its way when the cycle ends.
    const long n = ReadSome(mBuffer + got, 4 - got, got == 0);
    if (n <= 0) {
      if (n != kWaitFailed) std::cout << " ReadCError! " << '\n';
      return false;
    }
    got += static_cast<unsigned>(n);
  }

  uint32_t netLen;
  std::memcpy(&netLen, mBuffer, 4);
  const uint32_t len = ntohl(netLen);
  if (len > kMaxTextLen) {
    std::cout << "too long message; aborting" << '\n';
    // Drop the frame's text so that the next receive starts on a frame boundary.
    DiscardText(len);
    return false;
  }

  got = 0;
  while (got < len) {
    const long n = ReadSome(mBuffer + 4 + got, len - got);
    if (n <= 0) {
      if (n != kWaitFailed) std::cout << " ReadError! " << '\n';
      return false;
    }
    got += static_cast<unsigned>(n);
  }
  mBuffer[4 + len] = '\0';
  return true;
}

bool Connection::ReceiveMsg(std::string& out) {
  if (!ReceiveMsg()) return false;
  out.assign(mBuffer + 4);
  return true;
}
