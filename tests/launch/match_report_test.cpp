// The match summary: reading the record file and the players' logs, and the
// report play.sh prints.
#include <gtest/gtest.h>

#include <sstream>

#include "summary/json_line.h"
#include "summary/match_report.h"

using namespace launch;

// Values come back as text whether they were quoted or not, so a number keeps its spelling, as in
// "-10.4", and callers convert it themselves.
TEST(JsonLine, ReadsFlatObjects) {
  struct Case {
    const char* line;
    bool ok;
    JsonFields fields;
  };
  const Case cases[] = {
      {R"x({"cycle":12,"event":"recv","msg":"(he1 1.7)"})x", true,
       {{"cycle", "12"}, {"event", "recv"}, {"msg", "(he1 1.7)"}}},
      {R"( { "x" : -10.4 , "y":0 } )", true, {{"x", "-10.4"}, {"y", "0"}}},
      {R"({"text":"a\"b\\c\u0001\u00ff"})", true, {{"text", std::string("a\"b\\c\x01\xff")}}},
      {R"({})", true, {}},
      {R"({"msg":"cut)", false, {}},
      {R"({"a":1,})", false, {}},
      {R"({"a":1} trailing)", false, {}},
      {R"({"a":"\u01ff"})", false, {}},
      {R"(["a"])", false, {}},
      {"", false, {}},
  };
  for (const Case& c : cases) {
    JsonFields f;
    EXPECT_EQ(ParseJsonLine(c.line, f), c.ok) << c.line;
    // After a failed parse the test leaves the contents of the fields open, so callers should not
    // rely on them.
    if (c.ok) {
      EXPECT_EQ(f, c.fields) << c.line;
    }
  }
}

namespace {

// A short match in global coordinates with one player on each side. The connect line has no team
// yet, and one line is not JSON, so reading must get past both without adding a player or
// stopping.
const char* kRecord =
    R"({"cycle":0,"time":0,"event":"connect","conn":1,"team":"","side":"","unum":0}
{"cycle":1,"time":0.02,"event":"init","conn":1,"team":"Alpha","side":"left","unum":1,"x":-1.3,"y":0,"angle":0}
{"cycle":2,"time":0.04,"event":"init","conn":2,"team":"Beta","side":"right","unum":7,"x":6.1,"y":-2,"angle":180}
{"cycle":3,"time":0.06,"event":"beam","conn":1,"team":"Alpha","side":"left","unum":1,"x":-10.4,"y":0,"angle":0}
{"cycle":4,"time":0.08,"event":"beam","conn":1,"team":"Alpha","side":"left","unum":1,"x":-10.4,"y":0,"angle":0}
{"cycle":5,"time":0.1,"event":"beam","conn":2,"team":"Beta","side":"right","unum":7,"x":1,"y":0,"angle":180}
{"cycle":6,"time":0.12,"event":"beam","conn":2,"team":"Beta","side":"right","unum":7,"x":0.18,"y":-0.01,"angle":-160}
not json at all
{"cycle":7,"time":0.14,"event":"playmode","mode":"KickOff_Left"}
{"cycle":8,"time":0.16,"event":"beam_refused","conn":2,"team":"Beta","side":"right","unum":7,"why":"play mode KickOff_Left"}
{"cycle":9,"time":0.18,"event":"timeout","conn":2,"team":"Beta","side":"right","unum":7}
{"cycle":9,"time":0.18,"event":"say_refused","conn":1,"team":"Alpha","side":"left","unum":1,"why":"blank","text":"a b"}
{"cycle":10,"time":0.2,"event":"stop","why":"game over"}
)";

}  // namespace

// Feeds the whole record through ReadRecord and checks the totals, then the poses of one player
// from each side.
TEST(MatchReport, RecordGivesSidesAndPlacesInEachTeamsOwnFrame) {
  MatchReport m;
  std::istringstream in(kRecord);
  ReadRecord(in, m);
  EXPECT_EQ(m.leftTeam, "Alpha");
  EXPECT_EQ(m.rightTeam, "Beta");
  EXPECT_EQ(m.stopWhy, "game over");
  // This is the cycle number of the last line, not a count of lines: the record has 12 JSON lines.
  EXPECT_EQ(m.cycles, 10);
  EXPECT_EQ(m.timeouts, 1);
  EXPECT_EQ(m.saysRefused, 1);
  ASSERT_EQ(m.playModes.size(), 1u);
  EXPECT_EQ(m.playModes[0].second, "KickOff_Left");
  ASSERT_EQ(m.players.size(), 2u);

  const PlayerReport& goalie = m.Player("Alpha", 1);
  EXPECT_EQ(goalie.side, "left");
  EXPECT_TRUE(goalie.joined);
  // The init pose and the beams are kept apart: placed stays at -1.3 while Truth gives the last
  // beam, -10.4.
  EXPECT_DOUBLE_EQ(goalie.placed.x, -1.3);
  ASSERT_EQ(goalie.beams.size(), 2u);
  EXPECT_DOUBLE_EQ(goalie.Truth().x, -10.4);

  // The right team's global poses are turned by 180 degrees into its frame.
  const PlayerReport& seven = m.Player("Beta", 7);
  EXPECT_EQ(seven.side, "right");
  // Turning by 180 degrees negates x and y and shifts the angle: (6.1, -2, 180) becomes (-6.1, 2,
  // 0).
  EXPECT_DOUBLE_EQ(seven.placed.x, -6.1);
  EXPECT_DOUBLE_EQ(seven.placed.y, 2);
  EXPECT_NEAR(seven.placed.angle, 0, 1e-9);
  ASSERT_EQ(seven.beams.size(), 2u);
  EXPECT_DOUBLE_EQ(seven.Truth().x, -0.18);
  EXPECT_DOUBLE_EQ(seven.Truth().y, 0.01);
  // -160 + 180 = 20.
  EXPECT_NEAR(seven.Truth().angle, 20, 1e-9);
  EXPECT_EQ(seven.beamsRefused, 1);
}

