// Kick-off and goal preparation of the goalie and the defend men: stand
// motion, five beams into formation, settling; re-armed by PlayOn.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "decision/decision.h"
#include "support/decision_driver.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::DecisionDriver;

using Names = std::vector<std::string>;

struct Formation {
  int unum;
  const char* beforeKickOff;
  const char* afterGoalUs;
  const char* afterGoalOpp;
};

const Formation kFormations[] = {
    {1, "(beam -10.4 0 0)", "(beam -10 0 0)", "(beam -10 0 0)"},
    {2, "(beam -10.2 1 0)", "(beam -10 1 0)", "(beam -8 2 0)"},
    {3, "(beam -10.2 -1 0)", "(beam -10 -1.2 0)", "(beam -8 -2 0)"},
    {4, "(beam -8.4 2 0)", "(beam -4.5 3 0)", "(beam -3 3 0)"},
    {5, "(beam -8.5 -2 0)", "(beam -4.5 0.2 0)", "(beam -3.5 0.1 0)"},
    {6, "(beam -4.4 -3.3 0)", "(beam -5 -3 0)", "(beam -3 -3 0)"},
};

// The stand motion takes three calls; then five cycles of beams.
void ExpectStandThenBeams(DecisionDriver& d, const std::string& beam) {
  d.FinishOnCall("ACT.StaticWalk", 3);
  d.Cycle();
  EXPECT_TRUE(d.Called("ACT.ClearAll"));
  EXPECT_TRUE(d.Called("skill.ClearAll"));
  EXPECT_EQ(d.Actions(), Names({"ACT.StaticWalk"}));
  for (int i = 2; i <= 3; ++i) {
    d.Cycle();
    EXPECT_EQ(d.Actions(), Names({"ACT.StaticWalk"})) << "cycle " << i;
    EXPECT_TRUE(d.Beams().empty());
    EXPECT_EQ(d.State(), ACTION_READY);
  }
  for (int i = 1; i <= 5; ++i) {
    d.Cycle();
    EXPECT_EQ(d.Beams(), Names({beam})) << "beam " << i;
    if (i < 5) {
      EXPECT_EQ(d.Actions(), Names({"ACT.Beam"}));
    }
  }
}

// One role's formation; on the left side (A) and on the right (B).
class KickOffPreparation : public testing::TestWithParam<std::tuple<Formation, bool>> {};

TEST_P(KickOffPreparation, StandFiveBeamsThenSettle) {
  const Formation f = std::get<0>(GetParam());
  DecisionDriver d(f.unum, std::get<1>(GetParam()));
  d.SetPlayMode("BeforeKickOff");
  ExpectStandThenBeams(d, f.beforeKickOff);
  // Settling starts with the last beam: the goalie and a defender mark time
  // until that reports done (here on the second cycle after the beams), then
  // stand still. (The goalie held its zero posture every cycle before; from
  // straight legs the kick-off's marking time threw it over.)
  const std::string settle = "ACT.StaticWalk";
  EXPECT_EQ(d.Actions(), Names({"ACT.Beam", settle}));
  d.FinishOnCall("ACT.StaticWalk", 2);
  for (int i = 0; i < 4; ++i) {
    d.Cycle();
    EXPECT_TRUE(d.Beams().empty());
    const bool settling = i <= 1;
    EXPECT_EQ(d.Actions(), settling ? Names({settle}) : Names()) << "cycle " << i;
  }
}

std::string CaseName(const testing::TestParamInfo<std::tuple<Formation, bool>>& info) {
  return "Unum" + std::to_string(std::get<0>(info.param).unum) + (std::get<1>(info.param) ? "_A" : "_B");
}

INSTANTIATE_TEST_SUITE_P(Roles, KickOffPreparation,
                         testing::Combine(testing::ValuesIn(kFormations), testing::Bool()), CaseName);

// A goal for us (A) or against (B); the team plays on the right.
class GoalPreparation : public testing::TestWithParam<std::tuple<Formation, bool>> {};

TEST_P(GoalPreparation, StandThenFiveBeamsToTheAfterGoalPlace) {
  const Formation f = std::get<0>(GetParam());
  const bool usScored = std::get<1>(GetParam());
  DecisionDriver d(f.unum, false);
  d.SetPlayMode(usScored ? "Goal_Right" : "Goal_Left");
  decision.Motion_State = WALK_PERIOD;
  ExpectStandThenBeams(d, usScored ? f.afterGoalUs : f.afterGoalOpp);
  EXPECT_EQ(d.State(), ACTION_READY);
  d.Run(3);
  EXPECT_TRUE(d.Beams().empty());
  EXPECT_TRUE(d.Actions().empty());
  EXPECT_EQ(d.State(), ACTION_READY);
}

INSTANTIATE_TEST_SUITE_P(Roles, GoalPreparation,
                         testing::Combine(testing::ValuesIn(kFormations), testing::Bool()), CaseName);

class Rearm : public testing::TestWithParam<int> {};

TEST_P(Rearm, PlayOnRearmsThePreparation) {
  const int unum = GetParam();
  const std::string beam = unum == 1 ? "(beam -10.4 0 0)" : "(beam -8.4 2 0)";
  DecisionDriver d(unum);
  d.SetBall(5, 5);
  d.SetPlayMode("BeforeKickOff");
  ExpectStandThenBeams(d, beam);
  d.SetPlayMode("PlayOn");
  d.Cycle();
  d.SetPlayMode("BeforeKickOff");
  ExpectStandThenBeams(d, beam);
}

TEST_P(Rearm, KickOffRearmsItAndMarksTime) {
  const int unum = GetParam();
  const std::string beam = unum == 1 ? "(beam -10.4 0 0)" : "(beam -8.4 2 0)";
  DecisionDriver d(unum);
  ExpectStandThenBeams(d, beam);
  for (const char* mode : {"KickOff_Left", "KickOff_Right"}) {
    d.SetPlayMode(mode);
    d.Cycle();
    EXPECT_EQ(d.Actions(), Names({"ACT.StaticWalk"})) << mode;
    EXPECT_TRUE(d.Beams().empty());
  }
  d.SetPlayMode("BeforeKickOff");
  ExpectStandThenBeams(d, beam);
}

INSTANTIATE_TEST_SUITE_P(GoalieAndDefender, Rearm, testing::Values(1, 4));

}  // namespace
