#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "perception/msgparse.h"
#include "support/scenario.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::Scenario;

const double kPi = 3.141592653589793;

// ---- team-mates and opponents ----

TEST(PlayerTracking, SeenTeamMateAndOwnEntry) {
  Scenario scene(7, true);
  scene.SetPose(-3, 2, 0);
  scene.ShowLandmarks({F_F1R, F_F2R});
  scene.ShowTeamMate(2, 1, -1);
  scene.Cycle();
  const VecPosInfo& mate = wm.m_TeamMate[1];
  EXPECT_TRUE(mate.bValid);
  EXPECT_NEAR(mate.vPos.Vx, 1, 0.02);
  EXPECT_NEAR(mate.vPos.Vy, -1, 0.02);
  EXPECT_EQ(mate.vPos.Vz, 0.4);
  EXPECT_EQ(mate.dTime, SenseParse.m_TeamMate[1].dTime);
  EXPECT_EQ(wm.TeamMatePosQ[1].size(), 1);
  EXPECT_NEAR(wm.GetTeammatePos(2).Vx, 1, 0.02);
  // The own entry is the own position, stamped with the server time.
  const VecPosInfo& self = wm.m_TeamMate[6];
  EXPECT_TRUE(self.bValid);
  EXPECT_EQ(self.vPos.Vx, wm.m_vSelfPos.Vx);
  EXPECT_EQ(self.dTime, wm.GetServerTime());
  // Nobody else is known.
  EXPECT_EQ(wm.GetTeammatePos(3).Vz, -100);
  EXPECT_EQ(wm.GetOppPos(2).Vz, -100);
}

// The server shows players in one message of three: a sighting holds for
// 0.1 s (five cycles of 0.02 s), then the team-mate is unknown but keeps its
// last position.
TEST(PlayerTracking, UnseenTeamMateHoldsItsSightingForATenthOfASecond) {
  Scenario scene(7, true);
  scene.SetPose(-3, 2, 0);
  scene.ShowLandmarks({F_F1R, F_F2R});
  scene.ShowTeamMate(5, 2, 2);
  scene.Cycle();
  const Vector seen = wm.m_TeamMate[4].vPos;
  const double seenAt = wm.m_TeamMate[4].dTime;
  scene.HideTeamMate(5);
  for (int cycle = 1; cycle <= 4; ++cycle) {
    scene.Cycle();
    const bool fresh = wm.GetServerTime() - seenAt <= 0.1;
    EXPECT_TRUE(fresh) << cycle;
    EXPECT_TRUE(wm.m_TeamMate[4].bValid) << cycle;
    EXPECT_EQ(wm.m_TeamMate[4].vPos.Vx, seen.Vx) << cycle;
    EXPECT_NEAR(wm.GetTeammatePos(5).Vx, seen.Vx, 1e-12) << cycle;
  }
  scene.Cycle();
  scene.Cycle();
  EXPECT_GT(wm.GetServerTime() - seenAt, 0.1);
  EXPECT_FALSE(wm.m_TeamMate[4].bValid);
  EXPECT_EQ(wm.GetTeammatePos(5).Vz, -100);
  scene.Run(10);
  EXPECT_FALSE(wm.m_TeamMate[4].bValid);
  EXPECT_EQ(wm.m_TeamMate[4].vPos.Vx, seen.Vx);
  EXPECT_EQ(wm.TeamMatePosQ[4].size(), 1);
}

