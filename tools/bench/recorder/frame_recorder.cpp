// Records what a server tells one player: listens for the player, connects
// to the server for it, passes every byte both ways unchanged, and writes
// each whole frame the server sends (4-byte big-endian length and text, as
// on the wire) to a file. The benchmarks replay these recordings.
//
// Usage: frame_recorder LISTEN_PORT SERVER_HOST SERVER_PORT FILE
// Prints "listening on PORT" once it listens (port 0 picks a free one) and
// ends when either side closes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, data, n);
    if (w <= 0) return false;
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: frame_recorder LISTEN_PORT SERVER_HOST SERVER_PORT FILE\n");
    return 2;
  }
  FILE* out = std::fopen(argv[4], "wb");
  if (out == nullptr) {
    std::perror(argv[4]);
    return 1;
  }
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[1])));
  socklen_t len = sizeof addr;
  if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    std::perror("listen");
    return 1;
  }
  std::printf("listening on %d\n", ntohs(addr.sin_port));
  std::fflush(stdout);

  const int player = accept(listener, nullptr, nullptr);
  close(listener);
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[3])));
  to.sin_addr.s_addr = inet_addr(argv[2]);
  if (player < 0 || connect(server, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    std::perror("connect");
    return 1;
  }

  std::string pending;  // server bytes not yet part of a whole frame
  char buf[65536];
  pollfd fds[2] = {{player, POLLIN, 0}, {server, POLLIN, 0}};
  while (poll(fds, 2, -1) > 0) {
    for (int k = 0; k < 2; ++k) {
      if (!(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[k].fd, buf, sizeof buf);
      if (n <= 0) {
        std::fclose(out);
        return 0;
      }
      if (!WriteAll(fds[1 - k].fd, buf, static_cast<size_t>(n))) {
        std::fclose(out);
        return 0;
      }
      if (k == 1) {
        pending.append(buf, static_cast<size_t>(n));
        while (pending.size() >= 4) {
          const unsigned char* p = reinterpret_cast<const unsigned char*>(pending.data());
          const size_t frame = 4 + ((size_t{p[0]} << 24) | (size_t{p[1]} << 16) | (size_t{p[2]} << 8) | p[3]);
          if (pending.size() < frame) break;
          std::fwrite(pending.data(), 1, frame, out);
          pending.erase(0, frame);
        }
      }
    }
  }
  std::fclose(out);
  return 0;
}
