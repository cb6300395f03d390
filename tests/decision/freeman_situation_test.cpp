// Who goes for the ball in open play: the free man's situation estimate.
#include <gtest/gtest.h>

#include <string>

#include "decision/decision.h"
#include "support/decision_driver.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::DecisionDriver;

const Vector kUnknown(0, 0, -100);

void PlaceMate(int n, const Vector& p) {
  wm.m_TeamMate[n - 1].vPos = p;
  wm.m_TeamMate[n - 1].bValid = p.Vz > -50;
}

// Runs the estimate once and returns what it printed.
std::string Estimate() {
  testing::internal::CaptureStdout();
  decision.EstimateSituationUpdate_FreeMan();
  return testing::internal::GetCapturedStdout();
}

struct Row {
  const char* name;
  Vector self;
  Vector ball;
  Vector mate2;    // the nearest team-mate, also the partner
  int closestPair; // iClosestDistBallFreeManNum
  SITUATION_FREEMAN expected;
};

// Uniform 8; team-mate 2 is the nearest team-mate throughout.
const Row kRows[] = {
    {"MateExactlyHalfMetreNearerKeepsIt", {0, 0, 0}, {2, 0, 0}, {3.5, 0, 0}, 2, ASSIST_ATTACK},
    {"MateLessThanHalfMetreNearerLosesIt", {0, 0, 0}, {2, 0, 0}, {3.51, 0, 0}, 2, ATTACK_SHOOT},
    {"BallAtSevenAndAHalf", {6, 0, 0}, {7.5, 0, 0}, {0, 0, 0}, 2, ATTACK_BALL},
    {"BallShortOfSevenAndAHalf", {6, 0, 0}, {7.49, 0, 0}, {0, 0, 0}, 2, ATTACK_SHOOT},
    // In front of the own goal the goalie and the central defenders clear it.
    {"MyBallInFrontOfOurGoal", {-9.5, 0, 0}, {-8.5, 0, 0}, {3, 0, 0}, 2, URGENCY_DEFEND},
    {"MateBallInFrontOfOurGoal", {0, 0, 0}, {-8.01, 0, 0}, {-8, 0.5, 0}, 2, URGENCY_DEFEND},
    // Farther out in the defence box a free man plays the ball as anywhere.
    {"MyBallInOurDefenceBoxOutsideTheGoalFront", {-6, 0, 0}, {-5, 0, 0}, {3, 0, 0}, 2, ATTACK_SHOOT},
    {"MyBallOnTheGoalFrontLine", {-9, 0, 0}, {-8, 0, 0}, {3, 0, 0}, 2, ATTACK_SHOOT},
    {"MateBallInOurDefenceBoxOutsideTheGoalFront", {0, 0, 0}, {-5, 0, 0}, {-5, 0.5, 0}, 2, ASSIST_ATTACK},
    {"MateBallInOurDefenceAreaIAmPairNearest", {0, 0, 0}, {-5, 0, 0}, {-5, 0.5, 0}, 8, ATTACK_SHOOT},
    {"MateAheadAndFarFromMe", {0, 0, 0}, {3, 2, 0}, {3, 1.5, 0}, 2, ASSIST_ATTACK},
    {"MateAheadAndWithinHalfMetre", {0, 0, 0}, {3, 0, 0}, {0.5, 0, 0}, 2, AVOID_TEAM},
    {"MateAheadAndAMetreAway", {0, 0, 0}, {3, 0, 0}, {1, 0, 0}, 2, ATTACK_SHOOT},
    {"MateAheadButIAmPairNearest", {0, 0, 0}, {3, 0, 0}, {0.5, 0, 0}, 8, ATTACK_SHOOT},
    // An unknown team-mate counts as standing on the centre spot.
    {"UnknownMateAtTheCentre", {5, 0, 0}, {2, 0, 0}, kUnknown, 2, ASSIST_ATTACK},
    {"UnknownMateFartherThanMe", {1, 0, 0}, {2, 0, 0}, kUnknown, 2, ATTACK_SHOOT},
};

class Situation : public testing::TestWithParam<Row> {};

TEST_P(Situation, ChosenFromTheNearestTeamMate) {
  const Row r = GetParam();
  DecisionDriver d(8);
  d.SetPose(r.self.Vx, r.self.Vy);
  wm.m_vBallPos = r.ball;
  PlaceMate(2, r.mate2);
  Strategy_Context& sc = *wm.strategy_container;
  sc.iClosestDistBallTeammateNum = 2;
  sc.iFreeManNum = 2;
  sc.iClosestDistBallFreeManNum = r.closestPair;
  EXPECT_EQ(Estimate(), "2最近的队友\n");
  EXPECT_EQ(decision.Freeman_Situation, r.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Situation, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& i) { return i.param.name; });

