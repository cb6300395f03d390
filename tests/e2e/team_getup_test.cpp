// A player put on its back by the practice server gets up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/team_match.h"

using namespace testsupport;

namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(TeamGetUp, AFieldPlayerOnItsBackGetsUpOnce) {
  TeamMatch match;
  ASSERT_TRUE(match.Start({{"--timeline=PlayOn:8", "--place=left:5:-6,-2,0", "--fall=left:5:back:0.5-2.5"},
                           "Alpha",
                           "Beta",
                           {5},
                           {}}))
      << match.Error();
  int status = -1;
  ASSERT_TRUE(match.WaitServer(30, status)) << match.Server().Log();
  ASSERT_TRUE(match.WaitPlayers(10));
  const std::string log = match.Log("left", 5);

  // The back get-up runs its 271 steps once; had it not cleared the fall
  // flags when done, it would start over and run to the end of the match.
  const int calls = Count(log, "StandUpforFacetoSky()\n");
  EXPECT_GE(calls, 265) << log.substr(0, 3000);
  EXPECT_LE(calls, 275);
  const std::size_t last = log.rfind("StandUpforFacetoSky()\n");
  ASSERT_NE(last, std::string::npos);
  // Play goes on after it: a second or more of cycles.
  EXPECT_GE(Count(log.substr(last), "m_vSelfPos by "), 50);

  // Its first window raises both arms: the commands reach the server while
  // the robot lies on its back.
  const auto record = match.Record();
  long lying = -1, standing = -1;
  for (const auto& p : LinesOf(record, "posture", "left", 5)) {
    if (p.at("posture") == "back" && lying < 0) lying = std::atol(p.at("cycle").c_str());
    if (p.at("posture") != "back" && lying >= 0 && standing < 0) standing = std::atol(p.at("cycle").c_str());
  }
  ASSERT_GE(lying, 0) << match.Server().Log();
  int armsUp = 0;
  for (const auto& r : LinesOf(record, "recv", "left", 5)) {
    const long cycle = std::atol(r.at("cycle").c_str());
    const std::string& msg = r.at("msg");
    const std::size_t at = msg.find("(lae1 ");
    if (cycle >= lying && (standing < 0 || cycle < standing) && at != std::string::npos &&
        std::atof(msg.c_str() + at + 6) < 0)
      ++armsUp;
  }
  EXPECT_GE(armsUp, 10);
}
