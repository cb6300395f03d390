// The built player against a server that misbehaves on the wire: it goes
// away in the middle of a frame, falls silent, sends frames too long, in
// single bytes or full of random bytes. The player must end promptly when the
// server is gone, never spin, and otherwise answer every readable frame once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback.h"
#include "support/practice_server.h"
#include "support/process.h"
#include "support/test_paths.h"

using namespace testsupport;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

// CPU seconds (user and system) a running process has used so far.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = stat.rfind(')');  // the command name may hold blanks
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;  // state .. cmajflt
  long utime = 0, stime = 0;
  fields >> utime >> stime;
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Perceptor message n of a steady stream: the captured messages with the
// server clock advanced by one cycle per message, vision every third one.
std::string Message(int n) {
  static const std::string vision = ReadFixture("playon.txt");
  static const std::string blind = ReadFixture("no-vision.txt");
  std::string m = n % 3 == 0 ? vision : blind;
  const std::string key = "(time (now ";
  const std::size_t at = m.find(key);
  const std::size_t end = m.find(')', at);
  char now[32];
  std::snprintf(now, sizeof now, "%.2f", 30.0 + 0.02 * n);
  if (at != std::string::npos && end != std::string::npos)
    m.replace(at + key.size(), end - at - key.size(), now);
  return m;
}

// The first message with the identity of a defender on the left.
std::string IdentityMessage() {
  std::string m = ReadFixture("identity-unum7-left.txt");
  const std::size_t at = m.find("(unum 7)");
  if (at != std::string::npos) m.replace(at, 8, "(unum 2)");
  return m;
}

class NetworkFault : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(ReadFixture("playon.txt").empty()) << "fixtures missing";
    dir_ = MakeTempDir("network-fault");
  }

  // Starts a player against a fresh peer and plays the opening: scene, the
  // identity message, init, the first command.
  void Open() {
    peer_.reset(new LoopbackPeer());
    player_.reset(new LoggedProcess());
    log_ = dir_ + "/player" + std::to_string(++players_) + ".log";
    ASSERT_TRUE(player_->Start(PlayerPath(), {"--port=" + std::to_string(peer_->Port()), "--unum=2"}, log_));
    ASSERT_TRUE(peer_->Accept(10000));
    std::string frame;
    ASSERT_TRUE(peer_->ReadFrame(frame, 10000));
    ASSERT_EQ(frame, "(scene rsg/agent/nao/nao.rsg)");
    ASSERT_TRUE(peer_->SendFrame(IdentityMessage()));
    ASSERT_TRUE(peer_->ReadFrame(frame, 10000));
    ASSERT_EQ(frame, "(init (unum 2)(teamname TAVORI))");
    ASSERT_TRUE(ReadAnswer(frame)) << "no first command";
  }

  // The next command, skipping beams (sent as messages of their own).
  bool ReadAnswer(std::string& command, int timeoutMs = 5000) {
    while (peer_->ReadFrame(command, timeoutMs)) {
      if (command.compare(0, 6, "(beam ") != 0) return true;
    }
    return false;
  }

  // Sends message n and expects exactly one command back.
  void Exchange(int n, std::vector<std::string>* answers = nullptr) {
    ASSERT_TRUE(peer_->SendFrame(Message(n)));
    std::string command;
    ASSERT_TRUE(ReadAnswer(command)) << "no answer to message " << n << "\n" << Log();
    if (answers) answers->push_back(command);
  }

  // Nothing more arrives within a short while (no answer to a frame that
  // was not read, no extra answer).
  void ExpectNothingMore() {
    std::string extra;
    EXPECT_FALSE(ReadAnswer(extra, 300)) << "unexpected: " << extra;
  }

  // The player's console: it writes through a buffer, so the whole of it is
  // there only once the player has ended. The server leaves to end it.
  std::string FinalLog() {
    peer_->CloseClient();
    int status = -1;
    EXPECT_TRUE(player_->Wait(2.0, status));
    return Log();
  }

  std::string Log() const { return ReadWholeFile(log_); }

  std::string dir_;
  std::string log_;
  int players_ = 0;
  std::unique_ptr<LoopbackPeer> peer_;
  std::unique_ptr<LoggedProcess> player_;
};

