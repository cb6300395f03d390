/*
 * Exercises Connection over a real loopback socket, with LoopbackPeer acting as the server. A
 * frame is a four-byte length followed by its text; the tests send whole, split, oversized and
 * cut-off frames and check the result, the output string, the printed line and IsClosedByPeer.
 * Where one side could block or must send slowly, a second thread does its part and is joined
 * afterwards. Printed text is checked by starting a gtest capture and ending it with CapturedOut.
 */
#include "runtime/connection.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "support/loopback.h"
#include "support/test_paths.h"

namespace {

using testsupport::FramePrefix;
using testsupport::LoopbackPeer;

// gtest captures the descriptor, so text still in the buffer of std::cout would be missed without
// the flush. The call also ends the capture, so each one can be read just once.
std::string CapturedOut() {
  std::cout.flush();
  return ::testing::internal::GetCapturedStdout();
}

// A connection to a fresh loopback peer, with a short select time-out.
class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn.SetHostPort(peer.Port());
    conn.SetSelectTimeoutMs(2000);
    // Connect can succeed before Accept on the same thread because the kernel completes the
    // handshake for a listening socket.
    ASSERT_TRUE(conn.Connect());
    ASSERT_TRUE(peer.Accept());
  }

  // Writes the bytes one piece at a time with pauses, so each read sees only part.
  std::thread Trickle(std::string bytes, size_t piece) {
    // The bytes are copied into the thread, which runs on after this function returns. It also
    // uses the fixture's peer, so the caller must join it before the test ends.
    return std::thread([this, bytes, piece] {
      for (size_t i = 0; i < bytes.size(); i += piece) {
        peer.SendRaw(bytes.substr(i, piece));
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
      }
    });
  }

  LoopbackPeer peer;
  Connection conn;
};

TEST_F(ConnectionTest, ReceivesWholeFrames) {
  const std::string fixture = testsupport::ReadFixture("playon.txt");
  ASSERT_FALSE(fixture.empty()) << "fixture missing";
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"(time (now 1.00))", "(time (now 1.00))"},
      {"", ""},
      {std::string(Connection::kMaxTextLen, 'x'), std::string(Connection::kMaxTextLen, 'x')},
      {std::string("(a)\0(b)", 7), "(a)"},  // text stops at a zero byte
      {fixture, fixture},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(peer.SendFrame(c.text));
  }
  ASSERT_TRUE(peer.SendFrame("(after)"));
  for (const Case& c : cases) {
    // The non-empty start value shows that an empty frame really clears the string.
    std::string out = "stale";
    ASSERT_TRUE(conn.ReceiveMsg(out));
    EXPECT_EQ(out, c.expected);
  }
  std::string out;
  ASSERT_TRUE(conn.ReceiveMsg(out));  // each call consumed exactly one frame
  EXPECT_EQ(out, "(after)");
}

TEST_F(ConnectionTest, AccumulatesFramesDeliveredInPieces) {
  const std::string text = "(GS (t 0.00) (pm BeforeKickOff))(hear 0.0 self hello)";
  struct Case {
    size_t piece;
  };
  // Pieces of 1 and 3 bytes split the four-byte prefix itself; with 7 the first piece holds the
  // prefix and three bytes of text.
  for (const Case c : {Case{1}, Case{3}, Case{7}}) {
    std::thread writer = Trickle(FramePrefix(text.size()) + text, c.piece);
    std::string out;
    EXPECT_TRUE(conn.ReceiveMsg(out)) << c.piece;
    EXPECT_EQ(out, text);
    writer.join();
  }
}

TEST_F(ConnectionTest, OverlongFrameIsRefusedAndSkipped) {
  const std::string big(Connection::kMaxTextLen + 1, 'y');
  const std::string huge(100000, 'z');
  // A separate thread sends, since the large frame might not fit into the socket buffers until
  // ReceiveMsg drains them.
  std::thread writer([&] {
    peer.SendFrame(big);
    peer.SendFrame("(next)");
    peer.SendFrame(huge);
    peer.SendFrame("(last)");
  });
  ::testing::internal::CaptureStdout();
  std::string out = "kept";
  EXPECT_FALSE(conn.ReceiveMsg(out));
  EXPECT_EQ(out, "kept");
  EXPECT_EQ(CapturedOut(), "too long message; aborting\n");
  // Refusing a frame still consumes its body, so the next call starts at the following prefix.
  ASSERT_TRUE(conn.ReceiveMsg(out));
  EXPECT_EQ(out, "(next)");
  EXPECT_FALSE(conn.ReceiveMsg(out));
  ASSERT_TRUE(conn.ReceiveMsg(out));
  EXPECT_EQ(out, "(last)");
  writer.join();
  EXPECT_FALSE(conn.IsClosedByPeer());
}

