// The free men before kick-off and after goals: stand, two beam stages into
// their formation, settle; the kick-off table switches after the first
// BeforeKickOff of the run.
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

struct KickOffRow {
  int unum;
  const char* stage1;
  const char* leftFirst;
  const char* leftLater;
  const char* rightFirst;
  const char* rightLater;
};

const KickOffRow kKickOff[] = {
    {7, "(beam -1 0 0)", "(beam -1 -2 0)", "(beam -1 -2 0)", "(beam -1 2 0)", "(beam -1 -2 0)"},
    {8, "(beam -2 2 0)", "(beam -0.21 0.055 0)", "(beam -2.5 0 0)", "(beam -2.5 0 0)", "(beam -0.21 0.055 0)"},
    {9, "(beam -2 -2 0)", "(beam -5 3 0)", "(beam -1.5 2 0)", "(beam -1.5 -2 0)", "(beam -1.5 2 0)"},
    {10, "(beam -3 1 0)", "(beam -6.8 3 0)", "(beam -2 1 0)", "(beam -3 0.5 0)", "(beam -2 1.5 0)"},
    {11, "(beam -4 -1 0)", "(beam -6.8 -3 0)", "(beam -3 -2 0)", "(beam -4 -0.5 0)", "(beam -3 -1.5 0)"},
};

// Every request except the resets is answered "under way"; the stand motion
// takes ten calls (0.2 s, longer than the first beam's 0.1 s delay).
void RunBeforeKickOff(DecisionDriver& d, const std::string& stage1, const std::string& stage2) {
  d.SetPlayMode("BeforeKickOff");
  d.FinishOnCall("ACT.StaticWalk", 10);

  // First cycle: the clear, and the delayed first beam starts its clock.
  d.Cycle();
  EXPECT_TRUE(d.Called("ACT.ClearAll"));
  EXPECT_TRUE(d.Called("skill.ClearAll"));
  EXPECT_EQ(d.Actions(), Names({"ACT.BeamAfterDelay"}));
  const DecisionCall first = d.First("ACT.BeamAfterDelay");
  EXPECT_EQ(first.iArg, 10);   // hundredths of a second
  EXPECT_EQ(first.iArg2, 5);   // beams
  EXPECT_FALSE(first.bClear);
  EXPECT_TRUE(d.Beams().empty());

  // The stand motion, without beams.
  for (int i = 1; i <= 10; ++i) {
    d.Cycle();
    EXPECT_EQ(d.Actions(), Names({"ACT.StaticWalk"})) << "stand " << i;
    EXPECT_TRUE(d.Beams().empty()) << "stand " << i;
    EXPECT_EQ(d.State(), ACTION_READY);
  }

  // The delay is long over: five beams at once, then five of the second stage.
  for (int i = 1; i <= 5; ++i) {
    d.Cycle();
    EXPECT_EQ(d.Beams(), Names({stage1})) << "first stage " << i;
  }
  for (int i = 1; i <= 5; ++i) {
    d.Cycle();
    EXPECT_EQ(d.Beams(), Names({stage2})) << "second stage " << i;
  }

  // Settle: mark time until the stand motion reports done, then stand still.
  d.FinishOnCall("ACT.StaticWalk", 2);
  for (int i = 1; i <= 4; ++i) {
    d.Cycle();
    EXPECT_TRUE(d.Beams().empty());
    EXPECT_EQ(d.Actions(), i <= 2 ? Names({"ACT.StaticWalk"}) : Names()) << "settle " << i;
  }
}

class KickOffFormation : public testing::TestWithParam<std::tuple<KickOffRow, bool>> {};

TEST_P(KickOffFormation, FirstAndLaterBeforeKickOffOfTheRun) {
  const KickOffRow r = std::get<0>(GetParam());
  const bool isLeft = std::get<1>(GetParam());
  DecisionDriver d(r.unum, isLeft);
  d.SetBall(0, 0);
  RunBeforeKickOff(d, r.stage1, isLeft ? r.leftFirst : r.rightFirst);

  // A cycle of play re-arms the preparation; the next one ends elsewhere.
  d.SetPlayMode("PlayOn");
  testing::internal::CaptureStdout();
  d.Cycle();
  testing::internal::GetCapturedStdout();
  RunBeforeKickOff(d, r.stage1, isLeft ? r.leftLater : r.rightLater);

  // And so does every later one.
  d.SetPlayMode("PlayOn");
  testing::internal::CaptureStdout();
  d.Cycle();
  testing::internal::GetCapturedStdout();
  RunBeforeKickOff(d, r.stage1, isLeft ? r.leftLater : r.rightLater);
}

