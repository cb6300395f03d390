// The goalie's console report of what it is about to say.
#include <gtest/gtest.h>

#include <string>

#include "support/decision_driver.h"
#include "worldmodel/worldmodel.h"

TEST(GoalieSay, PrintsTheCodedBroadcastOfItsOwnPosition) {
  for (bool isLeft : {true, false}) {
    testsupport::DecisionDriver d(1, isLeft);
    d.SetPlayMode("PlayOn");
    d.SetPose(-10.4, 0.5);
    d.SetBall(3, 0);
    testing::internal::CaptureStdout();
    d.Cycle();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string key = "\nwm.ShouldSay";
    const std::size_t at = out.find(key);
    ASSERT_NE(at, std::string::npos) << out;
    const std::size_t from = at + key.size();
    const std::string said = out.substr(from, out.find('\n', from) - from);
    EXPECT_EQ(said.size(), 20u) << said;
    EXPECT_TRUE(WorldModel::IsSayable(said)) << said;
    // Nothing else is in view: only the goalie's own fields are filled.
    EXPECT_EQ(WorldModel::Decoding(said),
              std::string(isLeft ? "aiai1l" : "aiai1r") + "-:400050" + std::string(26, '.'));
  }
}
