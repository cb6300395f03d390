#include "harness/frame_stream.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include "runtime/connection.h"

namespace fuzzharness {

namespace {

uint32_t BigEndian32(const std::string& s, std::size_t at) {
  uint32_t n = 0;
  for (std::size_t i = 0; i < 4; ++i) n = (n << 8) | static_cast<unsigned char>(s[at + i]);
  return n;
}

// Writes what the socket takes without blocking; returns the count.
std::size_t WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

}  // namespace

FrameReadResult ReadFramesFrom(const std::string& stream) {
  FrameReadResult result;
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) return result;
  // Room for the whole stream, so that writing it all up front never blocks.
  const int room = static_cast<int>(4 * kMaxStream);
  setsockopt(fds[1], SOL_SOCKET, SO_SNDBUF, &room, sizeof(room));
  setsockopt(fds[0], SOL_SOCKET, SO_RCVBUF, &room, sizeof(room));
  result.written = WriteAll(fds[1], stream.substr(0, kMaxStream));
  shutdown(fds[1], SHUT_WR);

  Connection conn;
  conn.SetSelectTimeoutMs(1000);
  conn.AttachSocket(fds[0]);  // the connection closes it
  // Every failed receive either consumes bytes or meets the end of the
  // stream, so this bound is never reached by a sound reader.
  const int maxFailures = static_cast<int>(result.written / 4) + 2;
  std::string text;
  while (result.failures <= maxFailures) {
    if (conn.ReceiveMsg(text)) {
      result.frames.push_back(text);
    } else {
      ++result.failures;
      if (conn.IsClosedByPeer()) {
        result.endSeen = true;
        break;
      }
    }
  }
  close(fds[1]);
  return result;
}

std::vector<std::string> ReferenceFrames(const std::string& stream) {
  std::vector<std::string> frames;
  std::size_t at = 0;
  while (stream.size() - at >= 4) {
    const uint32_t len = BigEndian32(stream, at);
    at += 4;
    if (stream.size() - at < len) break;
    if (len <= Connection::kMaxTextLen) {
      const std::string text = stream.substr(at, len);
      frames.push_back(text.substr(0, text.find('\0')));
    }
    at += len;
  }
  return frames;
}

}  // namespace fuzzharness