// Another free man seen near the ball: the nearer of the two goes for it.
struct YieldRow {
  const char* name;
  Vector ball;
  Vector mate9;      // free man 9 as last seen
  double seenAgo;    // seconds since that sighting
  SITUATION_FREEMAN expected;
};

// Uniform 8 stands at the origin; the goalie and the central defenders are
// far away.
const YieldRow kYield[] = {
    {"MateClearlyNearerTakesIt", {3, 0, 0}, {2.5, 0.3, 0}, 0.1, ASSIST_ATTACK},
    {"MateNearerByLessThanTheMarginLeavesItToMe", {3, 0, 0}, {0.3, 0, 0}, 0.1, ATTACK_SHOOT},
    {"MateFartherLeavesItToMe", {3, 0, 0}, {6.5, 0, 0}, 0.1, ATTACK_SHOOT},
    {"MateOnTheGroundDoesNotCount", {3, 0, 0}, {2.5, 0.3, -100}, 0.1, ATTACK_SHOOT},
    {"MateNotSeenForTwoSecondsDoesNotCount", {3, 0, 0}, {2.5, 0.3, 0}, 2.0, ATTACK_SHOOT},
    {"MateNearerWithTheBallInOurDefenceBox", {-5, 0, 0}, {-4.5, 0.2, 0}, 0.1, ASSIST_ATTACK},
};

class YieldToFreeMan : public testing::TestWithParam<YieldRow> {};

TEST_P(YieldToFreeMan, TheNearerFreeManGoesForTheBall) {
  const YieldRow r = GetParam();
  DecisionDriver d(8);
  d.SetPose(0, 0);
  wm.m_vBallPos = r.ball;
  wm.m_dServerTime = 100;
  PlaceMate(2, Vector(-9, 5, 0));
  wm.m_TeamMate[8].vPos = r.mate9;
  wm.m_TeamMate[8].dTime = wm.m_dServerTime - r.seenAgo;
  Strategy_Context& sc = *wm.strategy_container;
  sc.iClosestDistBallTeammateNum = 2;
  sc.iFreeManNum = 2;
  sc.iClosestDistBallFreeManNum = 8;
  Estimate();
  EXPECT_EQ(decision.Freeman_Situation, r.expected);
  EXPECT_EQ(decision.FreeManNearerToBall(), r.expected == ATTACK_SHOOT ? 0 : 9);
}

INSTANTIATE_TEST_SUITE_P(Table, YieldToFreeMan, testing::ValuesIn(kYield),
                         [](const testing::TestParamInfo<YieldRow>& i) { return i.param.name; });

// About as near as a team-mate with a lower uniform number (within 0.4 m),
// free man 8 leaves the ball to it; only clearly nearer does 8 keep it.
TEST(YieldToFreeMan, AboutEquallyNearTheLowerUniformNumberGoes) {
  struct Case {
    const char* what;
    double mate7x;  // free man 7 on the line to the ball at (3, 0); 8 at the origin
    int expected;   // FreeManNearerToBall()
  } cases[] = {
      {"7 as near as 8", 6.0, 7},
      {"7 0.3 m farther", 6.3, 7},
      {"7 0.5 m farther", 6.5, 0},
      {"7 nearer", 2.0, 7},
  };
  for (const Case& c : cases) {
    DecisionDriver d(8);
    d.SetPose(0, 0);
    wm.m_vBallPos = Vector(3, 0, 0);
    wm.m_dServerTime = 100;
    wm.m_TeamMate[6].vPos = Vector(c.mate7x, 0, 0);
    wm.m_TeamMate[6].dTime = 99.9;
    EXPECT_EQ(decision.FreeManNearerToBall(), c.expected) << c.what;
  }
}

TEST(Situation, BackFromTheWalkUpNearTheGoalOnlyHalfAMetreShortOfTheLine) {
  struct Case {
    SITUATION_FREEMAN before;
    double ballX;
    SITUATION_FREEMAN expected;
  };
  const Case cases[] = {
      {ATTACK_BALL, 7.45, ATTACK_BALL},  {ATTACK_BALL, 7.29, ATTACK_BALL},
      {ATTACK_BALL, 7.01, ATTACK_BALL},  {ATTACK_BALL, 6.99, ATTACK_SHOOT},
      {ATTACK_SHOOT, 7.49, ATTACK_SHOOT},
      {ATTACK_SHOOT, 7.5, ATTACK_BALL},  {ASSIST_ATTACK, 7.4, ATTACK_SHOOT},
  };
  for (const Case& c : cases) {
    DecisionDriver d(8);
    d.SetPose(6, 0);
    wm.m_vBallPos = Vector(c.ballX, 0, 0);
    PlaceMate(2, Vector(0, 0, 0));
    Strategy_Context& sc = *wm.strategy_container;
    sc.iClosestDistBallTeammateNum = 2;
    sc.iFreeManNum = 2;
    sc.iClosestDistBallFreeManNum = 2;
    decision.Freeman_Situation = c.before;
    Estimate();
    EXPECT_EQ(decision.Freeman_Situation, c.expected) << c.before << " ball at " << c.ballX;
  }
}

