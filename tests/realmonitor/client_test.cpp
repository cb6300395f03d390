// The client over a real socket: a stand-in server sends the recorded
// stream in pieces and reads what the client sends back.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "monitor/client.h"
#include "realmonitor/recording.h"

namespace {

using realmonitor::MonitorClient;

// Plays the server side of a monitor connection on loopback inside the test process, so the
// client's framing, sending and error handling run over real TCP. Each listener is bound and
// listening before the client connects, so a connection can queue even if the server thread has
// not reached Accept yet.
class Listener {
 public:
  Listener() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes the kernel pick a free port, which getsockname then reads back for Port().
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 1);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~Listener() { ::close(fd_); }
  int Port() const { return port_; }
  int Accept() { return ::accept(fd_, nullptr, nullptr); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Returns fewer than n bytes if the peer closes or the read fails.
std::string ReadExactly(int fd, size_t n) {
  std::string out;
  char buf[256];
  while (out.size() < n) {
    const ssize_t got = ::read(fd, buf, std::min(sizeof buf, n - out.size()));
    if (got <= 0) break;
    out.append(buf, static_cast<size_t>(got));
  }
  return out;
}

TEST(MonitorClient, ReadsEveryFrameAndSendsFramedCommands) {
  const std::string bytes = realmonitortest::RecordingBytes();
  const size_t frames = realmonitortest::RecordingFrames().size();
  Listener listener;
  std::string received;
  std::thread server([&] {
    const int c = listener.Accept();
    // Pieces of 777 bytes ignore frame borders, so the client must join partial frames; the last
    // piece may be shorter.
    for (size_t at = 0; at < bytes.size(); at += 777) {
      const size_t n = std::min<size_t>(777, bytes.size() - at);
      if (::send(c, bytes.data() + at, n, MSG_NOSIGNAL) <= 0) break;
    }
    // Four length bytes plus the 33 characters of the command.
    received = ReadExactly(c, 4 + 33);
    ::close(c);
  });
  MonitorClient client;
  ASSERT_TRUE(client.Connect("127.0.0.1", listener.Port(), 5));
  realmonitor::Truth truth;
  size_t got = 0;
  while (client.Next(truth, 5) == MonitorClient::Status::kFrame) {
    if (got++ == 0) {
      EXPECT_EQ(truth.robots.size(), 2u);
      EXPECT_TRUE(client.Send("(ball (pos 1 0 0.042)(vel 0 0 0))"));
    }
  }
  // The thread writes received, so it may be read only after the join.
  server.join();
  EXPECT_EQ(got, frames);
  EXPECT_EQ(received.substr(4), "(ball (pos 1 0 0.042)(vel 0 0 0))");
  // The length prefix is big-endian: 0x21 is 33. The explicit size keeps the leading zero bytes.
  EXPECT_EQ(received.substr(0, 4), std::string("\0\0\0\x21", 4));
  EXPECT_EQ(truth.teamRight, "Beta");
  EXPECT_FALSE(client.Connected());
}

TEST(MonitorClient, ConnectGivesUpWhenNothingListens) {
  int port = 0;
  {
    Listener gone;
    // The listener closes at the end of this scope, leaving a port number nobody listens on.
    port = gone.Port();
  }
  MonitorClient client;
  EXPECT_FALSE(client.Connect("127.0.0.1", port, 0.3));
  EXPECT_FALSE(client.Error().empty());
  EXPECT_FALSE(client.Send("(kickOff Left)"));
}

TEST(MonitorClient, AnOversizedFrameIsAnErrorThatEndsTheStream) {
  Listener listener;
  std::thread server([&] {
    const int c = listener.Accept();
    // Read big-endian, the prefix claims 0x7f000000 bytes, about 2.1 billion, with only three
    // following.
    const std::string bad("\x7f\x00\x00\x00(((", 7);
    ::send(c, bad.data(), bad.size(), MSG_NOSIGNAL);
    // Keeps the connection open, so the error comes from the length and not from an end of stream.
    ReadExactly(c, 1);
    ::close(c);
  });
  MonitorClient client;
  ASSERT_TRUE(client.Connect("127.0.0.1", listener.Port(), 5));
  realmonitor::Truth truth;
  EXPECT_EQ(client.Next(truth, 5), MonitorClient::Status::kError);
  EXPECT_TRUE(client.StreamDamaged());
  // Closing comes before the join because the thread waits in ReadExactly until this end closes.
  client.Close();
  server.join();
}

}  // namespace
