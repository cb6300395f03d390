/*
 * Checks the helpers for pictures and records: ReadBelief picks positions out of a player's log,
 * RenderSvg draws a snapshot with such beliefs on it, and JsonLine writes lines that must read
 * back unchanged. Beliefs are held in a team's own frame and robots in global coordinates, so
 * drawing has to turn those of the right team.
 */
#include <gtest/gtest.h>

#include "practice/picture.h"
#include "practice/record.h"
#include "support/record_reader.h"

using namespace practice;

TEST(Picture, ReadsTheLastPositionsAPlayerPrinted) {
  const std::string log =
      "connecting to TCP 127.0.0.1:3100\n"
      "m_vSelfPos by see(-1 -0.5 0)\n"
      "vBallPos by see:(0.1 0.2 0.042)\n"
      "m_vSelfPos by error(-3.01 2.002 0)\n"
      "why?\n"
      "m_vSelfPos by see (bad\n";
  // The "by error" line replaces the earlier "by see" position, while the unreadable last line
  // leaves that value standing.
  const Belief b = ReadBelief(log);
  ASSERT_TRUE(b.hasSelf);
  EXPECT_DOUBLE_EQ(b.self.x, -3.01);
  EXPECT_DOUBLE_EQ(b.self.y, 2.002);
  ASSERT_TRUE(b.hasBall);
  EXPECT_DOUBLE_EQ(b.ball.y, 0.2);
  EXPECT_FALSE(ReadBelief("nothing here\n").hasSelf);
  EXPECT_FALSE(ReadBelief("m_vSelfPos by see\n(1 2 3)").hasSelf);  // not on its line
}

TEST(Picture, DrawsRobotsBallAndBeliefs) {
  Snapshot s;
  s.cycle = 120;
  s.playMode = "PlayOn";
  s.leftTeam = "Alpha";
  s.ball = {2, 1, kBallRadius};
  s.robots.push_back({Side::Left, 7, "Alpha", {-3, 2, 0}, Posture::Standing, false});
  s.robots.push_back({Side::Right, 1, "Beta<&>", {9, 0, 180}, Posture::OnBack, true});
  Belief b;
  b.side = Side::Right;
  b.unum = 1;
  b.hasSelf = true;
  b.self = {-9, 0.5, 0};
  const std::string svg = RenderSvg(s, {b});
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_NE(svg.find("data-side=\"left\" data-unum=\"7\""), std::string::npos);
  EXPECT_NE(svg.find("data-side=\"right\" data-unum=\"1\" opacity=\"0.4\""), std::string::npos);
  EXPECT_NE(svg.find("class=\"ball\""), std::string::npos);
  EXPECT_NE(svg.find("class=\"belief\" data-what=\"self\" data-side=\"right\" data-unum=\"1\""), std::string::npos);
  EXPECT_NE(svg.find("cycle 120"), std::string::npos);
  // The right team's belief (-9, 0.5) of its own frame is drawn at global
  // (9, -0.5), half a metre from the true pose, not across the field.
  const std::size_t mark = svg.find("class=\"belief\"");
  // Starting at the belief's class skips any circles drawn before it.
  const std::size_t circle = svg.find("<circle cx=\"", mark);
  // 12 is the length of the searched text, so the number starts there; stod stops at the closing
  // quote.
  const double cx = std::stod(svg.substr(circle + 12));
  // This comes to 840. A belief drawn without turning, at x = -9, would land at 120.
  EXPECT_NEAR(cx, (9 + 10.5 + 1.5) * 40, 0.1);
}

TEST(Record, JsonLinesReadBackByteForByte) {
  // Length 13 takes in the literal's terminating NUL, so the text holds a quote, a backslash, a
  // control byte, a byte outside ASCII, a newline and a NUL.
  const std::string text("(say \"q\\\x01\xff)\n", 13);
  JsonLine line;
  line.Add("cycle", 12L).Add("time", 0.24).Add("msg", text).Add("ok", 1);
  testsupport::RecordLine back;
  ASSERT_TRUE(testsupport::ParseRecordLine(line.Str(), back)) << line.Str();
  EXPECT_EQ(back.at("msg"), text);
  EXPECT_EQ(back.at("time"), "0.24");
  EXPECT_EQ(back.at("cycle"), "12");
  // Printable text stays readable in the file.
  EXPECT_EQ(JsonString("(he1 -3.4)"), "\"(he1 -3.4)\"");
}
