/*
 * Runs the global robot against a loopback peer that plays the server. The cycle tests hand
 * captured messages straight to SenseParse instead of sending them, then call Run, which updates
 * wm and timer and answers with a frame. The globals keep their state between tests, so a cycle
 * test first parses a starting time, updates wm and sets the timer to 0.
 */
#include "runtime/robot.h"

#include <gtest/gtest.h>

#include <string>

#include "perception/msgparse.h"
#include "runtime/connection.h"
#include "runtime/timer.h"
#include "support/loopback.h"
#include "support/test_paths.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::LoopbackPeer;

// The captured message with its server time replaced.
std::string MessageAt(const std::string& time) {
  std::string msg = testsupport::ReadFixture("no-vision.txt");
  EXPECT_FALSE(msg.empty()) << "fixture missing";
  const std::string key = "(time (now ";
  const size_t at = msg.find(key);
  // The search starts at the key, so this finds the bracket right after the old number, and just
  // that number is replaced.
  const size_t close = msg.find(')', at);
  return msg.substr(0, at + key.size()) + time + msg.substr(close);
}

class RobotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection.SetHostPort(peer.Port());
    connection.SetSelectTimeoutMs(2000);
    ASSERT_TRUE(robot.Create());
    ASSERT_TRUE(peer.Accept());
    std::string scene;
    // Create already sends the scene frame; reading it here leaves the test's own frame next in
    // line.
    ASSERT_TRUE(peer.ReadFrame(scene));
    ASSERT_EQ(scene, "(scene rsg/agent/nao/nao.rsg)");
  }
  LoopbackPeer peer;
};

TEST(RobotMessages, InitMessage) {
  EXPECT_EQ(Robot::InitMessage(7, "TAVORI"), "(init (unum 7)(teamname TAVORI))");
  EXPECT_EQ(Robot::InitMessage(0, "Alpha"), "(init (unum 0)(teamname Alpha))");
}

TEST_F(RobotTest, InitSendsTheRequestedIdentity) {
  wm.SetCmdUnum(11);
  wm.SetTeamName("Beta");
  EXPECT_TRUE(robot.Init());
  std::string frame;
  ASSERT_TRUE(peer.ReadFrame(frame));
  EXPECT_EQ(frame, "(init (unum 11)(teamname Beta))");
}

TEST_F(RobotTest, EachCycleAdvancesTheTimerByServerStepsAndAnswers) {
  struct Case {
    std::string time;
    long timerAfter;
  };
  SenseParse.Parse(MessageAt("4.26"));
  wm.UpdateAll();
  timer.SetTimer(0);
  // A server step is 0.02 s. Starting from 4.26, 4.28 adds 1, 4.34 adds 3, the repeated 4.34 adds
  // 0, 4.36 adds 1, and 5.00 adds 0.64 / 0.02 = 32, giving 37.
  const Case cases[] = {
      {"4.28", 1}, {"4.34", 4}, {"4.34", 4}, {"4.36", 5}, {"5.00", 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    SenseParse.Parse(MessageAt(c.time));
    EXPECT_TRUE(robot.Run());
    EXPECT_EQ(timer.GetTime(), c.timerAfter);
    std::string frame = "none";
    EXPECT_TRUE(peer.ReadFrame(frame, 2000));
  }
}

TEST_F(RobotTest, TestModeCycleStillUpdatesAndAnswers) {
  wm.SetCmdType(CMD_WALK);
  SenseParse.Parse(MessageAt("1.00"));
  wm.UpdateAll();
  timer.SetTimer(0);
  SenseParse.Parse(MessageAt("1.04"));
  EXPECT_TRUE(robot.Run());
  EXPECT_DOUBLE_EQ(wm.GetServerTime(), 1.04);
  EXPECT_EQ(timer.GetTime(), 2);
  // The command builder still moves the head.
  std::string frame;
  EXPECT_TRUE(peer.ReadFrame(frame, 2000));
  EXPECT_NE(frame.find("(he2 "), std::string::npos) << frame;
}

}  // namespace