// Later positions replace earlier ones, so "hear" wins over the first "see". The wm. line has a
// different prefix and must not count, and the broken last line must not wipe out the position
// already read.
TEST(MatchReport, PlayerLogGivesTheLastPrintedOwnPositionAndTheGoodbye) {
  PlayerReport p;
  std::istringstream log(
      "connecting to TCP 127.0.0.1:3100\n"
      "m_vSelfPos by see(-1.31 0.002 0)\n"
      "wm.m_vSelfPos(-9 9 9)\n"
      "vBallPos by see:(0 0 0.042)\n"
      "m_vSelfPos by hear(-10.2 1 0.4)\n"
      "m_vSelfPos by see(broken\n"
      " Bye Bye!\n");
  ReadPlayerLog(log, p);
  EXPECT_TRUE(p.hasBelief);
  EXPECT_EQ(p.beliefHow, "hear");
  EXPECT_DOUBLE_EQ(p.belief.x, -10.2);
  EXPECT_DOUBLE_EQ(p.belief.y, 1);
  EXPECT_TRUE(p.byeBye);

  PlayerReport silent;
  std::istringstream none("connecting to TCP 127.0.0.1:3100\nconnection failed\n");
  ReadPlayerLog(none, silent);
  EXPECT_FALSE(silent.hasBelief);
  EXPECT_FALSE(silent.byeBye);
}

TEST(MatchReport, RenderedLinesTellEachPlayersStory) {
  MatchReport m;
  std::istringstream in(kRecord);
  ReadRecord(in, m);
  PlayerReport& goalie = m.Player("Alpha", 1);
  goalie.hasBelief = true;
  goalie.beliefHow = "see";
  // Against the last beam at (-10.4, 0) this is off by 0.03 and 0.04, a distance of 0.05, which
  // the report must show as "0.05 m".
  goalie.belief = {-10.37, 0.04, 0};
  goalie.exitStatus = "0";
  goalie.byeBye = true;
  // Shells report death by a signal as 128 plus its number, so 137 must be rendered as signal 9.
  m.Player("Beta", 7).exitStatus = "137";
  // Asking for a player the record does not mention adds an entry for it.
  PlayerReport& late = m.Player("Beta", 11);  // a log, but never joined
  late.exitStatus = "1";
  // Sorting is a separate step before rendering; the order checks at the end depend on it.
  SortPlayers(m);
  const std::string text = RenderReport(m);

  EXPECT_NE(text.find("Match: Alpha (left) against Beta (right), 10 cycles, server stopped: game over\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Connected, left (Alpha): 1 players, uniforms 1\n"), std::string::npos) << text;
  // Number 11 is absent here because only players with an init line count as connected, yet it
  // still gets its own line below.
  EXPECT_NE(text.find("Connected, right (Beta): 1 players, uniforms 7\n"), std::string::npos) << text;
  EXPECT_NE(text.find("0 connections refused, 1 answers late, 1 say items refused"), std::string::npos) << text;

  // Returns the report line from the given start up to its newline, or an empty string when the
  // start is not found, so that each check looks at one player only.
  auto lineOf = [&](const std::string& start) {
    const std::size_t at = text.find(start);
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
  };
  const std::string g = lineOf("left  1 ");
  EXPECT_NE(g.find("(-10.37, 0.04) see"), std::string::npos) << g;
  EXPECT_NE(g.find("(-10.40, 0.00)"), std::string::npos) << g;
  EXPECT_NE(g.find("0.05 m"), std::string::npos) << g;
  EXPECT_NE(g.find("exit 0, said Bye Bye"), std::string::npos) << g;
  // Five identical beams are one place.
  EXPECT_EQ(g.substr(g.size() - 16), "  (-10.40, 0.00)") << g;

  const std::string s = lineOf("right 7 ");
  EXPECT_NE(s.find("nothing printed"), std::string::npos) << s;
  EXPECT_NE(s.find("killed by signal 9"), std::string::npos) << s;
  // Both beams appear in the team's own frame, in the order sent. The first, (1, 0, 180), turns to
  // facing 0 and shows no angle; the second faces 20 and does.
  EXPECT_NE(s.find("(-1.00, 0.00) > (-0.18, 0.01, facing 20) (1 refused)"), std::string::npos) << s;

  const std::string l = lineOf("right 11 ");
  EXPECT_NE(l.find("exit 1"), std::string::npos) << l;
  EXPECT_NE(l.find("no beam"), std::string::npos) << l;
  // Left before right.
  EXPECT_LT(text.find("left  1 "), text.find("right 7 "));
  EXPECT_LT(text.find("right 7 "), text.find("right 11 "));
}
