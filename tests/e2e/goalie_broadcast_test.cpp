// Whole teams against the practice server: the goalie's broadcast, and
// team-mates placing themselves and the ball from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>

#include "support/team_match.h"

using namespace testsupport;

namespace {

// What the server lets through: at most 20 printable characters, no blank,
// no parenthesis, no quote and no backslash.
bool LegalSay(const std::string& text) {
  if (text.empty() || text.size() > 20) return false;
  for (unsigned char c : text)
    if (c <= 0x20 || c > 0x7e || c == '(' || c == ')' || c == '"' || c == '\'' || c == '\\')
      return false;
  return true;
}

// The text of the say item that ends a command, or false when there is none.
bool SayOf(const std::string& msg, std::string& text) {
  const std::size_t at = msg.rfind("(say ");
  if (at == std::string::npos || msg.empty() || msg.back() != ')') return false;
  text = msg.substr(at + 5, msg.size() - at - 6);
  return true;
}

// The last "vBallPos by hear:(x y z)" the player printed.
bool LastHeardBall(const std::string& log, double& x, double& y) {
  static const std::string kKey = "vBallPos by hear:";
  bool found = false;
  for (std::size_t at = log.find(kKey); at != std::string::npos; at = log.find(kKey, at + 1)) {
    double z;
    if (std::sscanf(log.c_str() + at + kKey.size(), "(%lf %lf %lf)", &x, &y, &z) == 3) found = true;
  }
  return found;
}

// The last line that is a bare position "(x y z)".
bool LastBareVector(const std::string& log, double& x, double& y) {
  static const std::regex line(R"((?:^|\n)\((-?[\d.e+-]+) (-?[\d.e+-]+) (-?[\d.e+-]+)\)(?=\n))");
  bool found = false;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
    x = std::stod((*it)[1]);
    y = std::stod((*it)[2]);
    found = true;
  }
  return found;
}

}  // namespace

TEST(GoalieBroadcast, GoalieSpeaksEveryCycleAndTeamMatesPlaceThemselvesFromIt) {
  // Own frame of the left team, as the global one. The goalie sees
  // defenders 2 and 3 and the ball ahead of it; defender 2 is shown no
  // landmarks; free man 7 faces its own goal with the ball behind it.
  TeamMatch match;
  ASSERT_TRUE(match.Start({{"--timeline=PlayOn:1.5", "--ball=0,0", "--place=left:1:-9,0,0", "--place=left:2:-6,1.5,0",
                            "--place=left:3:-6,-1.5,0", "--place=left:7:-5,3,180", "--no-landmarks=left:2"},
                           "Alpha",
                           "Beta",
                           {1, 2, 3, 7},
                           {}}))
      << match.Error();
  int status = -1;
  ASSERT_TRUE(match.WaitServer(30, status)) << match.Server().Log();
  ASSERT_TRUE(match.WaitPlayers(10));
  const auto record = match.Record();

  // Every command of the goalie ends with a legal say item, and the server
  // passed each on. The first command after its init answers the message
  // that came before it, when the player did not know its number yet.
  int commands = 0;
  bool first = true;
  for (const auto& r : LinesOf(record, "recv", "left", 1)) {
    const std::string& msg = r.at("msg");
    if (msg.rfind("(beam", 0) == 0) continue;
    if (first) {
      first = false;
      continue;
    }
    ++commands;
    std::string text;
    ASSERT_TRUE(SayOf(msg, text)) << "cycle " << r.at("cycle") << ": " << msg;
    EXPECT_TRUE(LegalSay(text)) << "cycle " << r.at("cycle") << ": " << text;
  }
  EXPECT_GE(commands, 70);
  EXPECT_EQ(static_cast<int>(LinesOf(record, "say", "left", 1).size()), commands);
  EXPECT_TRUE(EventsOf(record, "say_refused").empty()) << match.Server().Log();

  // Defender 2 cannot see where it is; it places itself from the broadcast.
  const std::string two = match.Log("left", 2);
  double x = NAN, y = NAN;
  EXPECT_FALSE(LastPrintedSelf(two, x, y, "see"));
  ASSERT_TRUE(LastPrintedSelf(two, x, y, "hear")) << two.substr(0, 3000);
  EXPECT_LT(std::hypot(x + 6, y - 1.5), 0.05) << x << " " << y;
  // Defender 3 sees for itself.
  ASSERT_TRUE(LastPrintedSelf(match.Log("left", 3), x, y, "see"));
  EXPECT_LT(std::hypot(x + 6, y + 1.5), 0.05) << x << " " << y;
  // Free man 7 has the ball from the broadcast.
  ASSERT_TRUE(LastHeardBall(match.Log("left", 7), x, y)) << match.Log("left", 7).substr(0, 3000);
  EXPECT_LT(std::hypot(x, y), 0.1) << x << " " << y;
}

TEST(GoalieBroadcast, FreeMenPlaceTeamMatesTwoAndThreeFromIt) {
  // Free men 7 and 8 face the ball with defenders 2 and 3 behind them; only
  // the goalie sees the defenders. On our kick-in 7 prints where it holds
  // team-mate 3 to be, 8 where it holds team-mate 2.
  TeamMatch match;
  ASSERT_TRUE(match.Start({{"--timeline=PlayOn:1,KickIn_Left:0.2", "--ball=0,0", "--place=left:1:-9,0,0",
                            "--place=left:2:-6,1.5,0", "--place=left:3:-6,-1.5,0", "--place=left:7:-2,1.5,0",
                            "--place=left:8:-2,-1.5,0"},
                           "Alpha",
                           "Beta",
                           {1, 2, 3, 7, 8},
                           {}}))
      << match.Error();
  int status = -1;
  ASSERT_TRUE(match.WaitServer(30, status)) << match.Server().Log();
  ASSERT_TRUE(match.WaitPlayers(10));
  struct Case {
    int unum;
    double x, y;  // the team-mate it names
  };
  for (const Case& c : {Case{7, -6, -1.5}, Case{8, -6, 1.5}}) {
    const std::string log = match.Log("left", c.unum);
    double x = NAN, y = NAN;
    ASSERT_TRUE(LastBareVector(log, x, y)) << c.unum << "\n" << log.substr(0, 3000);
    EXPECT_LT(std::hypot(x - c.x, y - c.y), 0.1) << c.unum << ": (" << x << ", " << y << ")";
  }
}