TEST(PlayerTracking, TeamMates2And3FallBackOnTheGoaliesReport) {
  Scenario scene(7, true);
  scene.updateWorld = false;
  scene.SetPose(0, 0, 0);
  scene.ShowTeamMate(2, 3, 1);
  scene.ShowTeamMate(3, 3, -1);
  scene.ShowTeamMate(4, 4, 0);
  std::string heard;
  const WorldModel::HearSource hear = [&heard] { return heard; };
  scene.Cycle([&] { wm.UpdatePlayerPos(hear); });
  const double lastSeen = SenseParse.m_TeamMate[1].dTime;

  scene.HideAll();
  // Team-mate 2 at (-1.23, 4.2); team-mate 3 reported without a position.
  heard = "aiai1l-9800025-1230420........-675001500";
  scene.Run(15, [&] { wm.UpdatePlayerPos(hear); });  // 0.3 s: not yet
  EXPECT_FALSE(wm.m_TeamMate[1].bValid);
  EXPECT_EQ(wm.TeamMatePosQ[1].size(), 1);

  scene.Run(3, [&] { wm.UpdatePlayerPos(hear); });   // 0.36 s
  const VecPosInfo& mate2 = wm.m_TeamMate[1];
  EXPECT_TRUE(mate2.bValid);
  EXPECT_NEAR(mate2.vPos.Vx, -1.23, 1e-12);
  EXPECT_NEAR(mate2.vPos.Vy, 4.2, 1e-12);
  EXPECT_EQ(mate2.vPos.Vz, 0.4);
  EXPECT_EQ(mate2.dTime, lastSeen);
  EXPECT_GE(wm.TeamMatePosQ[1].size(), 2);
  EXPECT_FALSE(wm.m_TeamMate[2].bValid);
  EXPECT_NEAR(wm.m_TeamMate[2].vPos.Vx, 3, 0.01);
  // Only team-mates 2 and 3 are ever reported.
  EXPECT_FALSE(wm.m_TeamMate[3].bValid);
  EXPECT_NEAR(wm.m_TeamMate[3].vPos.Vx, 4, 0.01);

  // Without a report, the heard position ages out like a seen one.
  heard.clear();
  scene.Cycle([&] { wm.UpdatePlayerPos(hear); });
  EXPECT_FALSE(wm.m_TeamMate[1].bValid);
  EXPECT_NEAR(wm.m_TeamMate[1].vPos.Vx, -1.23, 1e-12);
}

TEST(PlayerTracking, OpponentsExpireAfterTwoTenthsOfASecond) {
  Scenario scene(7, false);
  scene.SetPose(-3, 2, 0);
  scene.ShowLandmarks({F_F1L, F_F2L});
  scene.ShowOpponent(9, 2, -3);
  scene.Cycle();
  EXPECT_TRUE(wm.m_Opponent[8].bValid);
  EXPECT_NEAR(wm.GetOppPos(9).Vx, 2, 0.02);
  EXPECT_NEAR(wm.GetOppPos(9).Vy, -3, 0.02);
  scene.HideOpponent(9);
  scene.Run(5);  // 0.1 s
  EXPECT_TRUE(wm.m_Opponent[8].bValid);
  EXPECT_NEAR(wm.GetOppPos(9).Vx, 2, 0.02);
  scene.Run(6);  // 0.22 s
  EXPECT_FALSE(wm.m_Opponent[8].bValid);
  EXPECT_EQ(wm.GetOppPos(9).Vz, -100);
  EXPECT_EQ(wm.OpponentPosQ[8].size(), 1);
}

// ---- ball ----

// A robot at (0, 0) facing +y (its belief fixed), whose ball tracking runs
// once per cycle with the given goalie report.
struct BallScene {
  Scenario scene;
  std::string heard;
  WorldModel::HearSource hear = [this] { return heard; };

  explicit BallScene(int unum) : scene(unum, true) {
    scene.updateWorld = false;
    scene.SetPose(0, 0, 90);
    scene.SetBall(1, 2);
  }
  void Cycle() {
    testing::internal::CaptureStdout();
    scene.Cycle([this] { wm.UpdateBallPos(hear); });
    trace = testing::internal::GetCapturedStdout();
  }
  std::string trace;
};

// Where the guess puts the ball: 1.5 m away, 100 degrees left of the face.
Vector Guess() {
  const double a = (wm.m_dFaceAng + 100) * kPi / 180;
  return Vector(1.5 * std::cos(a), 1.5 * std::sin(a), 0.042);
}

bool At(const Vector& v, double x, double y) {
  return std::fabs(v.Vx - x) < 1e-9 && std::fabs(v.Vy - y) < 1e-9;
}

