// Hearing: the own goalie's broadcast and the last opponent message found in
// the perceptor message, and what a field player takes from the broadcast
// when it cannot see for itself.

#include <gtest/gtest.h>

#include <string>

#include "perception/msgparse.h"
#include "support/hear_items.h"
#include "support/scenario.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::GoalieBroadcast;
using testsupport::HearItem;
using testsupport::MessageWithHearing;
using testsupport::Scenario;

// The goalie of the left team at (-9.8, 0.25) reporting team-mate 2 at
// (-6.5, 1.25), team-mate 3 at (-4.5, -2.0) and the ball at (-3.25, 0.75).
const Vector kGoalie(-9.8, 0.25, 0);
// The four positions differ in every coordinate, so a field read from the wrong place in the
// broadcast shows up as a wrong value. Heights are 0 because the broadcast carries x and y only;
// the world model supplies the height when it takes a position.
const Vector kMate2(-6.5, 1.25, 0);
const Vector kMate3(-4.5, -2.0, 0);
const Vector kBall(-3.25, 0.75, 0);

// Both broadcasts carry the same positions and differ only in the side flag, so a test that tells
// them apart can do so only by the header.
std::string LeftBroadcast() { return GoalieBroadcast(true, kGoalie, kMate2, kMate3, kBall); }
std::string RightBroadcast() { return GoalieBroadcast(false, kGoalie, kMate2, kMate3, kBall); }

// Puts the message straight into the parser without calling Parse. It stays there until replaced,
// so a scenario that runs several cycles hears the same broadcast in each of them.
void Hear(const std::string& items) { SenseParse.m_sMsg = MessageWithHearing(items); }

void ExpectAt(const Vector& v, double x, double y, double z, const std::string& what) {
  EXPECT_NEAR(v.Vx, x, 1e-9) << what;
  EXPECT_NEAR(v.Vy, y, 1e-9) << what;
  EXPECT_NEAR(v.Vz, z, 1e-9) << what;
}

}  // namespace

TEST(GetHearMsg, FindsTheOwnSidesBroadcastOnly) {
  const std::string left = LeftBroadcast(), right = RightBroadcast();
  struct Case {
    bool isLeft;
    std::string items;
    std::string found;
  } cases[] = {
      {true, "", ""},
      {true, HearItem("self", "hello") + HearItem("-40.1", left), left},
      {true, HearItem("-40.1", right), ""},
      {false, HearItem("-40.1", left) + HearItem("12", right), right},
      {true, HearItem("12", right) + HearItem("-40.1", left), left},
      // A longer text after the header is cut at 22 characters.
      {true, HearItem("3", left + "abcdefgh"), (left + "abcdefgh").substr(0, 22)},
  };
  // A fresh scenario for each case sets the player's side, which decides which header counts as
  // its own. The order of the two broadcasts is swapped between cases, so taking simply the first
  // or the last one would fail.
  for (const Case& c : cases) {
    Scenario scene(2, c.isLeft);
    Hear(c.items);
    EXPECT_EQ(SenseParse.GetHearMsg(), c.found) << c.items;
  }
}

// The message ends after 12 characters of the broadcast, with no closing bracket. The parser hands
// back what is there and prints it, while the decoder rejects the fragment by returning an empty
// string.
TEST(GetHearMsg, BroadcastCutOffByTheMessageEndIsPrinted) {
  Scenario scene(2, true);
  const std::string cut = LeftBroadcast().substr(0, 12);
  SenseParse.m_sMsg = "(time (now 1.00))(hear 1.00 -30 " + cut;
  testing::internal::CaptureStdout();
  const std::string found = SenseParse.GetHearMsg();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), cut + "\n");
  EXPECT_EQ(found, cut);
  EXPECT_EQ(wm.HearInfo(), "");  // not a whole broadcast
}

TEST(HearInfo, DecodesTheBroadcastOfThisMessage) {
  Scenario scene(7, true);
  Hear(HearItem("self", "x") + HearItem("-40.1", LeftBroadcast()));
  EXPECT_EQ(wm.HearFormServer(), LeftBroadcast());
  // The decoded text is the header followed by fixed-width numbers without separators. Robot
  // coordinates take four characters in hundredths of a metre: -980 and 0025 are -9.80 and 0.25.
  // The ball takes five characters in thousandths: -3250 and 00750 are -3.25 and 0.75.
  EXPECT_EQ(wm.HearInfo(), "aiai1l-9800025-6500125-450-200-325000750");
  // Plain text without the header decodes to nothing, and the broadcast decoded just before is not
  // kept.
  Hear(HearItem("-40.1", "12345678901234567890"));
  EXPECT_EQ(wm.HearInfo(), "");
  SenseParse.m_sMsg = "";
  EXPECT_EQ(wm.HearInfo(), "");
}

