// Team situation record and the set-play positional queries.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "perception/soccertypes.h"
#include "support/player_tables.h"
#include "support/scenario.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

using testsupport::PlaceMate;
using testsupport::PlaceOpp;

namespace {

// Gives each test its own situation record and a fixed scene: no known players, number 5 at (-5,
// -5) and the ball at the centre. Tests place players, call UpdateStrategyContainer() and read the
// results from sc.
class Situation : public ::testing::Test {
 protected:
  void SetUp() override {
    wm.strategy_container = &sc;
    testsupport::ForgetPlayers();
    wm.m_iUnum = 5;
    wm.m_vSelfPos = Vector(-5, -5, 0);
    wm.m_vBallPos = Vector(0, 0, 0.042);
  }
  // The record is a member and dies with the fixture, so the global wm must not keep pointing at
  // it.
  void TearDown() override { wm.strategy_container = nullptr; }
  void Me(int unum, double x, double y) {
    wm.m_iUnum = unum;
    // Table entries are indexed by number minus one, so a player numbered 0 has none and only the
    // own position is set.
    wm.m_vSelfPos = Vector(x, y, 0);
    // The tracking keeps the own entry of the team-mate table current.
    if (unum >= 1 && unum <= 11) PlaceMate(unum, x, y);
  }
  Strategy_Context sc{};
};

// Only one stdout capture can be active at a time, so f must not start another one.
std::string Captured(const std::function<void()>& f) {
  testing::internal::CaptureStdout();
  f();
  return testing::internal::GetCapturedStdout();
}

}  // namespace

// A distance of -1 means unknown and a number of 0 means nobody. With both teams unknown the flag
// still goes to the team-mates, so it has to be read together with the number.
TEST_F(Situation, NobodyKnown) {
  wm.UpdateStrategyContainer();
  EXPECT_EQ(sc.dClosestDistBallTeammate, -1);
  EXPECT_EQ(sc.iClosestDistBallTeammateNum, 0);
  EXPECT_EQ(sc.dClosestDistBallOpp, -1);
  EXPECT_EQ(sc.iClosestDistBallOppNum, 0);
  EXPECT_TRUE(sc.bIsTeammateClosestToBall);
  EXPECT_EQ(sc.iClosestDistBallPlayerNum, 0);
  EXPECT_EQ(sc.dClosestDistBallPlayer, -1);
  EXPECT_EQ(wm.GetTeammateDistToBall(2), -1);
  EXPECT_EQ(wm.GetOppDistToBall(11), -1);
}

TEST_F(Situation, ClosestTeamMateAmongTheFirstThreeLowerNumberOnTies) {
  struct Case {
    double d1, d2, d3;  // ball distance of team-mates 1 to 3 along +x, <0 unknown
    int num;
    double dist;
  } cases[] = {
      {-1, 2, 2, 2, 2}, {3, -1, 3, 1, 3}, {4, 1, 0.5, 3, 0.5}, {0, 1, 1, 1, 0}, {-1, -1, 6, 3, 6},
  };
  for (const Case& c : cases) {
    testsupport::ForgetPlayers();
    const double d[] = {c.d1, c.d2, c.d3};
    for (int n = 1; n <= 3; ++n)
      if (d[n - 1] >= 0) PlaceMate(n, d[n - 1], 0);
    PlaceMate(4, 0.1, 0);  // beyond the first three: never counted
    wm.UpdateStrategyContainer();
    EXPECT_EQ(sc.iClosestDistBallTeammateNum, c.num) << c.d1 << " " << c.d2 << " " << c.d3;
    // The exact match also shows that heights are left out: team-mates are placed at 0.4 and the
    // ball is at 0.042, which would lengthen a spatial distance.
    EXPECT_DOUBLE_EQ(sc.dClosestDistBallTeammate, c.dist);
  }
}

