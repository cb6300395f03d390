/*
 * Checks the world model's bookkeeping: start values, play-mode predicates, rounding, player
 * lookup, goal counting and the take-over of percepts. The tests share the global wm and
 * SenseParse instead of building their own objects, and the expected values assume both begin in
 * their start state. Percepts are set as fields of SenseParse and reach wm through
 * UpdateBasicInfo, or through a whole scenario cycle. The predicate and player lookup tests skip
 * that path and write into wm directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "perception/msgparse.h"
#include "support/scenario.h"
#include "worldmodel/worldmodel.h"

namespace {

TEST(WorldModelDefaults, BeforeAnyMessage) {
  EXPECT_EQ(wm.GetTeamName(), "TAVORI");
  EXPECT_EQ(SenseParse.m_sTeamName, "TAVORI");  // the parser copies it at construction
  EXPECT_EQ(wm.m_sOppTeamName, "UNKNOWTEAM");
  EXPECT_EQ(wm.GetUnum(), 0);
  EXPECT_TRUE(wm.m_bIsLeft);
  EXPECT_TRUE(wm.m_bNeedCheckFall);
  EXPECT_EQ(wm.iNaoWalkType, 1);
  EXPECT_EQ(wm.m_FallState, FALL_NONE);
  EXPECT_EQ(wm.GetCmdType(), CMD_NONE);
  EXPECT_EQ(wm.GetMyGoalPos().Vx, -10.5);
  EXPECT_EQ(wm.GetOppGoalPos().Vx, 10.5);
  EXPECT_EQ(wm.m_vBeamPos.Vx, -1);
  EXPECT_EQ(wm.m_vBeamPos.Vy, -0.5);
  EXPECT_EQ(wm.m_vBeamPos.Vz, 0.042);
  EXPECT_EQ(wm.strategy_container, nullptr);
}

// The parser holds its own copy of the name, taken at construction, so the setter has to change
// both or the two would disagree.
TEST(WorldModelDefaults, SetTeamNameReachesTheParser) {
  wm.SetTeamName("Alpha");
  EXPECT_EQ(wm.GetTeamName(), "Alpha");
  EXPECT_EQ(SenseParse.m_sTeamName, "Alpha");
}

TEST(PlayModePredicates, BySide) {
  // A pointer to a const member function lets each row pick its predicate; the name field repeats
  // it as text for the failure message.
  typedef bool (WorldModel::*Pred)() const;
  struct Case {
    const char* mode;
    Pred pred;
    const char* name;
    bool whenLeft;
    bool whenRight;
  };
  // The mode names a side of the field, while Us and Opp depend on which side we play.
  // KickOff_Left is therefore our kick-off when m_bIsLeft is true and the opponent's when it is
  // false.
  const Case cases[] = {
      {"BeforeKickOff", &WorldModel::IsBeforeKickOff, "IsBeforeKickOff", true, true},
      {"PlayOn", &WorldModel::IsPlayOn, "IsPlayOn", true, true},
      {"GameOver", &WorldModel::IsGameOver, "IsGameOver", true, true},
      {"PlayOn", &WorldModel::IsGameOver, "IsGameOver", false, false},
      {"KickOff_Left", &WorldModel::IsKickOffUs, "IsKickOffUs", true, false},
      {"KickOff_Right", &WorldModel::IsKickOffUs, "IsKickOffUs", false, true},
      {"KickOff_Left", &WorldModel::IsKickOffOpp, "IsKickOffOpp", false, true},
      {"KickOff_Right", &WorldModel::IsKickOffOpp, "IsKickOffOpp", true, false},
      {"KickIn_Left", &WorldModel::IsKickInUs, "IsKickInUs", true, false},
      {"KickIn_Right", &WorldModel::IsKickInUs, "IsKickInUs", false, true},
      {"KickIn_Left", &WorldModel::IsKickInOpp, "IsKickInOpp", false, true},
      {"KickIn_Right", &WorldModel::IsKickInOpp, "IsKickInOpp", true, false},
      {"corner_kick_left", &WorldModel::IsCornerKickUs, "IsCornerKickUs", true, false},
      {"corner_kick_right", &WorldModel::IsCornerKickUs, "IsCornerKickUs", false, true},
      {"corner_kick_left", &WorldModel::IsCornerKickOpp, "IsCornerKickOpp", false, true},
      {"corner_kick_right", &WorldModel::IsCornerKickOpp, "IsCornerKickOpp", true, false},
      {"goal_kick_left", &WorldModel::IsGoalKickUs, "IsGoalKickUs", true, false},
      {"goal_kick_right", &WorldModel::IsGoalKickUs, "IsGoalKickUs", false, true},
      {"goal_kick_left", &WorldModel::IsGoalKickOpp, "IsGoalKickOpp", false, true},
      {"goal_kick_right", &WorldModel::IsGoalKickOpp, "IsGoalKickOpp", true, false},
      {"Goal_Left", &WorldModel::IsGoal, "IsGoal", true, true},
      {"Goal_Right", &WorldModel::IsGoal, "IsGoal", true, true},
      {"Goal_Left", &WorldModel::IsGoalUs, "IsGoalUs", true, false},
      {"Goal_Right", &WorldModel::IsGoalUs, "IsGoalUs", false, true},
      {"Goal_Left", &WorldModel::IsGoalOpp, "IsGoalOpp", false, true},
      {"Goal_Right", &WorldModel::IsGoalOpp, "IsGoalOpp", true, false},
      // The words are compared exactly.
      {"kickin_left", &WorldModel::IsKickInUs, "IsKickInUs", false, false},
      {"Corner_Kick_Left", &WorldModel::IsCornerKickUs, "IsCornerKickUs", false, false},
      {"", &WorldModel::IsPlayOn, "IsPlayOn", false, false},
  };
  for (const Case& c : cases) {
    wm.m_sPlayMode = c.mode;
    wm.m_bIsLeft = true;
    EXPECT_EQ((wm.*c.pred)(), c.whenLeft) << c.name << " in " << c.mode << " on the left";
    wm.m_bIsLeft = false;
    EXPECT_EQ((wm.*c.pred)(), c.whenRight) << c.name << " in " << c.mode << " on the right";
  }
}

// The shift by a half goes upward for negative numbers too, so they do not mirror the positive
// ones. For -0.12 with k = 2, -12 becomes just over -11.5 and is cut to -11, giving -0.11. For
// -2.5 with k = 0 the sum lies just above -2 and is cut to -1; an exact half would give -2.
TEST(Round, AddsSlightlyMoreThanAHalfAndTruncatesTowardZero) {
  struct Case {
    double x;
    int k;
    double expected;
  };
  const Case cases[] = {{0.125, 2, 0.13}, {-0.12, 2, -0.11}, {1.7, 2, 1.7},   {-3.4, 2, -3.39},
                        {12.0, 2, 12.0},  {2.5, 0, 3.0},     {-2.5, 0, -1.0}, {0.0, 2, 0.0},
                        {-0.004, 2, 0.0}, {3.14159, 3, 3.142}};
  for (const Case& c : cases) {
    EXPECT_NEAR(WorldModel::Round(c.x, c.k), c.expected, 1e-12) << c.x << " to " << c.k;
  }
}

TEST(PlayerPositions, UnknownUnlessTheRecordIsValid) {
  // Player numbers start at 1 and the arrays at 0, so this is team-mate 4, and the valid record
  // below is opponent 11. The invalid record gets a real position so that a getter ignoring bValid
  // would return (1, 2) and fail.
  wm.m_TeamMate[3].vPos = Vector(1, 2, 0.4);
  wm.m_TeamMate[3].bValid = false;
  wm.m_Opponent[10].vPos = Vector(-4, 3, 0.4);
  wm.m_Opponent[10].bValid = true;

  struct Case {
    bool mate;
    int n;
    double x, y, z;
  };
  const Case cases[] = {
      {true, 4, 0, 0, -100},    // stored but invalid
      {true, 1, 0, 0, -100},    // never seen
      {false, 11, -4, 3, 0.4},  // valid
      {false, 10, 0, 0, -100},
      {true, 0, 0, 0, -100},    // outside 1 to 11
      {true, 12, 0, 0, -100},
      {false, -3, 0, 0, -100},
  };
  for (const Case& c : cases) {
    const Vector v = c.mate ? wm.GetTeammatePos(c.n) : wm.GetOppPos(c.n);
    EXPECT_EQ(v.Vx, c.x) << (c.mate ? "mate " : "opp ") << c.n;
    EXPECT_EQ(v.Vy, c.y) << (c.mate ? "mate " : "opp ") << c.n;
    EXPECT_EQ(v.Vz, c.z) << (c.mate ? "mate " : "opp ") << c.n;
  }
}

// One message per play mode; the world model copies it and counts goals.
void RunModes(const std::string& mode, int cycles) {
  for (int i = 0; i < cycles; ++i) {
    SenseParse.m_sPlayMode = mode;
    // Goes before UpdateScore so that the score is judged on this pass's mode. It also advances
    // the cycle counter.
    wm.UpdateBasicInfo();
    wm.UpdateScore();
  }
}

TEST(ScoreCounting, OneGoalPerGoalPeriod) {
  // A number from 1 to 11 is needed for the side to be taken over from the parser.
  SenseParse.m_iUnum = 7;
  SenseParse.m_bIsLeft = true;
  RunModes("PlayOn", 3);
  RunModes("Goal_Left", 30);
  EXPECT_EQ(wm.m_iMyScore, 1);
  EXPECT_EQ(wm.m_iOppScore, 0);
  // A single cycle in another mode ends the goal period, so the next Goal_Left counts as a new
  // goal.
  RunModes("KickOff_Right", 1);
  RunModes("Goal_Left", 5);
  EXPECT_EQ(wm.m_iMyScore, 2);
  RunModes("KickOff_Right", 2);
  RunModes("Goal_Right", 10);
  EXPECT_EQ(wm.m_iMyScore, 2);
  EXPECT_EQ(wm.m_iOppScore, 1);
  EXPECT_EQ(wm.GetCycle(), 3 + 30 + 1 + 5 + 2 + 10);
}

TEST(ScoreCounting, GoalLeftCountsAgainstARightTeam) {
  // Without a plausible number, wm would keep its default left side and count this goal as ours.
  SenseParse.m_iUnum = 4;
  SenseParse.m_bIsLeft = false;
  RunModes("Goal_Left", 4);
  EXPECT_TRUE(wm.IsGoalOpp());
  EXPECT_EQ(wm.m_iOppScore, 1);
  EXPECT_EQ(wm.m_iMyScore, 0);
}

TEST(BasicInfo, IdentityIsTakenOnceAndOnlyWhenPlausible) {
  // No number yet, then a damaged one, then the real one, then a change.
  struct Step {
    int parserUnum;
    bool parserLeft;
    int expectUnum;
    bool expectLeft;
  };
  // Number and side are taken together: 0, 12 and -3 leave the default left side in place, 9
  // brings in the right side, and the later 5 changes neither.
  const Step steps[] = {{0, false, 0, true}, {12, false, 0, true}, {-3, false, 0, true},
                        {9, false, 9, false}, {5, true, 9, false}};
  for (const Step& s : steps) {
    SenseParse.m_iUnum = s.parserUnum;
    SenseParse.m_bIsLeft = s.parserLeft;
    wm.UpdateBasicInfo();
    EXPECT_EQ(wm.GetUnum(), s.expectUnum) << "parser number " << s.parserUnum;
    EXPECT_EQ(wm.m_bIsLeft, s.expectLeft) << "parser number " << s.parserUnum;
  }
  // The landmarks were placed for the right side when the number arrived.
  EXPECT_EQ(wm.m_vFlagPos[F_F1L].Vx, 10.5);
  // Steps whose number was refused still count as cycles.
  EXPECT_EQ(wm.GetCycle(), 5);
}

TEST(BasicInfo, CopiesThisCyclesPercepts) {
  SenseParse.m_dServerTime = 12.34;
  SenseParse.m_dGameTime = 5.5;
  SenseParse.m_sPlayMode = "PlayOn";
  SenseParse.m_Gyro.dy = -77;
  SenseParse.m_frp_lf.cy = 0.03;
  SenseParse.m_frp_rf.cx = -0.02;
  SenseParse.m_HJ[21].fAngle = 45.5;
  // This placeholder equals the default and does not use up the one chance to set the name, so
  // Beta is still accepted afterwards.
  SenseParse.m_sOppTeamName = "UNKNOWTEAM";
  wm.UpdateBasicInfo();
  EXPECT_EQ(wm.m_sOppTeamName, "UNKNOWTEAM");
  SenseParse.m_sOppTeamName = "Beta";
  wm.UpdateBasicInfo();
  SenseParse.m_sOppTeamName = "Gamma";
  wm.UpdateBasicInfo();
  EXPECT_EQ(wm.m_sOppTeamName, "Beta");  // the first name seen stays
  EXPECT_EQ(wm.GetServerTime(), 12.34);
  EXPECT_EQ(wm.GetGameTime(), 5.5);
  EXPECT_EQ(wm.GetPlayMode(), "PlayOn");
  EXPECT_EQ(wm.m_Gyro.dy, -77);
  EXPECT_EQ(wm.m_frp_lf.cy, 0.03);
  EXPECT_EQ(wm.m_frp_rf.cx, -0.02);
  EXPECT_EQ(wm.m_HJ[21].fAngle, 45.5);
}

TEST(UpdateAll, CountsEveryMessageAndSkipsBalanceWhenOff) {
  testsupport::Scenario scene(7, true);
  // Both feet pressed at the toes: a face-down lie after 41 cycles.
  SenseParse.m_frp_lf.cy = 0.08;
  SenseParse.m_frp_rf.cy = 0.08;
  wm.m_bNeedCheckFall = false;
  // Longer than the 41 cycles a lie needs, so the flag would rise here if the check were running.
  scene.Run(60);
  EXPECT_FALSE(wm.m_cIsGrovel);
  wm.m_bNeedCheckFall = true;
  // The count starts from nothing once the check is on: 40 cycles are not enough and the next one
  // sets the flag. Had the 60 earlier cycles counted, it would already be set.
  scene.Run(40);
  EXPECT_FALSE(wm.m_cIsGrovel);
  scene.Cycle();
  EXPECT_TRUE(wm.m_cIsGrovel);
  EXPECT_EQ(wm.GetCycle(), 101);
}

}  // namespace