TEST(GetHeadStr, FirstCharactersOrAll) {
  struct Case {
    std::string s;
    int n;
    std::string head;
  } cases[] = {{"abcdef", 3, "abc"}, {"ab", 3, "ab"}, {"", 3, ""}, {"abc", 0, ""}, {"abc", -2, ""}};
  for (const Case& c : cases) EXPECT_EQ(MsgParse::GetHeadStr(c.s, c.n), c.head) << c.s << " " << c.n;
}

// If the own voice is present the search starts behind it, otherwise at the first item. Items with
// the own side's header for speakers 1 to 3 are passed over. A text of more than 20 characters is
// answered with the two characters "/0" instead of being cut.
TEST(ParserGetOneOppSay, FirstForeignItemAfterTheOwnVoice) {
  const std::string left = LeftBroadcast();
  struct Case {
    const char* what;
    std::string items;
    std::string said;
  } cases[] = {
      {"no hear item", "", ""},
      {"only the own voice", HearItem("self", "abc"), ""},
      {"opponent after own voice", HearItem("self", "abc") + HearItem("-30.5", "opp1"), "opp1"},
      {"items before the own voice are skipped",
       HearItem("20", "early") + HearItem("self", "abc") + HearItem("-30", "late"), "late"},
      {"own coded broadcast skipped", HearItem("-40", left) + HearItem("12", "opp2"), "opp2"},
      {"own plain headers skipped",
       HearItem("1", "aiai1lxyz") + HearItem("2", "aiai2l") + HearItem("3", "aiai3l0") + HearItem("4", "opp3"),
       "opp3"},
      {"other side's plain header is foreign", HearItem("1", "aiai2r123"), "aiai2r123"},
      {"other side's broadcast is foreign", HearItem("1", RightBroadcast()), RightBroadcast()},
      {"speaker 4 is foreign", HearItem("1", "aiai4l"), "aiai4l"},
      {"21 characters", HearItem("1", "123456789012345678901"), "/0"},
      {"20 characters", HearItem("1", "12345678901234567890"), "12345678901234567890"},
      {"team name before the time", "(hear Beta 12.30 -12.5 named)", "named"},
      {"only own items", HearItem("-40", left) + HearItem("1", "aiai3l"), ""},
  };
  for (const Case& c : cases) {
    Scenario scene(3, true);
    Hear(c.items);
    EXPECT_EQ(SenseParse.GetOneOppSay(), c.said) << c.what;
  }

  // Messages cut off inside a hear item.
  const std::string head = "(time (now 1.00))(GS (t 0.00) (pm PlayOn))";
  // The cuts fall inside the time, after the direction, just before the text and right after the
  // keyword; each must end the search with an empty result.
  for (const std::string tail : {"(hear 12", "(hear 12.30 -12.5", "(hear 12.30 -12.5 ", "(hear"}) {
    Scenario scene(3, true);
    SenseParse.m_sMsg = head + tail;
    EXPECT_EQ(SenseParse.GetOneOppSay(), "") << tail;
  }
}

// Unlike the parser's method of the same name, this one remembers. It starts with a twenty-digit
// placeholder, and silence or own-team talk leaves the last value alone. The "/0" for an overlong
// text does replace it and is then kept like any other message.
TEST(WorldModelGetOneOppSay, KeepsTheLastOpponentMessage) {
  Scenario scene(3, true);
  Hear("");
  EXPECT_EQ(wm.GetOneOppSay(), "12345678901234567890");
  Hear(HearItem("-30", "first"));
  EXPECT_EQ(wm.GetOneOppSay(), "first");
  Hear(HearItem("-40", LeftBroadcast()));  // own team only
  EXPECT_EQ(wm.GetOneOppSay(), "first");
  Hear(HearItem("-30", "123456789012345678901"));
  EXPECT_EQ(wm.GetOneOppSay(), "/0");
  Hear("");
  EXPECT_EQ(wm.GetOneOppSay(), "/0");
}

// One cycle clears the request even though no message was set up to be heard.
TEST(UpdateHearMsg, EndsTheSpeechRequest) {
  Scenario scene(1, true);
  wm.ShouldSay = true;
  scene.Cycle();
  EXPECT_FALSE(wm.ShouldSay);
}

// A field player that sees no landmark, ball or team-mate and hears the goalie
// every cycle.
class HearingPlayer : public ::testing::TestWithParam<int> {};

