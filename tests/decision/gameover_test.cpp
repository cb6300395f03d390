// GameOver ends the process with status 0, whatever the role is doing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decision/decision.h"
#include "support/decision_driver.h"

namespace {

using testsupport::DecisionDriver;

class GameOver : public testing::TestWithParam<int> {};

TEST_P(GameOver, EndsTheProcessWithStatusZero) {
  DecisionDriver d(GetParam());
  d.SetPlayMode("PlayOn");
  d.SetBall(1, 1);
  d.Cycle();
  d.SetPlayMode("GameOver");
  EXPECT_EXIT(d.Cycle(), testing::ExitedWithCode(0), "");
}

TEST_P(GameOver, AMotionUnderWayIsFinishedFirst) {
  DecisionDriver d(GetParam());
  d.SetPlayMode("GameOver");
  decision.Motion_State = STEP_PERIOD;
  d.FinishOnCall("skill.StaticWalk", 2);
  EXPECT_TRUE(d.Cycle());  // still marking time: the process lives on
  EXPECT_EQ(d.Actions(), std::vector<std::string>({"skill.StaticWalk"}));
  EXPECT_EXIT(d.Run(2), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Roles, GameOver, testing::Values(1, 2, 5));

}  // namespace