// An unknown opponent never beats a known team-mate, but an unknown team-mate's -1 compares as
// smaller than 0.5. That row ends with number 0 and distance -1.
TEST_F(Situation, ClosestPlayerGoesToTheOpponentOnEqualDistances) {
  struct Case {
    double mate, opp;  // ball distances, <0 unknown
    bool mateWins;
    int num;
  } cases[] = {
      {2, 2, false, 6}, {1.9, 2, true, 2}, {2, 1.9, false, 6},
      {2, -1, true, 2}, {-1, 0.5, true, 0},  // an unknown team-mate still counts as nearer
  };
  for (const Case& c : cases) {
    testsupport::ForgetPlayers();
    if (c.mate >= 0) PlaceMate(2, 0, c.mate);
    if (c.opp >= 0) PlaceOpp(6, -c.opp, 0);
    wm.UpdateStrategyContainer();
    EXPECT_EQ(sc.bIsTeammateClosestToBall, c.mateWins) << c.mate << " vs " << c.opp;
    EXPECT_EQ(sc.iClosestDistBallPlayerNum, c.num) << c.mate << " vs " << c.opp;
    EXPECT_DOUBLE_EQ(sc.dClosestDistBallPlayer, c.mateWins ? c.mate : c.opp);
  }
}

TEST_F(Situation, OpponentListHoldsTheFirstThreeKnownByNumber) {
  const int nums[] = {9, 2, 7, 4, 11};
  for (int i = 0; i < 5; ++i) PlaceOpp(nums[i], 0, 5 - i);  // 11 is nearest
  wm.UpdateStrategyContainer();
  EXPECT_EQ(sc.iClosestDistBallOppNum, 11);
  EXPECT_DOUBLE_EQ(sc.dClosestDistBallOpp, 1);
  // The list follows shirt numbers, not distances, so 11 is missing from it although it is the
  // nearest. The nearest opponent is searched among all known ones, separately from the list.
  const int listed[] = {2, 4, 7};
  const double dist[] = {4, 2, 3};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(sc.iOppNumList[i], listed[i]);
    EXPECT_DOUBLE_EQ(sc.dDistToBallOpp[i], dist[i]);
  }
  // Fewer known later: only the leading entries are rewritten.
  testsupport::ForgetPlayers();
  PlaceOpp(8, 0.5, 0);
  wm.UpdateStrategyContainer();
  EXPECT_EQ(sc.iOppNumList[0], 8);
  EXPECT_DOUBLE_EQ(sc.dDistToBallOpp[0], 0.5);
  EXPECT_EQ(sc.iOppNumList[1], 4);
  EXPECT_EQ(sc.iOppNumList[2], 7);
  EXPECT_DOUBLE_EQ(sc.dDistToBallOpp[2], 3);
}

// Number 2 is paired with 3, and all other numbers tested here with 2. Equal distances and an
// unknown partner both favour the player itself. For number 9, team-mate 3 at 0.1 is nearer but is
// not the partner, so 9 wins with 0.2 against 3.
TEST_F(Situation, OwnDistanceAndTheNearerOfMeAndMyPartner) {
  struct Case {
    int me;
    double myDist;
    double mate2, mate3;  // ball distances of team-mates 2 and 3, <0 unknown
    int partner, nearer;
  } cases[] = {
      {2, 3, -1, 2.5, 3, 3}, {2, 3, -1, 3, 3, 2},  {2, 3, -1, -1, 3, 2},
      {3, 1, 0.5, -1, 2, 2}, {3, 1, 2, -1, 2, 3},  {5, 4, 3, 1, 2, 2},
      {9, 0.2, 3, 0.1, 2, 9}, {11, 2, -1, -1, 2, 11}, {0, 1.5, 1.5, -1, 2, 0},
  };
  for (const Case& c : cases) {
    testsupport::ForgetPlayers();
    if (c.mate2 >= 0 && c.me != 2) PlaceMate(2, 0, c.mate2);
    if (c.mate3 >= 0 && c.me != 3) PlaceMate(3, 0, -c.mate3);
    Me(c.me, -c.myDist, 0);
    wm.UpdateStrategyContainer();
    const double partnerDist = c.partner == 2 ? c.mate2 : c.mate3;
    EXPECT_DOUBLE_EQ(sc.dBallDistToMe, c.myDist) << "unum " << c.me;
    EXPECT_EQ(sc.iFreeManNum, c.partner) << "unum " << c.me;
    EXPECT_EQ(sc.iClosestDistBallFreeManNum, c.nearer) << "unum " << c.me << " partner " << partnerDist;
    EXPECT_DOUBLE_EQ(sc.dClosestDistBallFreeMan, c.nearer == c.me ? c.myDist : partnerDist);
  }
}

