// A robot whose camera is shown no landmarks (for tests of players that must
// place themselves from what they hear).
#include <gtest/gtest.h>

#include "practice/options.h"
#include "world_harness.h"

using namespace practice;

TEST(NoLandmarks, OnlyThatRobotLosesThePostsAndFlags) {
  Scenario s;
  s.noLandmarks.push_back({Side::Left, 2});
  s.ball.push_back({0, 5, 0});
  WorldHarness h(s);
  const int goalie = h.Join("Alpha", 1);
  const int defender = h.Join("Alpha", 2);
  std::string toGoalie, toDefender;
  // Vision comes every third cycle.
  for (int i = 0; i < 3 && toDefender.find("(See") == std::string::npos; ++i) {
    toGoalie = h.world.PerceptorFor(goalie);
    toDefender = h.world.PerceptorFor(defender);
    h.world.Step();
  }
  ASSERT_NE(toDefender.find("(See"), std::string::npos) << toDefender;
  // Both face the opponent goal from their own half.
  for (const char* landmark : {"(F1R ", "(F2R ", "(G1R ", "(G2R "}) {
    EXPECT_NE(toGoalie.find(landmark), std::string::npos) << landmark << " " << toGoalie;
    EXPECT_EQ(toDefender.find(landmark), std::string::npos) << landmark << " " << toDefender;
  }
  // The ball and the other robots are still seen.
  EXPECT_NE(toDefender.find("(B (pol "), std::string::npos) << toDefender;
  EXPECT_NE(toDefender.find("(P (team Alpha) (id 1)"), std::string::npos) << toDefender;
}

TEST(NoLandmarks, Option) {
  ServerOptions o;
  std::string error;
  ASSERT_TRUE(ParseOptions({"--no-landmarks=right:3", "--no-landmarks=left:11"}, o, error)) << error;
  ASSERT_EQ(o.scenario.noLandmarks.size(), 2u);
  EXPECT_EQ(o.scenario.noLandmarks[0].side, Side::Right);
  EXPECT_EQ(o.scenario.noLandmarks[0].unum, 3);
  EXPECT_EQ(o.scenario.noLandmarks[1].unum, 11);
  for (const char* bad : {"--no-landmarks=left", "--no-landmarks=middle:3", "--no-landmarks=left:12"}) {
    ServerOptions other;
    EXPECT_FALSE(ParseOptions({bad}, other, error)) << bad;
  }
}
