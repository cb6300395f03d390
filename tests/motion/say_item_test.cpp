// The spoken item at the end of the command: the goalie's broadcast when
// the decision asks for it, uniform 3's damaged replay every 7 cycles, and
// never a text the server would refuse.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "perception/soccertypes.h"
#include "support/hear_items.h"
#include "support/scenario.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::HearItem;
using testsupport::MessageWithHearing;
using testsupport::Scenario;

// Whether cmd carries a say item; if so, it is the last item, the only one,
// and said is its text.
bool SaidIn(const std::string& cmd, std::string& said) {
  const std::size_t at = cmd.find("(say ");
  if (at == std::string::npos) return false;
  EXPECT_EQ(cmd.back(), ')') << cmd;
  EXPECT_EQ(cmd.find("(say ", at + 1), std::string::npos) << cmd;
  said = cmd.substr(at + 5, cmd.size() - at - 6);
  return true;
}

// One cycle of a robot whose decision asks for speech or not and drives one
// joint; the command built at its end.
std::string CommandCycle(Scenario& scene, bool shouldSay) {
  std::string cmd;
  scene.Cycle([&] {
    ACT.ClearControl();
    ACT.AdjustHJ(JID_LLEG_3, 40, 0.5, 1);
    wm.ShouldSay = shouldSay;
    cmd = ACT.MakeCommand();
  });
  return cmd;
}

}  // namespace

TEST(SayItem, GoalieSaysItsBroadcastEveryCycle) {
  Scenario scene(1, true);
  scene.SetPlayMode("PlayOn");
  scene.SetPose(-9.8, 0.25, 0);
  scene.SetBall(-6.75, 1.5);
  scene.ShowLandmarks({F_G1L, F_F1R, F_F2R});
  scene.ShowBall(true);
  scene.ShowTeamMate(3, -4.5, -2);
  for (int cycle = 1; cycle <= 10; ++cycle) {
    const std::string cmd = CommandCycle(scene, true);
    std::string said;
    ASSERT_TRUE(SaidIn(cmd, said)) << cycle << ": " << cmd;
    EXPECT_NE(cmd.find("(lle3 "), std::string::npos) << cmd;
    EXPECT_EQ(said.size(), 20u);
    EXPECT_TRUE(WorldModel::IsSayable(said)) << said;
    // What the team-mates decode is what the goalie knows this cycle.
    std::string plain = wm.SayInfo();
    for (char& c : plain) {
      if (c == '+') c = '0';
    }
    EXPECT_EQ(WorldModel::Decoding(said), plain);
    EXPECT_EQ(plain.substr(0, 6), "aiai1l");
    EXPECT_EQ(plain.substr(14, 8), "........");  // team-mate 2 not in view
    EXPECT_NE(plain[22], '.');
    EXPECT_NE(plain[30], '.');
  }
  // Without the request the goalie says nothing.
  std::string said;
  EXPECT_FALSE(SaidIn(CommandCycle(scene, false), said));
}

TEST(SayItem, UniformThreeReplaysEverySeventhCycle) {
  Scenario scene(3, true);
  scene.SetPlayMode("PlayOn");
  std::vector<int> spoke;
  for (int cycle = 1; cycle <= 21; ++cycle) {
    const std::string cmd = CommandCycle(scene, false);
    EXPECT_NE(cmd.find("(lle3 "), std::string::npos) << cmd;
    std::string said;
    if (!SaidIn(cmd, said)) continue;
    spoke.push_back(cycle);
    // The initial text, damaged after its header.
    EXPECT_EQ(said.size(), 20u);
    EXPECT_EQ(said.substr(0, 3), "123");
    EXPECT_TRUE(WorldModel::IsSayable(said)) << said;
  }
  EXPECT_EQ(spoke, (std::vector<int>{3, 10, 17}));
}

TEST(SayItem, OtherFieldPlayersStaySilent) {
  for (int unum : {2, 7, 11}) {
    Scenario scene(unum, true);
    scene.SetPlayMode("PlayOn");
    for (int cycle = 1; cycle <= 14; ++cycle) {
      std::string said;
      EXPECT_FALSE(SaidIn(CommandCycle(scene, false), said)) << unum << " cycle " << cycle;
    }
  }
}

TEST(SayItem, TextTheServerWouldRefuseIsLeftOut) {
  struct Case {
    const char* what;
    int unum;
    bool shouldSay;
    std::string heard;  // the opponent message heard
  } cases[] = {
      {"control character in the header", 3, false, std::string("a\x01") + "cdefghijk"},
      {"non-ASCII byte at the end", 3, false, "abcdef\xc3"},
      {"zero byte at the end", 3, false, std::string("abcdef\0", 7)},
      {"no broadcast for a field player", 7, true, ""},
  };
  for (const Case& c : cases) {
    Scenario scene(c.unum, true);
    scene.SetPlayMode("PlayOn");
    SenseParse.m_sMsg = MessageWithHearing(HearItem("-30", c.heard));
    for (int cycle = 1; cycle <= 7; ++cycle) {
      const std::string cmd = CommandCycle(scene, c.shouldSay);
      EXPECT_EQ(cmd.find("(say"), std::string::npos) << c.what << ": " << cmd;
      EXPECT_NE(cmd.find("(lle3 "), std::string::npos) << c.what;  // the rest still goes
    }
  }
}