TEST_F(Situation, GoalieFillsItsOwnDistanceButNoPartner) {
  // The value 77 cannot come from a calculation, so finding it afterwards proves that the goalie's
  // update left both partner fields untouched.
  sc.iFreeManNum = 77;
  sc.iClosestDistBallFreeManNum = 77;
  PlaceMate(2, 0, 0.5);
  Me(1, -9, 0);
  wm.UpdateStrategyContainer();
  EXPECT_DOUBLE_EQ(sc.dBallDistToMe, 9);
  EXPECT_EQ(sc.iClosestDistBallTeammateNum, 2);
  EXPECT_EQ(sc.iFreeManNum, 77);
  EXPECT_EQ(sc.iClosestDistBallFreeManNum, 77);
}

// The mark clears at 1.02, only 0.52 s after it was set, so the second is not counted from the
// marking. Being known is needed too: team-mate 3 stays marked at the same time.
TEST_F(Situation, AbnormalMarkSetWhileUnknownAndClearedAfterOneSecond) {
  wm.m_dServerTime = 0.5;
  PlaceMate(1, -10, 0);
  wm.UpdateStrategyContainer();  // 2 and 3 unknown
  EXPECT_FALSE(sc.bTeammateAbnormal[0]);
  EXPECT_TRUE(sc.bTeammateAbnormal[1]);
  EXPECT_TRUE(sc.bTeammateAbnormal[2]);
  PlaceMate(2, 1, 1);
  wm.m_dServerTime = 1.0;  // known again, but not more than 1 s on the clock
  wm.UpdateStrategyContainer();
  EXPECT_TRUE(sc.bTeammateAbnormal[1]);
  wm.m_dServerTime = 1.02;
  wm.UpdateStrategyContainer();
  EXPECT_FALSE(sc.bTeammateAbnormal[1]);
  EXPECT_TRUE(sc.bTeammateAbnormal[2]);
}

TEST_F(Situation, GoalDistancesAndShootingLanes) {
  wm.m_vBallPos = Vector(1.5, 4, 0.042);
  wm.vGoalPos = Vector(10.5, 0.3, 0);
  wm.UpdateStrategyContainer();
  // The distance runs to the goal centre (10.5, 0), not to the shot target at y = 0.3. Only the
  // team lane ends at that target, which gives it the direction (9, -3.7).
  EXPECT_DOUBLE_EQ(sc.dBallDistToOppGoal, std::hypot(9, 4));
  EXPECT_DOUBLE_EQ(sc.dBallDistToOwnGoal, std::hypot(12, 4));
  const Line& team = sc.TeamShootLine;
  EXPECT_DOUBLE_EQ(team.vPoint.Vx, 1.5);
  EXPECT_DOUBLE_EQ(team.vPoint.Vz, 0);
  EXPECT_DOUBLE_EQ(team.vPoint2.Vy, 0.3);
  EXPECT_DOUBLE_EQ(team.vVector.Vx, 9);
  EXPECT_DOUBLE_EQ(team.vVector.Vy, -3.7);
  const Line& opp = sc.OppShootLine;
  EXPECT_DOUBLE_EQ(opp.vPoint2.Vx, -10.5);
  EXPECT_DOUBLE_EQ(opp.vVector.Vx, -12);
  EXPECT_DOUBLE_EQ(opp.vVector.Vy, -4);
  EXPECT_DOUBLE_EQ(opp.vVector.Vz, 0);
}