TEST_F(NetworkFault, ServerGoneEndsThePlayerWithinASecond) {
  const std::string text = Message(1);
  struct Case {
    const char* where;
    std::string lastBytes;  // sent just before the server closes
  };
  const Case cases[] = {
      {"between frames", ""},
      {"inside the length prefix", FramePrefix(text.size()).substr(0, 2)},
      {"after the length prefix", FramePrefix(text.size())},
      {"inside the text", FramePrefix(text.size()) + text.substr(0, text.size() / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Open();
    Exchange(0);
    if (!c.lastBytes.empty()) {
      ASSERT_TRUE(peer_->SendRaw(c.lastBytes));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const Clock::time_point closed = Clock::now();
    peer_->CloseClient();
    int status = -1;
    ASSERT_TRUE(player_->Wait(1.0, status)) << "still running a second after the server left\n" << Log();
    EXPECT_LT(SecondsSince(closed), 1.0);
    EXPECT_EQ(status, 1) << Log();
    const std::string log = Log();
    EXPECT_NE(log.find("server closed the connection\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("没有获取信息"), std::string::npos) << "kept receiving after the end\n" << log;
  }
}

TEST_F(NetworkFault, TwelveSecondsOfSilenceThenPlayResumes) {
  Open();
  for (int n = 0; n < 3; ++n) Exchange(n);
  const double cpuBefore = CpuSeconds(player_->Pid());
  std::this_thread::sleep_for(std::chrono::seconds(12));
  const double cpuSilent = CpuSeconds(player_->Pid()) - cpuBefore;
  EXPECT_LT(cpuSilent, 0.3) << "the player spun while the server was silent";
  EXPECT_TRUE(player_->Running());
  // Frames come again: every one is answered, one for one.
  std::vector<std::string> answers;
  for (int n = 3; n < 10; ++n) Exchange(n, &answers);
  ExpectNothingMore();
  EXPECT_EQ(answers.size(), 7u);
  const std::string log = FinalLog();
  EXPECT_NE(log.find("(SelectInput) select failed "), std::string::npos) << log;
  EXPECT_NE(log.find("没有获取信息"), std::string::npos) << log;
}

TEST_F(NetworkFault, OverLongFrameIsDroppedAndPlayStaysInStep) {
  const unsigned long lengths[] = {16380, 100000, 3000000};
  for (unsigned long length : lengths) {
    SCOPED_TRACE(length);
    Open();
    Exchange(0);
    // Parentheses and digits, so that nothing of it could pass as a message.
    std::string junk(length, '(');
    for (std::size_t i = 1; i < junk.size(); i += 2) junk[i] = '7';
    std::thread writer([&] { peer_->SendRaw(FramePrefix(length) + junk); });
    ExpectNothingMore();  // the over-long frame gets no answer
    writer.join();
    for (int n = 1; n < 8; ++n) Exchange(n);
    ExpectNothingMore();
    EXPECT_TRUE(player_->Running());
    const std::string log = FinalLog();
    EXPECT_NE(log.find("too long message; aborting"), std::string::npos) << log;
  }
}

TEST_F(NetworkFault, FramesInSingleBytesGetTheSameAnswers) {
  // The same messages once as whole frames, once a byte at a time with pauses
  // so that every read finds a single byte: the player must not see a
  // difference.
  std::vector<std::string> whole, bytewise;
  Open();
  for (int n = 0; n < 6; ++n) Exchange(n, &whole);
  Open();
  for (int n = 0; n < 6; ++n) {
    const std::string frame = FramePrefix(Message(n).size()) + Message(n);
    for (char b : frame) {
      ASSERT_TRUE(peer_->SendRaw(std::string(1, b)));
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    std::string command;
    ASSERT_TRUE(ReadAnswer(command)) << "no answer to message " << n;
    bytewise.push_back(command);
  }
  ExpectNothingMore();
  EXPECT_EQ(bytewise, whole);
}

TEST_F(NetworkFault, RandomBytesFrameIsAnsweredAndPlayGoesOn) {
  std::mt19937 random(20240615);
  Open();
  Exchange(0);
  for (int k = 0; k < 5; ++k) {
    std::string noise(1 + random() % 3000, '\0');
    for (char& c : noise) c = static_cast<char>(random() & 0xff);
    ASSERT_TRUE(peer_->SendFrame(noise));
    std::string command;
    ASSERT_TRUE(ReadAnswer(command)) << "no answer to random frame " << k << "\n" << Log();
    EXPECT_EQ(command.find("nan"), std::string::npos) << command;
    EXPECT_EQ(command.find("inf"), std::string::npos) << command;
    Exchange(k + 1);
  }
  ExpectNothingMore();
  EXPECT_TRUE(player_->Running());
}

}  // namespace
