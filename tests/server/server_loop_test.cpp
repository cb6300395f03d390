// The server's cycle loop over real loopback sockets, with test-side clients.
#include <gtest/gtest.h>

#include <atomic>

#include <chrono>
#include <sstream>
#include <thread>

#include "practice/server.h"
#include "support/frame_client.h"

using namespace practice;
using testsupport::FrameClient;

namespace {

using Clock = std::chrono::steady_clock;

// Runs a Server on its own thread while the test plays the clients. The log is declared before the
// server that writes to it, so it is built first and destroyed last. Tests read it only after the
// thread has been joined, because the stream has no locking.
struct RunningServer {
  std::ostringstream log;
  Server server;
  std::thread thread;
  int code = -1;

  explicit RunningServer(ServerOptions o) : server(Prepare(o), log) {}
  // Covers tests that leave early through a failed ASSERT: destroying a thread that is still
  // joinable would end the whole program.
  ~RunningServer() { Stop(); }

  static ServerOptions& Prepare(ServerOptions& o) {
    // Port 0 lets the system pick a free port, so a test does not depend on a fixed one being
    // unused. Clients ask for the number through Port() after Start.
    o.port = 0;
    return o;
  }
  bool Start() {
    if (!server.Start()) return false;
    thread = std::thread([this] { code = server.Run(); });
    return true;
  }
  void Stop() {
    server.RequestStop();
    Join();
  }
  void Join() {
    // Not joinable if Start failed or the thread was joined before, so a test may call Stop and
    // the destructor can call it again.
    if (thread.joinable()) thread.join();
  }
  // Waits for Run to end by itself; false if it is still running.
  bool EndsWithin(double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      if (code != -1) {
        Join();
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
};

double TimeOf(const std::string& message) {
  const std::size_t at = message.find("(time (now ");
  // 11 is the length of the searched text, so the number starts right behind it. A message without
  // a time gives -1.
  return at == std::string::npos ? -1 : std::stod(message.substr(at + 11));
}

// Connects, creates the robot and sends init (plus the answer to the first
// message); returns the first message.
std::string Join(FrameClient& c, int port, const std::string& team, int unum) {
  EXPECT_TRUE(c.Connect(port));
  EXPECT_TRUE(c.Send("(scene rsg/agent/nao/nao.rsg)"));
  std::string first;
  // The first message is sent once the scene is known and before init, so it cannot name the robot
  // yet.
  EXPECT_TRUE(c.Receive(first));
  EXPECT_TRUE(c.Send("(init (unum " + std::to_string(unum) + ")(teamname " + team + "))"));
  // An init does not answer a cycle, but this empty frame does. Without it a synchronised server
  // would wait for this player until the time-out.
  EXPECT_TRUE(c.Send(""));
  return first;
}

}  // namespace

TEST(ServerLoop, SynchronisedCyclesWaitForTheAnswer) {
  ServerOptions o;
  o.replyTimeoutMs = 5000;
  RunningServer s(o);
  ASSERT_TRUE(s.Start());
  FrameClient c;
  const std::string first = Join(c, s.server.Port(), "Alpha", 7);
  EXPECT_EQ(first.find("unum"), std::string::npos);
  std::string m;
  ASSERT_TRUE(c.Receive(m));
  EXPECT_NE(m.find("(GS (unum 7) (team left)"), std::string::npos) << m;
  double last = TimeOf(m);
  for (int i = 0; i < 30; ++i) {
    // A slow answer now and then: the clock must not run on without us.
    if (i % 10 == 5) std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_TRUE(c.Send("(he1 0.1)"));
    ASSERT_TRUE(c.Receive(m));
    // The step stays at 0.02 even after the pause of 150 ms, in which a clock tied to real time
    // would have moved on by seven cycles.
    EXPECT_NEAR(TimeOf(m) - last, 0.02, 1e-6) << m.substr(0, 30);
    last = TimeOf(m);
  }
}

TEST(ServerLoop, SetupMessagesDoNotAnswerTheCycle) {
  ServerOptions o;
  o.replyTimeoutMs = 5000;
  RunningServer s(o);
  ASSERT_TRUE(s.Start());
  FrameClient c;
  ASSERT_TRUE(c.Connect(s.server.Port()));
  ASSERT_TRUE(c.Send("(scene rsg/agent/nao/nao.rsg)"));
  std::string m;
  ASSERT_TRUE(c.Receive(m));
  ASSERT_TRUE(c.Send("(init (unum 2)(teamname Alpha))"));
  // The 0.3 s is far below the time-out of 5 s, so silence here means that the server is still
  // waiting for an answer.
  EXPECT_FALSE(c.Receive(m, 0.3));
  ASSERT_TRUE(c.Send("(beam -1 1 0)"));
  EXPECT_FALSE(c.Receive(m, 0.3));
  ASSERT_TRUE(c.Send("(he1 0)"));
  ASSERT_TRUE(c.Receive(m, 2));
  EXPECT_NE(m.find("(unum 2)"), std::string::npos);
  // The two waits of 0.3 s cost no simulated time: the clock has moved by a single cycle.
  EXPECT_DOUBLE_EQ(TimeOf(m), 0.02);
}

TEST(ServerLoop, ASilentPlayerIsReportedAndTheCycleGoesOn) {
  ServerOptions o;
  o.replyTimeoutMs = 100;
  RunningServer s(o);
  ASSERT_TRUE(s.Start());
  FrameClient talker, silent;
  Join(talker, s.server.Port(), "Alpha", 1);
  Join(silent, s.server.Port(), "Alpha", 2);
  std::string m;
  double last = -1;
  int cycles = 0;
  // Six messages could cost up to 0.6 s of waiting. The check below asks for half of that, as some
  // may already be on their way when the clock starts.
  const auto start = Clock::now();
  while (cycles < 6) {
    ASSERT_TRUE(talker.Receive(m, 3));
    ASSERT_TRUE(talker.Send(""));
    // The first message has no predecessor to be compared with; last is still -1 then.
    if (last >= 0) {
      EXPECT_NEAR(TimeOf(m) - last, 0.02, 1e-6);
    }
    last = TimeOf(m);
    ++cycles;
  }
  // Every cycle with the silent player waits out its time-out.
  EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), 0.3);
  // Stopping joins the server thread, so the log is complete and no longer being written when it
  // is read.
  s.Stop();
  EXPECT_NE(s.log.str().find("player left 2 did not answer within 100 ms"), std::string::npos) << s.log.str();
}