// The lane runs along the x axis, so an opponent's foot point is its x with y = 0. How far to the
// side it stands does not matter as long as that point falls between ball and target.
TEST_F(Situation, OpponentDisturbingTheShot) {
  wm.m_vBallPos = Vector(0, 0, 0.042);
  wm.vGoalPos = Vector(10.5, 0, 0);
  struct Case {
    double ox, oy;
    bool blocks;
    double px, py;
  } cases[] = {
      {-0.29, 0, true, -0.29, 0},  // right at the ball, even behind it
      {4, 1.5, true, 4, 0},        // beside the lane: its foot point
      {4, -6, true, 4, 0},         // far to the side, still over the lane
      {-2, 1, false, 0, 0},        // behind the ball: off the segment
      {12, 0.5, false, 0, 0},      // beyond the target
  };
  for (const Case& c : cases) {
    testsupport::ForgetPlayers();
    PlaceOpp(3, c.ox, c.oy);
    wm.UpdateStrategyContainer();
    int num = -5;
    Vector where(99, 99, 99);
    EXPECT_EQ(wm.PredictOppDistrubShoot(num, where), c.blocks) << c.ox << "," << c.oy;
    // The number is filled in even when the shot is not blocked, while the position is written
    // only for a block. Callers have to go by the return value.
    EXPECT_EQ(num, 3);
    if (c.blocks) {
      EXPECT_NEAR(where.Vx, c.px, 1e-9) << c.ox << "," << c.oy;
      EXPECT_NEAR(where.Vy, c.py, 1e-9) << c.ox << "," << c.oy;
    } else {
      EXPECT_EQ(where.Vx, 99);
    }
  }
  testsupport::ForgetPlayers();
  wm.UpdateStrategyContainer();
  int num = -5;
  Vector where;
  EXPECT_FALSE(wm.PredictOppDistrubShoot(num, where));
  EXPECT_EQ(num, 0);
}

// A ball at x = -7 gets support one metre ahead at y = 0, while the one at -7.5 sends the helper
// to the fixed point (0, 5.25). At 0.1 the lead is gone and x equals the ball's. For corners the
// helper stands on the other side of the goal from the ball, with y = 0 counted as positive.
TEST_F(Situation, KickInAndCornerSupportPositions) {
  struct Case {
    double bx, by;
    Vector kickIn, corner;
  } cases[] = {
      {-7.5, 3, Vector(0, 5.25, 0), Vector(9.5, -0.5, 0)},
      {-7, -7, Vector(-6, 0, 0), Vector(9.5, 0.5, 0)},
      {0, 0, Vector(1, 0, 0), Vector(9.5, -0.5, 0)},  // exactly 10.5 from the goal
      {0.1, 0, Vector(0.1, 0, 0), Vector(9.5, -0.5, 0)},
      {-1, 7, Vector(0, 0, 0), Vector(9.5, -0.5, 0)},
  };
  for (const Case& c : cases) {
    wm.m_vBallPos = Vector(c.bx, c.by, 0.042);
    Vector k = wm.GetKickInAssistPos();
    Vector r = wm.GetCornerKickAssistPos();
    EXPECT_DOUBLE_EQ(k.Vx, c.kickIn.Vx) << c.bx << "," << c.by;
    EXPECT_DOUBLE_EQ(k.Vy, c.kickIn.Vy) << c.bx << "," << c.by;
    EXPECT_DOUBLE_EQ(r.Vy, c.corner.Vy) << c.bx << "," << c.by;
    EXPECT_DOUBLE_EQ(r.Vx, 9.5);
  }
  EXPECT_DOUBLE_EQ(wm.GoalKickUsLeftPos().Vy, 3.3);
  EXPECT_DOUBLE_EQ(wm.GoalKickUsRightPos().Vx, -3);
}