TEST(BallTracking, SeenHeldThenGuessedEvery16Cycles) {
  BallScene b(7);
  b.scene.ShowBall(true);
  b.Cycle();
  EXPECT_THAT(b.trace, testing::StartsWith("vBallPos by see:("));
  EXPECT_NEAR(wm.m_vBallPos.Vx, 1, 1e-9);
  EXPECT_NEAR(wm.m_vBallPos.Vy, 2, 1e-9);
  EXPECT_EQ(wm.m_vBallPos.Vz, wm.m_dBallRadius);
  EXPECT_EQ(wm.BallPosQ.size(), 1);

  // Seen again where it was: held, not recorded (counter -100 -> -99).
  b.Cycle();
  EXPECT_EQ(wm.BallPosQ.size(), 1);

  // Out of sight. The first five cycles still estimate from the last
  // sighting (same place: held, counter to -94); then, with no report, the
  // position is held until the counter passes 14 (109 more cycles), and a
  // guess replaces it; after that a fresh guess every 16 cycles.
  b.scene.ShowBall(false);
  const Vector guess = Guess();
  int firstGuess = 0;
  std::vector<int> guesses;
  for (int k = 1; k <= 160; ++k) {
    b.Cycle();
    const bool guessed = At(wm.m_vBallPos, guess.Vx, guess.Vy);
    if (!guessed) {
      ASSERT_TRUE(At(wm.m_vBallPos, 1, 2)) << "unseen cycle " << k;
    }
    if (guessed && firstGuess == 0) firstGuess = k;
    if (k <= 5) {
      EXPECT_THAT(b.trace, testing::StartsWith("vBallPos by see:")) << k;
    } else {
      EXPECT_THAT(b.trace, testing::StartsWith("vBallPos by erro:")) << k;
    }
  }
  EXPECT_EQ(firstGuess, 115);
  // Each guess is recorded, so the ball stays at it; the history shows them.
  EXPECT_EQ(wm.BallPosQ.size(), 1 + 1 + (160 - 115) / 16);
}

TEST(BallTracking, GuessesRecurEvery16CyclesWhileTheRobotTurns) {
  BallScene b(7);
  b.scene.ShowBall(true);
  b.Cycle();
  b.scene.ShowBall(false);
  std::vector<int> moves;
  Vector last = wm.m_vBallPos;
  for (int k = 1; k <= 170; ++k) {
    // The robot turns, so each guess lands elsewhere; not during the first
    // five cycles, which still place the ball from the last sighting.
    if (k > 5) wm.m_dFaceAng = 90 + k;
    b.Cycle();
    if (!At(wm.m_vBallPos, last.Vx, last.Vy)) {
      moves.push_back(k);
      const Vector g = Guess();
      EXPECT_TRUE(At(wm.m_vBallPos, g.Vx, g.Vy)) << k;
      last = wm.m_vBallPos;
    }
  }
  EXPECT_THAT(moves, testing::ElementsAre(116, 132, 148, 164));
}

TEST(BallTracking, ReportedBallAfter100CyclesWithoutSight) {
  BallScene b(7);
  b.scene.ShowBall(true);
  b.Cycle();
  b.scene.ShowBall(false);
  b.heard = "aiai1l-9800025........-450-200-675001500";
  std::vector<int> heardAt;
  for (int k = 1; k <= 150; ++k) {
    b.Cycle();
    if (b.trace.rfind("vBallPos by hear:", 0) == 0) {
      heardAt.push_back(k);
      EXPECT_NEAR(wm.m_vBallPos.Vx, -6.75, 1e-12);
      EXPECT_NEAR(wm.m_vBallPos.Vy, 1.5, 1e-12);
      EXPECT_EQ(wm.m_vBallPos.Vz, 0.042);
    } else if (heardAt.empty()) {
      ASSERT_TRUE(At(wm.m_vBallPos, 1, 2)) << k;
    }
  }
  // Counter -100 after the sighting, -95 after five cycles on the last
  // sighting; then held until it is back at 0; a report resets it to -20.
  EXPECT_THAT(heardAt, testing::ElementsAre(101, 122, 143));
}

