// The agent cycle runs the decision unless a test mode was chosen.
#include <gtest/gtest.h>

#include "decision/decision.h"
#include "runtime/robot.h"
#include "support/decision_driver.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::DecisionDriver;

TEST(AgentCycle, RunsTheDecisionOnlyWithoutATestMode) {
  const std::pair<CMD_TYPE, bool> cases[] = {
      {CMD_NONE, true}, {CMD_WALK, false}, {CMD_KICK, false}, {CMD_SMALLWALK, false}};
  for (const auto& c : cases) {
    DecisionDriver d(3);
    d.SetPlayMode("BeforeKickOff");
    // The global decision outlives each pass, so without this marker the "BeforeKickOff" recorded
    // under CMD_NONE could linger into the CMD_WALK pass and look like a decision that ran.
    decision.LastPlayMode = "Unknown";
    wm.SetCmdType(c.first);
    // Run must report success in the test modes too, although they skip the decision.
    EXPECT_TRUE(robot.Run());
    EXPECT_EQ(d.Called("ACT.StaticWalk"), c.second) << c.first;
    EXPECT_EQ(decision.LastPlayMode, c.second ? "BeforeKickOff" : "Unknown") << c.first;
  }
}

}  // namespace