TEST(Situation, ANewNearestTeamMateIsDoubtedTwelveTimes) {
  DecisionDriver d(9);
  d.SetPose(0, 0);
  wm.m_vBallPos = Vector(4, 0, 0);
  PlaceMate(1, Vector(3.9, 0, 0));
  PlaceMate(2, Vector(-3, 3, 0));
  PlaceMate(3, Vector(4, 0.1, 0));
  Strategy_Context& sc = *wm.strategy_container;
  sc.iFreeManNum = 2;
  sc.iClosestDistBallFreeManNum = 2;

  // Team-mate 3 differs from the accepted 2: twelve times this player
  // counts itself as nearest and goes for the ball.
  sc.iClosestDistBallTeammateNum = 3;
  for (int i = 1; i <= 12; ++i) {
    EXPECT_EQ(Estimate(), "9最近的队友\n") << i;
    EXPECT_EQ(decision.Freeman_Situation, ATTACK_SHOOT) << i;
  }
  EXPECT_EQ(Estimate(), "3最近的队友\n");
  EXPECT_EQ(decision.Freeman_Situation, ASSIST_ATTACK);

  // From then on every change is believed at once.
  sc.iClosestDistBallTeammateNum = 1;
  EXPECT_EQ(Estimate(), "1最近的队友\n");
  sc.iClosestDistBallTeammateNum = 3;
  EXPECT_EQ(Estimate(), "3最近的队友\n");
}

TEST(Situation, AnAcceptedTeamMateIsNotDoubted) {
  DecisionDriver d(9);
  wm.strategy_container->iClosestDistBallTeammateNum = 3;
  for (int i = 0; i < 3; ++i) Estimate();
  // Back to the accepted 2: at once; to 3 again: doubted again.
  wm.strategy_container->iClosestDistBallTeammateNum = 2;
  EXPECT_EQ(Estimate(), "2最近的队友\n");
  wm.strategy_container->iClosestDistBallTeammateNum = 3;
  EXPECT_EQ(Estimate(), "9最近的队友\n");
}

struct StopRow {
  MOTION_STATE before;
  MOTION_STATE after;
};

const StopRow kStops[] = {
    {WALK_PERIOD, ACTION_READY},
    {MICRO_PERIOD, STOP_MICRO_PERIOD},
    {MICRO_WALK_PERIOD, STOP_MICRO_WALK_PERIOD},
    {MICRO_FREEKICK_PERIOD, STOP_MICRO_FREEKICK_PERIOD},
    {STEP_PERIOD, ACTION_READY},
    {AVOID_PERIOD, ACTION_READY},
};

class SituationChange : public testing::TestWithParam<StopRow> {};

TEST_P(SituationChange, StopsTheMotionInProgress) {
  const StopRow r = GetParam();
  DecisionDriver d(8);
  d.SetPose(0, 0);
  wm.m_vBallPos = Vector(3, 0, 0);
  wm.strategy_container->iClosestDistBallTeammateNum = 2;

  // Same situation: the motion goes on.
  decision.Freeman_Situation = ATTACK_SHOOT;
  decision.Motion_State = r.before;
  Estimate();
  EXPECT_EQ(decision.Freeman_Situation, ATTACK_SHOOT);
  EXPECT_EQ(decision.Motion_State, r.before);

  decision.Freeman_Situation = ASSIST_ATTACK;
  Estimate();
  EXPECT_EQ(decision.Freeman_Situation, ATTACK_SHOOT);
  EXPECT_EQ(decision.Motion_State, r.after);
  EXPECT_TRUE(d.Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, SituationChange, testing::ValuesIn(kStops),
                         [](const testing::TestParamInfo<StopRow>& i) {
                           return "State" + std::to_string(i.param.before);
                         });

// Through the whole cycle: the new situation's behaviour starts afresh in
// the same cycle, without a walk stop.
TEST(SituationChange, AWalkIsDroppedAndTheNewBehaviourStarts) {
  DecisionDriver d(8);
  d.SetPlayMode("PlayOn");
  d.SetPose(0, 0);
  d.SetBall(3, 0);
  wm.strategy_container->iClosestDistBallTeammateNum = 2;
  decision.Freeman_Situation = ASSIST_ATTACK;
  decision.Motion_State = WALK_PERIOD;
  testing::internal::CaptureStdout();
  d.Cycle();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ACTION_READY\nAttAck Point: "), std::string::npos) << out;
  EXPECT_EQ(decision.Freeman_Situation, ATTACK_SHOOT);
  EXPECT_EQ(d.State(), WALK_PERIOD);
  EXPECT_TRUE(d.Actions().empty());
  EXPECT_FALSE(d.Called("skill.WalkStop"));
}

}  // namespace