TEST(BallTracking, ReportWithoutTheBallHoldsFor100Cycles) {
  BallScene b(7);
  b.scene.ShowBall(true);
  b.Cycle();
  b.scene.ShowBall(false);
  b.heard = "aiai1l-9800025........-450-200..........";
  int firstGuess = 0;
  for (int k = 1; k <= 250 && firstGuess == 0; ++k) {
    b.Cycle();
    if (!At(wm.m_vBallPos, 1, 2)) firstGuess = k;
  }
  // Counter -95 after the five cycles on the last sighting; held up to 99.
  EXPECT_EQ(firstGuess, 5 + 195 + 1);
  const Vector g = Guess();
  EXPECT_TRUE(At(wm.m_vBallPos, g.Vx, g.Vy));
}

TEST(BallTracking, TheGoalieNeverTakesTheBallFromABroadcast) {
  BallScene b(1);
  b.scene.ShowBall(true);
  b.Cycle();
  b.scene.ShowBall(false);
  b.heard = "aiai1l-9800025........-450-200-675001500";
  int firstGuess = 0;
  for (int k = 1; k <= 200; ++k) {
    b.Cycle();
    EXPECT_THAT(b.trace, testing::Not(testing::StartsWith("vBallPos by hear"))) << k;
    EXPECT_FALSE(At(wm.m_vBallPos, -6.75, 1.5)) << k;
    if (firstGuess == 0 && !At(wm.m_vBallPos, 1, 2)) firstGuess = k;
  }
  EXPECT_EQ(firstGuess, 116);  // as if nothing were heard
}

TEST(BallTracking, ThroughTheWholeUpdate) {
  Scenario scene(9, false);
  scene.SetPose(-2, -1, 30, -20);
  scene.ShowLandmarks({F_F1L, F_G1L, F_G2L, F_F2L});
  scene.SetBall(1.5, 0.5);
  scene.ShowBall(true);
  testing::internal::CaptureStdout();
  scene.Cycle();
  testing::internal::GetCapturedStdout();
  EXPECT_NEAR(wm.m_vBallPos.Vx, 1.5, 0.03);
  EXPECT_NEAR(wm.m_vBallPos.Vy, 0.5, 0.03);
  const Vector inXY = wm.GetBallPosInXY();
  EXPECT_NEAR(inXY.Vx, wm.m_vBallPos.Vx, 1e-9);
  EXPECT_EQ(inXY.Vz, wm.m_dBallRadius);
}

TEST(UpdateAll, TracksFromThisCyclesPoseAndFacing) {
  // The belief is stale (elsewhere, facing elsewhere); one message with
  // landmarks, ball, a team-mate and an opponent in view must place them
  // all from the pose and facing found in the same cycle.
  Scenario scene(4, true);
  scene.SetPose(1, -2, 150, 15);
  scene.SetBall(-1, -1);
  scene.ShowLandmarks({F_F1L, F_G1L, F_G2L});
  scene.ShowBall(true);
  scene.ShowTeamMate(6, -4, 1);
  scene.ShowOpponent(3, -2, -5);
  wm.m_vSelfPos = Vector(5, 5, 0);
  wm.m_dFaceAng = -60;
  wm.BodyAngleQ.enQueue(-60);
  testing::internal::CaptureStdout();
  scene.Cycle();
  testing::internal::GetCapturedStdout();
  EXPECT_NEAR(wm.m_vSelfPos.Vx, 1, 0.02);
  EXPECT_NEAR(wm.m_dFaceAng, 165, 0.1);
  EXPECT_NEAR(wm.m_dBodyAng, 150, 0.1);
  EXPECT_NEAR(wm.m_vBallPos.Vx, -1, 0.03);
  EXPECT_NEAR(wm.m_vBallPos.Vy, -1, 0.03);
  EXPECT_NEAR(wm.GetTeammatePos(6).Vx, -4, 0.03);
  EXPECT_NEAR(wm.GetTeammatePos(6).Vy, 1, 0.03);
  EXPECT_NEAR(wm.GetOppPos(3).Vx, -2, 0.03);
  EXPECT_NEAR(wm.GetOppPos(3).Vy, -5, 0.03);
  EXPECT_EQ(wm.GetTeammatePos(4).Vx, wm.m_vSelfPos.Vx);
}

}  // namespace