TEST(ServerLoop, RefusalsCloseOnlyTheOffendingConnection) {
  ServerOptions o;
  o.replyTimeoutMs = 10000;  // long enough that a loaded machine never trips it
  RunningServer s(o);
  ASSERT_TRUE(s.Start());
  const int port = s.server.Port();
  FrameClient alpha;
  Join(alpha, port, "Alpha", 1);
  // Alpha answers every cycle from a thread of its own, so the server never
  // waits on it while the refused connections come and go.
  std::atomic<bool> stop{false};
  // Written by the pump thread and read by the test, hence atomic.
  std::atomic<int> answered{0};
  std::thread pump([&] {
    std::string m;
    while (!stop) {
      // The limit of 0.2 s brings the thread back to check the stop flag even when no more
      // messages arrive.
      if (alpha.Receive(m, 0.2) && alpha.Send("")) ++answered;
    }
  });
  auto cyclesGoOn = [&] {
    // One answer may already be under way when this is called, so two more are needed to show that
    // cycles still run. The wait gives up after 500 pauses of 10 ms, about 5 s.
    const int before = answered;
    for (int i = 0; i < 500 && answered < before + 2; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(answered, before + 2);
  };
  cyclesGoOn();
  struct Case {
    std::vector<std::string> frames;
    // Sent as it stands, without a length being added, so that a case can supply a false prefix.
    // The bytes 7f ff ff ff announce the 2147483647 bytes named in the log.
    std::string raw;
  } cases[] = {
      {{"(init (unum 3)(teamname Alpha))"}, ""},                              // no scene first
      {{}, std::string("\x7f\xff\xff\xff", 4) + "garbage"},                     // absurd length
      {{"(scene rsg/agent/nao/nao.rsg)(init (unum x)(teamname Beta))"}, ""},    // malformed init
      {{"(scene rsg/agent/nao/nao.rsg)(init (unum 1)(teamname Alpha))"}, ""},   // number taken
  };
  for (const auto& c : cases) {
    FrameClient bad;
    ASSERT_TRUE(bad.Connect(port));
    for (const auto& f : c.frames) {
      ASSERT_TRUE(bad.Send(f));
    }
    if (!c.raw.empty()) {
      ASSERT_TRUE(bad.SendRaw(c.raw));
    }
    EXPECT_TRUE(bad.WaitClosed(3)) << (c.frames.empty() ? "raw" : c.frames[0]);
    // Alpha must still get its cycles after each refusal, not just at the end.
    cyclesGoOn();
  }
  FrameClient beta, gamma;
  std::string m;
  Join(beta, port, "Beta", 0);
  // Alpha and Beta are the two teams, so Gamma is one too many. Its number 0 rules out a taken
  // number as the reason.
  ASSERT_TRUE(gamma.Connect(port));
  ASSERT_TRUE(gamma.Send("(scene rsg/agent/nao/nao.rsg)(init (unum 0)(teamname Gamma))"));
  EXPECT_TRUE(gamma.WaitClosed(3));
  ASSERT_TRUE(beta.Receive(m, 3));
  // Beta sent number 0 and was given 1. That Alpha also has a number 1 does not matter, since
  // numbers are taken per team.
  EXPECT_NE(m.find("(unum 1) (team right)"), std::string::npos);
  // The server stops while the pump is still answering. In the other order Alpha would fall silent
  // and could put a "did not answer" line into the log, which is ruled out below.
  s.Stop();
  stop = true;
  pump.join();
  const std::string log = s.log.str();
  EXPECT_EQ(log.find("did not answer"), std::string::npos) << log;
  for (const char* line : {"refused: the first message must be (scene rsg/agent/nao/nao.rsg)",
                           "left: announced a frame of 2147483647 bytes", "refused: malformed init",
                           "refused: uniform number 1 of Alpha is taken", "refused: a third team Gamma"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

TEST(ServerLoop, RealTimeModeDoesNotWait) {
  ServerOptions o;
  o.realtime = true;
  RunningServer s(o);
  ASSERT_TRUE(s.Start());
  FrameClient c;
  Join(c, s.server.Port(), "Alpha", 1);
  std::string m;
  ASSERT_TRUE(c.Receive(m));
  const double t0 = TimeOf(m);
  const auto start = Clock::now();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(c.Receive(m));  // never answering
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  EXPECT_NEAR(TimeOf(m) - t0, 0.2, 1e-6);
  // Ten cycles take 0.2 s of real time; the lower bound leaves some room for a message read late
  // before the clock started. There is no upper bound, so a slow machine passes.
  EXPECT_GE(wall, 0.17);
}

TEST(ServerLoop, StopsWhenTheTimelineEndsOrEveryoneHasLeft) {
  {
    ServerOptions o;
    std::string error;
    ASSERT_TRUE(o.scenario.timeline.Parse("PlayOn:0.1", error));
    RunningServer s(o);
    ASSERT_TRUE(s.Start());
    FrameClient c;
    Join(c, s.server.Port(), "Alpha", 1);
    std::string m;
    int messages = 0;
    while (c.Receive(m, 3)) {
      ++messages;
      // The result is not checked, since the server may already have closed the connection after
      // its last message.
      c.Send("");
    }
    // No stop has been requested, so the end has to come from the server itself.
    EXPECT_TRUE(s.EndsWithin(3));
    EXPECT_EQ(s.code, 0);
    // After the first message (before init), 0.1 s of scenario time from the
    // cycle after init on; then the server closes the connection.
    EXPECT_EQ(messages, 5);
    EXPECT_NE(s.log.str().find("stopping: timeline finished"), std::string::npos);
  }
  {
    ServerOptions o;
    RunningServer s(o);
    ASSERT_TRUE(s.Start());
    FrameClient c;
    Join(c, s.server.Port(), "Alpha", 1);
    std::string m;
    // This message follows the init, so the player has joined before it leaves. With no timeline
    // set, its leaving is what ends the run.
    ASSERT_TRUE(c.Receive(m));
    c.Close();
    EXPECT_TRUE(s.EndsWithin(3));
    EXPECT_NE(s.log.str().find("stopping: all players left"), std::string::npos);
  }
}