TEST_P(HearingPlayer, PlacesItselfTeamMatesAndBallFromTheBroadcast) {
  const int unum = GetParam();
  Scenario scene(unum, true);
  scene.SetPlayMode("PlayOn");
  scene.SetPose(1, 1, 0);
  scene.HideAll();
  Hear(HearItem("-40.1", LeftBroadcast()));

  testing::internal::CaptureStdout();
  // The ball counts as in sight for five cycles (it is not, so nothing
  // changes); on the sixth the broadcast is taken.
  scene.Run(5);
  EXPECT_NE(wm.m_vBallPos.Vx, kBall.Vx);
  scene.Cycle();
  ExpectAt(wm.m_vBallPos, -3.25, 0.75, 0.042, "ball by hear");

  // Self: uniforms 2 and 3 read their own fields; others keep their position.
  const Vector self = unum == 2 ? kMate2 : unum == 3 ? kMate3 : Vector(1, 1, 0);
  // Taking a position from the broadcast also sets the height to 0.4. Uniform 7 has no field of
  // its own there, so it keeps the pose (1, 1) and height 0 it was given.
  ExpectAt(wm.m_vSelfPos, self.Vx, self.Vy, unum == 2 || unum == 3 ? 0.4 : 0, "self");

  // Team-mates 2 and 3, unseen for longer than 0.3 s, are placed from it.
  scene.Run(10);
  for (int n = 2; n <= 3; ++n) {
    // The player's own number is skipped because its position was already checked as self.
    if (n == unum) continue;
    const VecPosInfo& mate = wm.m_TeamMate[n - 1];
    EXPECT_TRUE(mate.bValid) << n;
    const Vector& heard = n == 2 ? kMate2 : kMate3;
    ExpectAt(mate.vPos, heard.Vx, heard.Vy, 0.4, "team-mate " + std::to_string(n));
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("vBallPos by hear:"), std::string::npos);
}

// Uniforms 2 and 3 each have their own field in the broadcast; 7 stands for the players that have
// none.
INSTANTIATE_TEST_SUITE_P(Uniforms, HearingPlayer, ::testing::Values(2, 3, 7));

// The first report is taken in cycle 6. The changed one is heard from cycle 7 on, is still ignored
// after cycle 26, and is taken in cycle 27.
TEST(HearingPlayer, ReportHeldOffUntilTwentyCyclesPass) {
  Scenario scene(7, true);
  scene.SetPose(1, 1, 0);
  scene.HideAll();
  Hear(HearItem("-40.1", LeftBroadcast()));
  testing::internal::CaptureStdout();
  scene.Run(6);
  ExpectAt(wm.m_vBallPos, -3.25, 0.75, 0.042, "first report");
  Hear(HearItem("-40.1", GoalieBroadcast(true, kGoalie, kMate2, kMate3, Vector(2.5, -1.5, 0))));
  scene.Run(20);
  ExpectAt(wm.m_vBallPos, -3.25, 0.75, 0.042, "held");
  scene.Cycle();
  ExpectAt(wm.m_vBallPos, 2.5, -1.5, 0.042, "taken");
  testing::internal::GetCapturedStdout();
}

// Thirty cycles are well beyond the sixth, in which the own side's broadcast would have been
// taken. Ball, self and team-mate 3 (index 2) are each checked, since each is taken over
// separately.
TEST(HearingPlayer, TheOtherSidesBroadcastIsNotTaken) {
  Scenario scene(2, true);
  scene.SetPose(1, 1, 0);
  scene.HideAll();
  Hear(HearItem("-40.1", RightBroadcast()));
  testing::internal::CaptureStdout();
  scene.Run(30);
  testing::internal::GetCapturedStdout();
  EXPECT_NE(wm.m_vBallPos.Vx, kBall.Vx);
  EXPECT_NE(wm.m_vSelfPos.Vx, kMate2.Vx);
  EXPECT_FALSE(wm.m_TeamMate[2].bValid);
}

// The broadcast arrives both as the goalie's own voice and from direction 30, so skipping the own
// voice alone would not pass. The ball is checked after every cycle because a later update could
// hide a brief change, and the missing trace confirms that no report was taken.
TEST(HearingGoalie, NeverTakesTheBallFromABroadcast) {
  Scenario scene(1, true);
  scene.SetPose(-9.8, 0.25, 0);
  scene.HideAll();
  Hear(HearItem("self", LeftBroadcast()) + HearItem("30", LeftBroadcast()));
  testing::internal::CaptureStdout();
  for (int cycle = 1; cycle <= 150; ++cycle) {
    scene.Cycle();
    ASSERT_FALSE(wm.m_vBallPos.Vx == kBall.Vx && wm.m_vBallPos.Vy == kBall.Vy) << cycle;
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("vBallPos by hear"), std::string::npos);
}
