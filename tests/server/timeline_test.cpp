/*
 * Checks how a text of mode:seconds entries becomes the play mode at a given time, and in which
 * modes beams are allowed. Parse fills the timeline or gives an error text; ModeAt and End then
 * answer from what was parsed.
 */
#include <gtest/gtest.h>

#include "practice/timeline.h"

using practice::Timeline;

TEST(Timeline, ModesFollowTheirDurations) {
  Timeline t;
  std::string error;
  // The durations add up to mode starts at 0, 0.1, 0.16 and 1.16 s. A mode holds from its own
  // start on, so 0.1 is already KickOff_Left. GameOver has no duration, hence the negative End.
  ASSERT_TRUE(t.Parse("BeforeKickOff:0.1,KickOff_Left:0.06,PlayOn:1,GameOver", error)) << error;
  struct Case {
    double at;
    const char* mode;
  } cases[] = {{0, "BeforeKickOff"},   {0.08, "BeforeKickOff"}, {0.1, "KickOff_Left"},
               {0.14, "KickOff_Left"}, {0.16, "PlayOn"},        {1.14, "PlayOn"},
               {1.16, "GameOver"},     {500, "GameOver"}};
  for (const auto& c : cases) EXPECT_EQ(t.ModeAt(c.at), c.mode) << c.at;
  EXPECT_LT(t.End(), 0);
  // Times built from cycle counts land on the right side of each boundary.
  EXPECT_EQ(t.ModeAt(5 * 0.02), "KickOff_Left");
  EXPECT_EQ(t.ModeAt(8 * 0.02), "PlayOn");
}

TEST(Timeline, AFiniteTimelineEnds) {
  Timeline t;
  std::string error;
  ASSERT_TRUE(t.Parse("PlayOn:2,Goal_Right:1.5", error));
  EXPECT_DOUBLE_EQ(t.End(), 3.5);
  // Past the end at 2 + 1.5 s the last mode stays in force.
  EXPECT_EQ(t.ModeAt(10), "Goal_Right");
  EXPECT_EQ(Timeline().ModeAt(1e6), "BeforeKickOff");
}

TEST(Timeline, RejectsBadTimelinesAndKeepsTheOldOne) {
  // Only the last entry may lack a duration, so PlayOn,GameOver fails.
  for (const char* text : {"", "Kickoff_Left", "PlayOn,GameOver", "PlayOn:0", "PlayOn:-1", "PlayOn:x",
                           "PlayOn:1,,GameOver", "PlayOn:1:2"}) {
    Timeline t;
    std::string error;
    EXPECT_FALSE(t.Parse(text, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(t.ModeAt(0), "BeforeKickOff") << text;
  }
}

TEST(Timeline, BeamsOnlyBeforeKickOffAndAfterGoals) {
  for (const char* mode : {"BeforeKickOff", "Goal_Left", "Goal_Right"}) EXPECT_TRUE(practice::BeamAllowed(mode));
  for (const char* mode : {"PlayOn", "KickOff_Left", "KickOff_Right", "KickIn_Left", "corner_kick_right",
                           "goal_kick_left", "GameOver"})
    EXPECT_FALSE(practice::BeamAllowed(mode)) << mode;
}