// The point lies on the line from the goal centre (-10.5, 0) to the ball, 2.7 m before the ball.
// For a ball at (-10.5, 4) that is y = 4 - 2.7 = 1.3. With the ball only 1 m away the point passes
// the centre: -9.5 - 2.7 = -12.2.
TEST_F(Situation, DefendPositionTwoPointSevenShortOfTheBall) {
  struct Case {
    double bx, by, x, y;
  } cases[] = {
      {-7.8, 0, -10.5, 0},   // exactly 2.7 away: the goal centre itself
      {0, 0, -2.7, 0},
      {-10.5, 4, -10.5, 1.3},
      {-9.5, 0, -12.2, 0},   // nearer: on the far side of the goal centre
      {-10.5, -1, -10.5, 1.7},
  };
  for (const Case& c : cases) {
    wm.m_vBallPos = Vector(c.bx, c.by, 0.042);
    Vector v = wm.LegalityKickInDefendPos();
    EXPECT_NEAR(v.Vx, c.x, 1e-9) << c.bx << "," << c.by;
    EXPECT_NEAR(v.Vy, c.y, 1e-9) << c.bx << "," << c.by;
    EXPECT_EQ(v.Vz, 0);
  }
}

TEST_F(Situation, SecondDefenderMarksTheFirstOpponentInOurHalf) {
  // With no opponent to mark, x falls back to -1.
  EXPECT_DOUBLE_EQ(wm.LegalityKickInAssistDefendPos().Vx, -1);
  PlaceOpp(2, 3, 1);         // their half
  PlaceOpp(4, -2, 7);        // on the touch line
  PlaceOpp(9, -6, -2.5);     // the first that qualifies...
  PlaceOpp(10, -8, 0);       // ...ahead of a higher number
  Vector v = wm.LegalityKickInAssistDefendPos();
  // The marker stands one metre behind the opponent on the goal side, at the same y: from -6 to
  // -7. Once number 9, stored at index 8, is no longer valid, number 10 at -8 gives -9.
  EXPECT_DOUBLE_EQ(v.Vx, -7);
  EXPECT_DOUBLE_EQ(v.Vy, -2.5);
  wm.m_Opponent[8].bValid = false;
  EXPECT_DOUBLE_EQ(wm.LegalityKickInAssistDefendPos().Vx, -9);
}

TEST_F(Situation, FreeMatePositionAndItsConsoleLines) {
  // Both texts are compared character for character, including the line break, so rewording a
  // console message breaks this test.
  const std::string wrongNum = "The player num have something wrong,the player num is not 1 or 2!!!!!!\n";
  const std::string noMate = "No mate !!!! Error come from WorldModel FreeMatePos ----kavel\n";
  struct Case {
    int me;
    std::string mode;
    double bx;
    bool mate1, mate2;
    double x, y;
    std::string out;
  } cases[] = {
      {7, "PlayOn", 0, true, true, 0, 0, wrongNum + noMate},
      {7, "KickIn_Left", -8, true, true, 0, 5.25, ""},
      {1, "KickIn_Left", -4.5, true, true, -3.5, 0, ""},
      {7, "KickIn_Left", -3, false, false, -2, 0, wrongNum + noMate},
      {7, "KickIn_Right", -4.5, false, false, 0, 0, wrongNum + noMate},
      {5, "corner_kick_left", 9, false, false, 9.5, -0.5, wrongNum + noMate},
      {1, "PlayOn", 0, true, true, -4, 2, ""},
      {1, "PlayOn", 0, true, false, 0, 0, noMate},
      {2, "PlayOn", 0, true, true, -9, 1, ""},
      {2, "corner_kick_left", 9, false, true, 9.5, -0.5, noMate},
  };
  for (const Case& c : cases) {
    testsupport::ForgetPlayers();
    wm.m_sPlayMode = c.mode;
    wm.m_vBallPos = Vector(c.bx, 0, 0.042);
    // The own entry is written before the team-mates, so for numbers 1 and 2 a later PlaceMate can
    // replace it. In open play number 1 gets the position of 2 and the other way round; a missing
    // partner gives the origin and a console line.
    Me(c.me, 0, 3);
    if (c.mate1) PlaceMate(1, -9, 1);
    if (c.mate2) PlaceMate(2, -4, 2);
    Vector v;
    EXPECT_EQ(Captured([&] { v = wm.FreeMatePos(); }), c.out) << c.me << " " << c.mode;
    EXPECT_DOUBLE_EQ(v.Vx, c.x) << c.me << " " << c.mode;
    EXPECT_DOUBLE_EQ(v.Vy, c.y) << c.me << " " << c.mode;
    EXPECT_EQ(v.Vz, 0) << c.me << " " << c.mode;
  }
}

