// The world model fed with messages captured from the real server. The real
// goal posts stand 1.05 m from the centre and the real camera 0.55 m high,
// where the world model assumes 1 m and 0.4 m: a few centimetres of error.

#include <gtest/gtest.h>

#include <string>

#include "perception/msgparse.h"
#include "support/test_paths.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::ReadFixture;

// One received message: parse it and update the world model, as the agent
// cycle does. Traces are swallowed.
void Receive(const std::string& fixture) {
  const std::string msg = ReadFixture(fixture);
  ASSERT_FALSE(msg.empty()) << fixture;
  testing::internal::CaptureStdout();
  SenseParse.Parse(msg);
  wm.UpdateAll();
  testing::internal::GetCapturedStdout();
}

TEST(RealMessages, IdentityAndClocks) {
  wm.SetTeamName("Alpha");
  Receive("before-init.txt");
  EXPECT_EQ(wm.GetUnum(), 0);
  EXPECT_DOUBLE_EQ(wm.GetServerTime(), 4.26);
  Receive("identity-unum7-left.txt");
  EXPECT_EQ(wm.GetUnum(), 7);
  EXPECT_TRUE(wm.m_bIsLeft);
  EXPECT_EQ(wm.m_vFlagPos[F_F2R].Vx, 10.5);
  EXPECT_EQ(wm.m_vFlagPos[F_F2R].Vy, -7);
  Receive("kickoff-left.txt");
  EXPECT_TRUE(wm.IsKickOffUs());
  EXPECT_DOUBLE_EQ(wm.GetGameTime(), 0.02);
  EXPECT_DOUBLE_EQ(wm.m_frp_rf.dz, 22.59);
  EXPECT_EQ(wm.GetCycle(), 3);
}

TEST(RealMessages, LocalisesFacingEitherWay) {
  wm.SetTeamName("Alpha");
  Receive("identity-unum7-left.txt");
  // Beamed to (-3, 2) facing +x; the ball lies on the centre spot.
  Receive("vision-facing-plus-x.txt");
  EXPECT_NEAR(wm.m_vSelfPos.Vx, -3, 0.06);
  EXPECT_NEAR(wm.m_vSelfPos.Vy, 2, 0.06);
  EXPECT_NEAR(wm.m_dFaceAng, 0, 0.5);
  EXPECT_NEAR(wm.m_vBallPos.Vx, 0, 0.06);
  EXPECT_NEAR(wm.m_vBallPos.Vy, 0, 0.06);
  // Turned round: only the own goal's landmarks are in view.
  Receive("vision-facing-minus-x.txt");
  EXPECT_NEAR(wm.m_vSelfPos.Vx, -3, 0.06);
  EXPECT_NEAR(wm.m_vSelfPos.Vy, 2, 0.06);
  EXPECT_NEAR(WorldModel::NormalizeAng(wm.m_dFaceAng - 180), 0, 0.5);
  EXPECT_NEAR(WorldModel::NormalizeAng(wm.m_dBodyAng - 180), 0, 0.5);
}

// The two robots of sees-opponent.txt and right-team-sees-opponent.txt see
// each other: the left one at (-3, 2), the right one (team Beta) near the
// opposite corner. Each must place the other where the other places itself,
// in its own team's frame.
TEST(RealMessages, LeftRobotPlacesTheOpponent) {
  wm.SetTeamName("Alpha");
  Receive("identity-unum7-left.txt");
  Receive("sees-opponent.txt");
  EXPECT_EQ(wm.m_sOppTeamName, "Beta");
  EXPECT_NEAR(wm.m_vSelfPos.Vx, -3, 0.06);
  const Vector beta = wm.GetOppPos(2);
  EXPECT_EQ(beta.Vz, 0.4);
  // Where the right robot places itself, turned into the left team's frame.
  EXPECT_NEAR(beta.Vx, 9.71, 0.1);
  EXPECT_NEAR(beta.Vy, 6.25, 0.1);
}

TEST(RealMessages, RightRobotWorksInItsMirroredFrame) {
  wm.SetTeamName("Beta");
  SenseParse.m_iUnum = 2;  // its identity arrived with an earlier message
  SenseParse.m_bIsLeft = false;
  Receive("right-team-sees-opponent.txt");
  EXPECT_FALSE(wm.m_bIsLeft);
  EXPECT_NEAR(wm.m_vSelfPos.Vx, -9.71, 0.1);
  EXPECT_NEAR(wm.m_vSelfPos.Vy, -6.25, 0.1);
  EXPECT_NEAR(wm.m_dFaceAng, 0, 1);
  // The Alpha robot at (-3, 2) in its own frame is at (3, -2) in this one.
  const Vector alpha = wm.GetOppPos(1);
  EXPECT_NEAR(alpha.Vx, 3, 0.1);
  EXPECT_NEAR(alpha.Vy, -2, 0.1);
  EXPECT_NEAR(wm.m_vBallPos.Vx, 0, 0.06);
  EXPECT_NEAR(wm.m_vBallPos.Vy, 0, 0.06);
}

// Sightings with absurdly long numbers (read as 1e300 or as infinity) must
// neither hang nor crash the update; the next sound message puts the robot
// back in place.
TEST(RealMessages, AbsurdAnglesDoNotHangTheUpdate) {
  wm.SetTeamName("Alpha");
  Receive("identity-unum7-left.txt");
  const std::string sound = ReadFixture("vision-facing-plus-x.txt");
  const std::string key = "(F1R (pol 14.41 20.26";
  const size_t at = sound.find(key);
  ASSERT_NE(at, std::string::npos);
  for (int digits : {300, 400}) {
    std::string damaged = sound;
    damaged.replace(at, key.size(), "(F1R (pol 14.41 1" + std::string(digits, '0'));
    testing::internal::CaptureStdout();
    for (int cycle = 0; cycle < 3; ++cycle) {
      SenseParse.Parse(damaged);
      wm.UpdateAll();
    }
    testing::internal::GetCapturedStdout();
  }
  Receive("vision-facing-plus-x.txt");
  EXPECT_NEAR(wm.m_vSelfPos.Vx, -3, 0.06);
  EXPECT_NEAR(wm.m_vSelfPos.Vy, 2, 0.06);
  EXPECT_NEAR(wm.m_dFaceAng, 0, 0.5);
}

}  // namespace
