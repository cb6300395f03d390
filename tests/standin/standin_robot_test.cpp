// The stand-in robot's answers: it announces itself after the first message,
// beams once each time the play mode allows it, holds still otherwise, ends
// its answers with (syn) when synchronised and stops at GameOver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/formation.h"
#include "standin/robot.h"

using standin::StandinRobot;

namespace {

// The time is the same in each message built here, so two of them differ only in the word after
// pm.
std::string Message(const std::string& mode) { return "(time (now 1.00))(GS (t 0.00) (pm " + mode + "))(hj (n hj1) (ax 0))"; }

}  // namespace

// One robot takes all the steps in turn, so each expected answer depends on the messages before
// it. The second BeforeKickOff brings no beam because the mode has not changed; Goal_Left brings
// one again after KickOff_Left and PlayOn.
TEST(StandinRobot, AnswersEveryMessageAndBeamsOncePerBeamMode) {
  struct Step {
    std::string message;
    std::vector<std::string> answer;
  };
  // Each inner string is a separate outgoing message: the first answer is two messages, the init
  // and then the joint commands, while a beam shares one message with them.
  const std::vector<Step> steps = {
      {"(time (now 0.5))", {"(init (unum 4)(teamname Wall))", "(he1 0)(he2 0)(syn)"}},
      {Message("BeforeKickOff"), {"(beam -7.50 0.00 0.0)(he1 0)(he2 0)(syn)"}},
      {Message("BeforeKickOff"), {"(he1 0)(he2 0)(syn)"}},
      {"(time (now 1.02))", {"(he1 0)(he2 0)(syn)"}},  // no game state: the mode holds
      {Message("KickOff_Left"), {"(he1 0)(he2 0)(syn)"}},
      {Message("PlayOn"), {"(he1 0)(he2 0)(syn)"}},
      {Message("Goal_Left"), {"(beam -7.50 0.00 0.0)(he1 0)(he2 0)(syn)"}},
      {Message("Goal_Left"), {"(he1 0)(he2 0)(syn)"}},
      {Message("GameOver"), {}},
  };
  StandinRobot robot(4, "Wall", true);
  EXPECT_EQ(StandinRobot::SceneMessage(), "(scene rsg/agent/nao/nao.rsg)");
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Checked before the step's message is handed over, so the flag must still be false after the
    // second Goal_Left and turn true only through the last message, which gets no answer at all.
    EXPECT_FALSE(robot.GameOver()) << "step " << i;
    EXPECT_EQ(robot.Answer(steps[i].message), steps[i].answer) << "step " << i;
  }
  EXPECT_TRUE(robot.GameOver());
}

TEST(StandinRobot, TakenInOnceTheServerNamesItsNumberAfterTheInit) {
  struct Step {
    std::string message;
    bool takenIn;
  };
  // A message naming a number before the init was sent does not count.
  const std::vector<Step> steps = {
      {"(time (now 0.5))(GS (unum 9) (team left) (t 0.00) (pm BeforeKickOff))", false},
      {"(time (now 0.52))(GS (t 0.00) (pm BeforeKickOff))", false},
      {"(time (now 0.54))(GS (unum 4) (team right) (t 0.00) (pm BeforeKickOff))", true},
      {Message("BeforeKickOff"), true},
  };
  // The 9 in the first row comes in the very message that the init answers, so it does not count.
  // The last row names no number and still expects true: once taken in, the robot stays so.
  StandinRobot robot(4, "Wall", true);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    robot.Answer(steps[i].message);
    EXPECT_EQ(robot.TakenIn(), steps[i].takenIn) << "step " << i;
  }
}

// The first message holds no play mode, so only the second can bring a beam. Number 1 beams to x
// -10.00, where number 4 goes to -7.50.
TEST(StandinRobot, WithoutSyncTheAnswersCarryNoSyn) {
  StandinRobot robot(1, "Wall", false);
  EXPECT_EQ(robot.Answer("(time (now 0.5))"),
            (std::vector<std::string>{"(init (unum 1)(teamname Wall))", "(he1 0)(he2 0)"}));
  EXPECT_EQ(robot.Answer(Message("BeforeKickOff")), std::vector<std::string>{"(beam -10.00 0.00 0.0)(he1 0)(he2 0)"});
}

TEST(StandinRobot, PlayModeIsReadOnlyWhenItIsAPlainWord) {
  // The last four rows expect an empty result: no pm entry, two words, text that breaks off after
  // pm, and a word of 40 letters.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"(GS (t 0) (pm PlayOn))", "PlayOn"},
      {"(GS (unum 3) (team left) (t 0.00) (pm BeforeKickOff))", "BeforeKickOff"},
      {"(GS (t 0))", ""},
      {"(GS (pm Play On))", ""},
      {"(GS (pm ", ""},
      {"(pm " + std::string(40, 'A') + ")", ""},
  };
  for (const auto& [text, mode] : cases) EXPECT_EQ(standin::PlayModeOf(text), mode) << text;
}

TEST(StandinFormation, EveryoneInTheOwnHalfOutsideTheCentreCircleOnDifferentSpots) {
  for (int unum = 1; unum <= 11; ++unum) {
    const standin::Place p = standin::FormationPlace(unum);
    EXPECT_LT(p.x, 0) << unum;
    // Distances are compared as squares: more than 2 from the centre here, more than 1 between two
    // players below.
    EXPECT_GT(p.x * p.x + p.y * p.y, 2.0 * 2.0) << unum;
    // Starting below unum compares each pair once and no player with itself.
    for (int other = 1; other < unum; ++other) {
      const standin::Place q = standin::FormationPlace(other);
      EXPECT_GT((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y), 1.0) << unum << " and " << other;
    }
  }
}