// Seen towards positive x, the larger y is on the left. The partner stands at y = 1, so 1.01 and
// the tie at 1 both give the left role and 0.99 gives the right one.
TEST_F(Situation, LeftRoleUnlessRightOfThePartner) {
  wm.m_sPlayMode = "goal_kick_left";
  PlaceMate(1, -10, 1);
  struct Case {
    double y;
    bool left;
  } cases[] = {{1, true}, {1.01, true}, {0.99, false}, {-3, false}};
  for (const Case& c : cases) {
    Me(2, -6, c.y);
    EXPECT_EQ(wm.LeftOrRight(), c.left) << c.y;
  }
}

TEST_F(Situation, NearerThanMyPartnerToAPoint) {
  const Vector spot(5, 0, 0);
  struct Case {
    int me;
    double mx, my;  // the partner's stored position
    bool valid;
    bool near;
    std::string out;
  } cases[] = {
      {7, 5, 3, true, true, "(5 3 0.4)\n"},     // the same distance: I take it
      {7, 5, 2.9, true, false, "(5 2.9 0.4)\n"},
      {7, 5, 2.9, false, false, "(5 2.9 0.4)\n"},  // stored, though not current
      {8, 5, 2.9, true, false, "(5 2.9 0.4)\n"},
      {5, 5, 2.9, true, true, ""},            // no partner: compared with the origin
  };
  for (const Case& c : cases) {
    testsupport::ForgetPlayers();
    // Number 7 is compared with 3, and 8 with 2. Number 5 is 3 m from the spot and the origin is 5
    // m away, so it counts as near although team-mate 2 is closer, at 2.9.
    Me(c.me, 5, 3);
    int partner = c.me == 7 ? 3 : 2;
    PlaceMate(partner, c.mx, c.my);
    wm.m_TeamMate[partner - 1].bValid = c.valid;
    bool near = false;
    EXPECT_EQ(Captured([&] { near = wm.INearThePos(spot); }), c.out) << c.me;
    EXPECT_EQ(near, c.near) << c.me << " partner at " << c.my;
  }
  Me(5, 5, 3);
  // The same player is 5 m from (1, 0) and the origin only 1 m, so the comparison with the origin
  // now goes against it.
  EXPECT_FALSE(wm.INearThePos(Vector(1, 0, 0)));
}

// The front edge x = -4 belongs to the area, but the side edges at y = 2.5 and -2.5 do not.
TEST_F(Situation, BallInOurDefenceArea) {
  struct Case {
    double x, y;
    bool in;
  } cases[] = {{-4, 0, true}, {-3.99, 0, false}, {-10, 2.49, true}, {-10, -2.5, false}, {-6, -1, true}};
  for (const Case& c : cases) {
    wm.m_vBallPos = Vector(c.x, c.y, 0.042);
    EXPECT_EQ(wm.IsBallInOurDefendArea(), c.in) << c.x << "," << c.y;
  }
}

