/*
 * Feeds command texts to ParseCommands and checks the joint velocities, scene, init, beam and say
 * text it returns, along with its list of problems. An unreadable item adds a problem, while
 * readable items beside it are kept. Whether a say text is legal is a separate question put to
 * SayProblem, which returns an empty string for a legal text; the parser itself passes the text on
 * as it came.
 */
#include <gtest/gtest.h>

#include "practice/commands.h"
#include "practice/joints.h"

using practice::Commands;
using practice::ParseCommands;
using practice::SayProblem;

TEST(Commands, ReadsTheItemsPlayersSend) {
  const Commands c = ParseCommands("(he1 -3.4)(lle2 12)(rle6 0)(say aiai1l)");
  ASSERT_EQ(c.joints.size(), 3u);
  EXPECT_STREQ(practice::JointTable()[c.joints[0].joint].effector, "he1");
  EXPECT_DOUBLE_EQ(c.joints[0].velocity, -3.4);
  EXPECT_STREQ(practice::JointTable()[c.joints[1].joint].effector, "lle2");
  EXPECT_DOUBLE_EQ(c.joints[1].velocity, 12);
  // A velocity of 0 is kept as a command in its own right; it is how a moving joint is stopped.
  EXPECT_DOUBLE_EQ(c.joints[2].velocity, 0);
  EXPECT_TRUE(c.hasSay);
  EXPECT_EQ(c.say, "aiai1l");
  EXPECT_TRUE(c.problems.empty());
  EXPECT_TRUE(c.AnswersCycle());
}

TEST(Commands, ReadsSceneInitAndBeam) {
  const Commands c = ParseCommands("(scene rsg/agent/nao/nao.rsg)(init (unum 7)(teamname Alpha))(beam -3 1.5 90)");
  EXPECT_TRUE(c.hasScene);
  EXPECT_EQ(c.scene, "rsg/agent/nao/nao.rsg");
  EXPECT_TRUE(c.hasInit);
  EXPECT_TRUE(c.initValid);
  EXPECT_EQ(c.initUnum, 7);
  EXPECT_EQ(c.initTeam, "Alpha");
  ASSERT_TRUE(c.hasBeam);
  EXPECT_DOUBLE_EQ(c.beam.x, -3);
  EXPECT_DOUBLE_EQ(c.beam.y, 1.5);
  EXPECT_DOUBLE_EQ(c.beam.angle, 90);
  // Setting up does not answer a cycle; the command that follows does.
  EXPECT_FALSE(c.AnswersCycle());
  // An empty message and a bare (syn) both count as answers, so a player with nothing to move can
  // still let the cycle go on.
  EXPECT_TRUE(ParseCommands("").AnswersCycle());
  EXPECT_TRUE(ParseCommands("(syn)").AnswersCycle());
  // The two parts of an init may come in either order, and 0 is an accepted number.
  EXPECT_TRUE(ParseCommands("(init (teamname B)(unum 0))").initValid);
}

TEST(Commands, MalformedInitsAreNotValid) {
  for (const char* text : {"(init (unum x)(teamname Alpha))", "(init (teamname Alpha))", "(init (unum 3))",
                           "(init (unum 3)(teamname))", "(init (unum 3)(teamname A B))", "(init unum 3)",
                           "(init (unum 3)(teamname Alpha)(color red))", "(init (unum 3.5)(teamname Alpha))"}) {
    const Commands c = ParseCommands(text);
    // hasInit is set even for a malformed init, which tells a bad one from none at all; initValid
    // has to be checked before the number or team is used.
    EXPECT_TRUE(c.hasInit) << text;
    EXPECT_FALSE(c.initValid) << text;
    EXPECT_FALSE(c.problems.empty()) << text;
  }
}

TEST(Commands, UnreadablePartsAreReportedAndTheRestIsKept) {
  struct Case {
    const char* text;
    std::size_t joints;
  } cases[] = {
      {"(he1 1)(xyz 3)", 1},          // unknown effector
      {"(he1 abc)(he2 1)", 1},        // not a number
      {"(he1 1 2)", 0},               // two values
      {"(he1 nan)", 0},               // not finite
      {"junk(he1 1)", 1},             // text outside an item
      {"(he1 1)(he2 2", 1},           // unbalanced
      {"(beam 1 2)(he2 1)", 1},       // beam needs three numbers
      {"(say a)(say b)(he1 1)", 1},   // second say
      {"(he1 (1))", 0},               // nested item
  };
  for (const auto& c : cases) {
    const Commands parsed = ParseCommands(c.text);
    EXPECT_EQ(parsed.joints.size(), c.joints) << c.text;
    EXPECT_FALSE(parsed.problems.empty()) << c.text;
    // Two beam numbers out of three must not leave a partly filled beam marked as present.
    EXPECT_FALSE(parsed.hasBeam) << c.text;
  }
}

TEST(Commands, SayTextRules) {
  struct Case {
    // A std::string with an explicit length is needed for the case with a NUL byte: as a plain
    // literal it would be cut to "nul", which is a legal text.
    std::string text;
    bool legal;
  } cases[] = {
      {"hello", true},
      {"12345678901234567890", true},    // 20 characters
      {"123456789012345678901", false},  // 21
      {"!~#$%&*+,-./:;<=>?@", true},     // printable punctuation
      {"a\"b", false},                   // the real server drops quoted texts
      {"a'b", false},
      {"a\\", false},                   // escapes the closing parenthesis
      {"", false},
      {"two words", false},
      {"a(b", false},
      {"a)b", false},
      {"tab\there", false},
      {std::string("nul\0x", 5), false},
      {"caf\xc3\xa9", false},  // outside ASCII
      {"\x7f", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SayProblem(c.text).empty(), c.legal) << practice::Printable(c.text);
}

TEST(Commands, SayTextIsTakenUpToTheMatchingParenthesis) {
  // Parentheses inside the text stay in it, so the rules can refuse it.
  EXPECT_EQ(ParseCommands("(say a(b)c)").say, "a(b)c");
  EXPECT_EQ(ParseCommands("(say two words)").say, "two words");
  EXPECT_EQ(ParseCommands("(say )").say, "");
}
