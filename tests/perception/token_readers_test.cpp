// The parser's token readers: number text, numbers after a blank, words and
// polar triples.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "perception/msgparse.h"

namespace {

struct TextCase {
  const char* text;
  double value;
};

TEST(StringToFloat, ReadsCharacterByCharacter) {
  const TextCase cases[] = {
      {"12.5", 12.5},  {"-0.25", -0.25}, {"90", 90},     {"", 0},          {"0.00", 0},
      {"-3", -3},      {"22.59", 22.59}, {".5", 0.5},    {"-.5", -0.5},    {"1.2.3", 1.23},
      {"007", 7},      {"-", 0},
      // Not digits: each character still counts with its distance from "0".
      {"abc", 4900 + 500 + 51},          // a = 49, b = 50, c = 51
      {"1e-05", 10000 + 53000 - 300 + 5},  // no exponent form: e = 53, "-" = -3
      {"5-3", 500 - 30 + 3},
  };
  for (const TextCase& c : cases) {
    EXPECT_DOUBLE_EQ(MsgParse::StringToFloat(c.text), c.value) << '"' << c.text << '"';
  }
}

struct FloatCase {
  const char* msg;
  int start;
  double value;
  int first;  // start after the call; -1 when nothing was accepted
  int last;   // end after the call
};

TEST(GetFloat, AcceptsOnlyNumbersAfterABlankEndingAtBlankOrParen) {
  const FloatCase cases[] = {
      {"(now 42.5)", 0, 42.5, 5, 8},
      {"(pol 3.2 -10.5 -8.1)", 0, 3.2, 5, 7},
      {"(pol 3.2 -10.5 -8.1)", 8, -10.5, 9, 13},
      {"(pol 3.2 -10.5 -8.1)", 14, -8.1, 15, 18},
      {"(ax -45.5))", 2, -45.5, 4, 8},
      {"(a 90 )", 0, 90, 3, 4},
      {"(a  7)", 0, 7, 4, 4},                // two blanks
      {"(c 1e-05 7)", 0, 7, 9, 9},           // exponent form is passed over
      {"(t12 3)", 0, 3, 5, 5},               // glued to a key: not a number of its own
      {"(ax-45.5 6)", 0, 6, 9, 9},
      {"(x 12a 5)", 0, 5, 7, 7},             // must end at a blank or ")"
      {"(x - 5)", 0, 5, 5, 5},               // "-" needs a digit right after it
      {"(x -a -5)", 0, -5, 6, 7},
      {"(x 1.2.3)", 0, 1.23, 3, 7},          // extends over digits, "." and "-"
      {"(x 2-1)", 0, 200 - 30 + 1, 3, 5},   // "-" inside counts as -3
      {"(id 7) (ax 3)", 3, 7, 4, 4},         // from the blank itself
  };
  for (const FloatCase& c : cases) {
    int start = c.start;
    int end = 99;
    const double v = MsgParse::GetFloat(c.msg, start, end);
    EXPECT_DOUBLE_EQ(v, c.value) << c.msg << " from " << c.start;
    EXPECT_EQ(start, c.first) << c.msg << " from " << c.start;
    EXPECT_EQ(end, c.last) << c.msg << " from " << c.start;
  }
}

TEST(GetFloat, FailsWithStartMinusOneAndEndUnchanged) {
  const struct {
    const char* msg;
    int start;
  } cases[] = {
      {"", 0},
      {"(now 42.5", 0},        // cut off: nothing follows the number
      {"(now 42.5)", 6},       // no blank after the start
      {"(now 42.5)", 10},      // at the end
      {"(now 42.5)", 200},     // past the end
      {"(now 42.5)", -1},      // the failure mark of an earlier read
      {"(pol abc def)", 0},
      {"(x 1e-05)", 0},
      {"    ", 0},
      {"( -", 0},
  };
  for (const auto& c : cases) {
    int start = c.start;
    int end = 42;
    EXPECT_EQ(MsgParse::GetFloat(c.msg, start, end), 0) << c.msg;
    EXPECT_EQ(start, -1) << c.msg;
    EXPECT_EQ(end, 42) << c.msg;
  }
}

TEST(GetString, ReadsTheNextWord) {
  const struct {
    const char* msg;
    int start;
    const char* word;
    int first;
    int end;
  } cases[] = {
      {"(pm PlayOn))", 3, "PlayOn", 4, 10},
      {"(team Alpha) (id 1)", 5, "Alpha", 6, 11},
      {"(GYR (n torso) (rt", 7, "torso", 8, 13},
      {"((( )) word", 0, "word", 7, 11},
      {"(x last", 2, "last", 3, 7},         // runs to the end of the message
      {"(x a(b c)", 2, "a(b", 3, 6},        // "(" inside a word belongs to it
  };
  for (const auto& c : cases) {
    int start = c.start;
    int end = -5;
    EXPECT_EQ(MsgParse::GetString(c.msg, start, end), c.word) << c.msg;
    EXPECT_EQ(start, c.first) << c.msg;
    EXPECT_EQ(end, c.end) << c.msg;
  }
}

TEST(GetString, NothingLeftGivesEmptyAndStartMinusOne) {
  const struct {
    const char* msg;
    int start;
  } cases[] = {{"", 0}, {"(x) ( ))", 3}, {"abc", 3}, {"abc", 50}, {"abc", -1}};
  for (const auto& c : cases) {
    int start = c.start;
    int end = 17;
    EXPECT_EQ(MsgParse::GetString(c.msg, start, end), "") << c.msg;
    EXPECT_EQ(start, -1) << c.msg;
    EXPECT_EQ(end, 17) << c.msg;
  }
}

TEST(GetPolar, ReadsThreeNumbersAndEndsOnTheThird) {
  const std::string msg = "(B (pol 3.2 -10.5 -8.1)) (L (pol 1 2 3))";
  int start = 7;
  int end = 6;
  const Polar p = MsgParse::GetPolar(msg, start, end);
  EXPECT_DOUBLE_EQ(p.Px, 3.2);
  EXPECT_DOUBLE_EQ(p.Py, -10.5);
  EXPECT_DOUBLE_EQ(p.Pz, -8.1);
  EXPECT_EQ(msg.substr(start, end - start + 1), "-8.1");

  // The option reader wraps "a,b,c" as "( a b c)" and starts at 1.
  start = 1;
  end = 0;
  const Polar beam = MsgParse::GetPolar("( -3 1.5 90)", start, end);
  EXPECT_DOUBLE_EQ(beam.Px, -3);
  EXPECT_DOUBLE_EQ(beam.Py, 1.5);
  EXPECT_DOUBLE_EQ(beam.Pz, 90);
}

TEST(GetPolar, MissingNumbersReadAsZeroWithStartMinusOne) {
  const struct {
    const char* msg;
    double x, y, z;
  } cases[] = {
      {"(pol 3.2 -10.5 -8.1", 3.2, -10.5, 0},
      {"(pol 3.2 -10.5", 3.2, 0, 0},
      {"(pol", 0, 0, 0},
  };
  for (const auto& c : cases) {
    int start = 0;
    int end = -1;
    const Polar p = MsgParse::GetPolar(c.msg, start, end);
    EXPECT_EQ(start, -1) << c.msg;
    EXPECT_DOUBLE_EQ(p.Px, c.x) << c.msg;
    EXPECT_DOUBLE_EQ(p.Py, c.y) << c.msg;
    EXPECT_DOUBLE_EQ(p.Pz, c.z) << c.msg;
  }
}

TEST(GetPolarById, FindsTheItemOrLeavesTheOutputAlone) {
  const struct {
    const char* msg;
    const char* id;
    bool found;
    double x, y, z;
  } cases[] = {
      {"(See (G1L (pol 7.57 7.48 2.00)) (B (pol 3.64 -33.71 -8.15)))", "B", true, 3.64, -33.71, -8.15},
      {"(See (G1L (pol 7.57 7.48 2.00)) (B (pol 3.64 -33.71 -8.15)))", "G1L", true, 7.57, 7.48, 2.0},
      {"(See (G1L (pol 7.57 7.48 2.00)))", "G2L", false, 9, 9, 9},
      {"(See (L (pol 1 2 3)))", "B", false, 9, 9, 9},
      {"(See (B (pol 3.64 -33.71 -8.15", "B", false, 9, 9, 9},  // cut off
      {"(See (B (pol", "B", false, 9, 9, 9},
      {"(B (pol 1 2 3))", "B", true, 1, 2, 3},                    // at the very start
  };
  for (const auto& c : cases) {
    Polar out(9, 9, 9);
    EXPECT_EQ(MsgParse::GetPolar(c.msg, c.id, out), c.found) << c.msg << " " << c.id;
    EXPECT_DOUBLE_EQ(out.Px, c.x) << c.msg << " " << c.id;
    EXPECT_DOUBLE_EQ(out.Py, c.y) << c.msg << " " << c.id;
    EXPECT_DOUBLE_EQ(out.Pz, c.z) << c.msg << " " << c.id;
  }
}

TEST(TruncateToInt, TruncatesTowardZeroAndRejectsWhatAnIntCannotHold) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    int result;
  } cases[] = {{7.9, 7},  {-7.9, -7}, {0.99, 0}, {2147483647.5, 2147483647}, {-2147483648.5, -2147483647 - 1},
               {2147483648.0, 0}, {1e20, 0}, {-1e20, 0}, {inf, 0}, {-inf, 0}, {std::nan(""), 0}};
  for (const auto& c : cases) EXPECT_EQ(MsgParse::TruncateToInt(c.value), c.result) << c.value;
}

}  // namespace