TEST_F(ConnectionTest, EndOfStreamIsReportedAtOnceEveryTime) {
  peer.CloseClient();
  for (int i = 0; i < 3; ++i) {
    ::testing::internal::CaptureStdout();
    const auto start = std::chrono::steady_clock::now();
    std::string out = "kept";
    EXPECT_FALSE(conn.ReceiveMsg(out));
    // Half a second is well under the select time-out of 2000 ms, so the end of the stream is told
    // apart from silence.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(CapturedOut(), " ReadCError! \n");
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(conn.IsClosedByPeer());
  }
}

TEST_F(ConnectionTest, EndOfStreamInsideTheText) {
  // Ten bytes are announced and four arrive, so the end comes within the text and prints
  // ReadError, not the ReadCError of a missing prefix.
  peer.SendRaw(FramePrefix(10) + "(abc");
  peer.CloseClient();
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(conn.ReceiveMsg());
  EXPECT_EQ(CapturedOut(), " ReadError! \n");
  EXPECT_TRUE(conn.IsClosedByPeer());
}

TEST_F(ConnectionTest, SilenceTimesOut) {
  conn.SetSelectTimeoutMs(150);
  struct Case {
    std::string sent;  // what arrives before the silence
  };
  // The first case waits for a prefix, the second for the rest of a ten-byte text. The partial
  // frame comes last because it leaves the stream in mid-frame.
  for (const Case& c : {Case{""}, Case{FramePrefix(10) + "(ab"}}) {
    peer.SendRaw(c.sent);
    ::testing::internal::CaptureStdout();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(conn.ReceiveMsg());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const std::string printed = CapturedOut();
    // The time-out's own line, and no read error after it: nothing was read.
    EXPECT_EQ(printed.rfind("(SelectInput) select failed ", 0), 0u) << printed;
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
    EXPECT_GE(elapsed, std::chrono::milliseconds(140));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1500));
    EXPECT_FALSE(conn.IsClosedByPeer());
  }
}

TEST(ConnectionDefaults, DefaultsAndUnconnectedUse) {
  Connection conn;
  EXPECT_EQ(conn.GetHostIP(), "127.0.0.1");
  EXPECT_EQ(conn.GetHostPort(), 3100);
  EXPECT_EQ(conn.GetSelectTimeoutMs(), 10000);
  EXPECT_EQ(conn.GetSocket(), -1);
  // Unconnected: fails cleanly instead of touching an invalid descriptor.
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(conn.ReceiveMsg());
  EXPECT_FALSE(conn.SendMsg("(x)"));
  const std::string printed = CapturedOut();
  EXPECT_NE(printed.find("(SelectInput) select failed "), std::string::npos);
  EXPECT_NE(printed.find("sendMessage failed\n"), std::string::npos);
}

TEST(ConnectionConnect, FailsOnRefusedPortOrBadAddress) {
  int closedPort;
  {
    // Nobody listens on this port once the peer is destroyed, so connecting to it is refused.
    LoopbackPeer gone;
    closedPort = gone.Port();
  }
  struct Case {
    std::string host;
    int port;
  };
  for (const Case& c :
       {Case{"127.0.0.1", closedPort}, Case{"not.an.address", 3100}, Case{"", 3100}}) {
    Connection conn;
    conn.SetHostIP(c.host);
    conn.SetHostPort(c.port);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(conn.Connect()) << c.host;
    EXPECT_EQ(CapturedOut(), "connection failed\n");
    EXPECT_EQ(conn.GetSocket(), -1);
  }
}

TEST_F(ConnectionTest, SendsFramedMessages) {
  struct Case {
    std::string text;
  };
  // The large one exceeds the socket buffers, so the write is completed in parts.
  const Case cases[] = {{""}, {"(scene rsg/agent/nao/nao.rsg)"}, {std::string(4000000, 'k')}};
  for (const Case& c : cases) {
    std::string raw;
    // The reader must run during SendMsg, or the 4000000-byte text would fill the buffers and the
    // send could not finish.
    std::thread reader([&] { peer.ReadExact(4 + c.text.size(), raw); });
    EXPECT_TRUE(conn.SendMsg(c.text));
    reader.join();
    EXPECT_EQ(raw, FramePrefix(c.text.size()) + c.text);
  }
}

TEST_F(ConnectionTest, SendingToAGoneServerFailsWithoutKillingTheProcess) {
  peer.CloseClient();
  std::string ignored;
  conn.ReceiveMsg(ignored);  // sees the end of the stream
  ::testing::internal::CaptureStdout();
  bool failed = false;
  // The first send after the peer has closed can still succeed, as the kernel merely takes the
  // bytes; the failure shows once the peer's reset has arrived. Hence up to 50 tries, 5 ms apart.
  for (int i = 0; i < 50 && !failed; ++i) {
    failed = !conn.SendMsg("(he1 0.00)");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(failed);
  EXPECT_NE(CapturedOut().find("sendMessage failed\n"), std::string::npos);
}

}  // namespace