TEST(SituationEveryCycle, RefreshedByTheUpdateWithThePreviousShotTarget) {
  testsupport::Scenario scene(9, true);
  scene.SetPlayMode("PlayOn");
  scene.SetPose(-3, 2, 0);
  scene.ShowLandmarks({F_F1R, F_G1R, F_G2R, F_F2R});
  scene.ShowBall(true);
  scene.ShowTeamMate(2, -1.5, 2.3);
  scene.ShowOpponent(4, -2.1, 1.45);  // beside the ball, clear of the shooter's stand points
  scene.SetBall(-2, 2);
  // This y lies far outside the goal, so it cannot be mistaken for a target calculated during the
  // cycle.
  wm.vGoalPos = Vector(10.5, 5, 0);  // a target held from before
  scene.Cycle();
  // Refers to the live record, so after the second cycle the same name shows the new values.
  const Strategy_Context& sc = *wm.strategy_container;
  // Bisector point of the inner goal points seen from the tracked ball.
  auto expectedGoal = [](const Vector& b) {
    // An angle bisector divides the opposite side in the ratio of the two adjacent sides. The side
    // here is the 1.4 m between the points at y = 0.7 and -0.7. For a ball at (-2, 2) the
    // distances are about 12.57 and 12.79, which puts the target at y = 0.006.
    double d1 = std::hypot(10.5 - b.Vx, 0.7 - b.Vy);
    double d2 = std::hypot(10.5 - b.Vx, -0.7 - b.Vy);
    return 0.7 - 1.4 * d1 / (d1 + d2);
  };
  const Vector firstBall = wm.m_vBallPos;
  EXPECT_NEAR(firstBall.Vx, -2, 0.05);
  EXPECT_NEAR(wm.vGoalPos.Vy, expectedGoal(firstBall), 1e-9);
  EXPECT_NEAR(sc.dBallDistToMe, 1, 0.05);
  EXPECT_EQ(sc.iClosestDistBallTeammateNum, 2);
  EXPECT_NEAR(sc.dClosestDistBallTeammate, std::hypot(0.5, 0.3), 0.05);
  EXPECT_EQ(sc.iClosestDistBallFreeManNum, 2);
  EXPECT_EQ(sc.iClosestDistBallOppNum, 4);
  EXPECT_NEAR(sc.dClosestDistBallOpp, std::hypot(0.1, 0.55), 0.05);
  // The opponent is at about 0.56 m and the team-mate at 0.58 m, so the opponent is the closest
  // player by a small margin.
  EXPECT_FALSE(sc.bIsTeammateClosestToBall);
  // The first cycle's lane ran to the target held before it.
  EXPECT_EQ(sc.TeamShootLine.vPoint2.Vy, 5);

  // Has to be saved before the next cycle replaces the target. The second lane is expected to
  // start at the new ball position but still end at this older target.
  const double firstGoalY = wm.vGoalPos.Vy;
  scene.SetBall(8, -5);
  scene.Cycle();
  EXPECT_NEAR(wm.m_vBallPos.Vx, 8, 0.05);
  EXPECT_NEAR(sc.TeamShootLine.vPoint.Vx, wm.m_vBallPos.Vx, 1e-12);
  EXPECT_DOUBLE_EQ(sc.TeamShootLine.vPoint2.Vx, 10.5);
  EXPECT_DOUBLE_EQ(sc.TeamShootLine.vPoint2.Vy, firstGoalY);
  EXPECT_NEAR(wm.vGoalPos.Vy, expectedGoal(wm.m_vBallPos), 1e-9);
  // For a ball at (8, -5) the target is near y = -0.078, about 0.084 away from the first one.
  EXPECT_GT(std::fabs(wm.vGoalPos.Vy - firstGoalY), 0.05);  // so the lane check tells the two apart
}
