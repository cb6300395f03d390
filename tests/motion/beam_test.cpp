// Beams: the message, the five-cycle sequence and the delayed start.
#include <gtest/gtest.h>

#include <string>

#include "motion/acthandle.h"
#include "runtime/connection.h"
#include "runtime/timer.h"
#include "support/loopback.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::LoopbackPeer;

// The global connection linked to a loopback peer that reads what is sent.
class BeamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection.SetHostIP("127.0.0.1");
    connection.SetHostPort(peer.Port());
    ASSERT_TRUE(connection.Connect());
    ASSERT_TRUE(peer.Accept());
  }
  void TearDown() override { connection.CloseConnection(); }

  // The next message sent, or "none" when nothing arrives soon.
  std::string Sent() {
    std::string text;
    return peer.ReadFrame(text, 100) ? text : "none";
  }

  LoopbackPeer peer;
};

TEST_F(BeamTest, MessageCarriesPositionAndFacing) {
  const std::pair<Vector, std::string> cases[] = {
      {Vector(-3, 1.5, 90), "(beam -3 1.5 90)"},
      {Vector(-1, -0.5, 0.042), "(beam -1 -0.5 0.042)"},
      {Vector(-0.123456789, 10.5, -180), "(beam -0.123457 10.5 -180)"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(ACT.Beam(c.first));
    EXPECT_EQ(Sent(), c.second);
  }
}

TEST_F(BeamTest, SequenceSendsOneBeamPerCallAndFinishesOnTheLast) {
  wm.m_FallState = FALL_DOWN;
  timer.SetTimer(7);  // a motion under way is abandoned at the end
  const Vector pos(-4, 2, 0);
  const bool expected[] = {false, false, false, false, true};
  for (bool e : expected) {
    EXPECT_EQ(ACT.Beam(pos, 5, false), e);
    EXPECT_EQ(Sent(), "(beam -4 2 0)");
    if (!e) {
      EXPECT_EQ(wm.m_FallState, FALL_DOWN);
    }
  }
  EXPECT_EQ(Sent(), "none");
  EXPECT_EQ(wm.m_FallState, FALL_NONE);
  EXPECT_FALSE(timer.IsTimerRun());

  // The count starts again for the next sequence.
  EXPECT_FALSE(ACT.Beam(pos, 2, false));
  EXPECT_TRUE(ACT.Beam(pos, 2, false));
  EXPECT_EQ(Sent(), "(beam -4 2 0)");
  EXPECT_EQ(Sent(), "(beam -4 2 0)");
}

TEST_F(BeamTest, ClearAndEmptySequencesSendNothing) {
  EXPECT_TRUE(ACT.Beam(Vector(1, 1, 0), 5, true));
  EXPECT_TRUE(ACT.Beam(Vector(1, 1, 0), 0, false));
  EXPECT_TRUE(ACT.Beam(Vector(1, 1, 0), -3, false));
  EXPECT_EQ(Sent(), "none");
}

TEST_F(BeamTest, DelayedBeamWaitsByServerTime) {
  const Vector pos(-2, 0, 0);
  // Server times as the parser reads them; the delay of 10 is 0.1 s.
  const struct {
    double time;
    bool result;
    bool beams;
  } cycles[] = {{3.00, false, false}, {3.02, false, false}, {3.08, false, false},
                {3.10, false, true},  {3.12, false, true},  {3.14, false, true},
                {3.16, false, true},  {3.18, true, true},   {3.20, false, false}};
  for (const auto& c : cycles) {
    wm.m_dServerTime = c.time;
    EXPECT_EQ(ACT.BeamAfterDelay(pos, 10, 5, false), c.result) << c.time;
    EXPECT_EQ(Sent(), c.beams ? "(beam -2 0 0)" : "none") << c.time;
  }
}

TEST_F(BeamTest, ClearingTheDelayedBeamRestartsItsWait) {
  const Vector pos(-2, 0, 0);
  wm.m_dServerTime = 3.00;
  EXPECT_FALSE(ACT.BeamAfterDelay(pos, 10, 5, false));
  EXPECT_TRUE(ACT.BeamAfterDelay(pos, 10, 5, true));
  wm.m_dServerTime = 3.10;
  EXPECT_FALSE(ACT.BeamAfterDelay(pos, 10, 5, false));  // waits until 3.20 now
  EXPECT_EQ(Sent(), "none");
  ACT.ClearAll();  // clears it as well
  wm.m_dServerTime = 3.16;
  EXPECT_FALSE(ACT.BeamAfterDelay(pos, 10, 5, false));
  wm.m_dServerTime = 3.28;
  EXPECT_FALSE(ACT.BeamAfterDelay(pos, 10, 5, false));
  EXPECT_EQ(Sent(), "(beam -2 0 0)");
}

}  // namespace