INSTANTIATE_TEST_SUITE_P(
    Uniforms, KickOffFormation, testing::Combine(testing::ValuesIn(kKickOff), testing::Bool()),
    [](const testing::TestParamInfo<KickOffFormation::ParamType>& i) {
      return "Unum" + std::to_string(std::get<0>(i.param).unum) +
             (std::get<1>(i.param) ? "Left" : "Right");
    });

TEST(KickOffFormation, KickOffsRearmThePreparation) {
  DecisionDriver d(10);
  RunBeforeKickOff(d, "(beam -3 1 0)", "(beam -6.8 3 0)");
  for (const char* mode : {"KickOff_Left", "KickOff_Right"}) {
    d.SetPlayMode(mode);
    d.Cycle();
    d.SetPlayMode("BeforeKickOff");
    RunBeforeKickOff(d, "(beam -3 1 0)", "(beam -2 1 0)");
  }
}

struct GoalRow {
  int unum;
  const char* usStage1;
  const char* usStage2;
  const char* oppStage1;
  const char* oppStage2;
};

const GoalRow kGoal[] = {
    {7, "(beam -2 0 0)", "(beam -2 1 0)", "(beam -2 -2 0)", "(beam -1 -2 0)"},
    {8, "(beam -3 -2 0)", "(beam -2.5 0 0)", "(beam -2 2 0)", "(beam -0.21 0.055 0)"},
    {9, "(beam -4 2 0)", "(beam -2.2 -1.1 0)", "(beam -4 -3 0)", "(beam -4 1.5 0)"},
    {10, "(beam -5 -1.5 0)", "(beam -2.5 1 0)", "(beam -5 1.5 0)", "(beam -5 -2.5 0)"},
    {11, "(beam -6 3 0)", "(beam -3 -1 0)", "(beam -5 -4 0)", "(beam -6 2.5 0)"},
};

// A goal for us (true) or for the opponent; the team plays on the right.
class GoalFormation : public testing::TestWithParam<std::tuple<GoalRow, bool>> {};

TEST_P(GoalFormation, StandThenTwoBeamStages) {
  const GoalRow r = std::get<0>(GetParam());
  const bool usScored = std::get<1>(GetParam());
  DecisionDriver d(r.unum, false);
  d.SetPlayMode(usScored ? "Goal_Right" : "Goal_Left");
  decision.Motion_State = WALK_PERIOD;
  // Lying on the ground changes nothing during a goal: no get-up, beams.
  wm.m_cIsCouch = true;
  d.FinishOnCall("ACT.StaticWalk", 3);

  d.Cycle();
  EXPECT_TRUE(d.Called("ACT.ClearAll"));
  EXPECT_TRUE(d.Called("skill.ClearAll"));
  EXPECT_EQ(d.Actions(), Names({"ACT.StaticWalk"}));
  EXPECT_EQ(d.State(), ACTION_READY);
  d.Cycle();
  EXPECT_EQ(d.Actions(), Names({"ACT.StaticWalk"}));
  EXPECT_TRUE(d.Beams().empty());

  // The stand motion ends and the first beam follows in the same cycle.
  std::vector<std::string> beams;
  for (int i = 1; i <= 10; ++i) {
    d.Cycle();
    ASSERT_EQ(d.Beams().size(), 1u) << "cycle " << i;
    beams.push_back(d.Beams().front());
  }
  const std::string stage1 = usScored ? r.usStage1 : r.oppStage1;
  const std::string stage2 = usScored ? r.usStage2 : r.oppStage2;
  EXPECT_EQ(beams, Names({stage1, stage1, stage1, stage1, stage1, stage2, stage2, stage2, stage2,
                          stage2}));

  d.Run(3);
  EXPECT_TRUE(d.Beams().empty());
  EXPECT_TRUE(d.Actions().empty());
  EXPECT_EQ(d.State(), ACTION_READY);
}

INSTANTIATE_TEST_SUITE_P(
    Uniforms, GoalFormation, testing::Combine(testing::ValuesIn(kGoal), testing::Bool()),
    [](const testing::TestParamInfo<GoalFormation::ParamType>& i) {
      return "Unum" + std::to_string(std::get<0>(i.param).unum) +
             (std::get<1>(i.param) ? "Us" : "Opp");
    });

}  // namespace
