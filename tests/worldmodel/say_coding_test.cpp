// The goalie's broadcast: coordinate fields, the plain 40-character text,
// its coded form on the wire and back, and the damaged replay of opponent
// messages.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "perception/msgparse.h"
#include "support/hear_items.h"
#include "support/scenario.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::GoaliePlain;

// What a receiver gets back: the plain text with every "+" read as "0".
std::string PlusAsZero(std::string s) {
  for (char& c : s) {
    if (c == '+') c = '0';
  }
  return s;
}

// What the real server passes on: printable, no blank, no parenthesis, no
// quote, no backslash.
bool Legal(char c) {
  return c >= 0x21 && c <= 0x7E && c != '(' && c != ')' && c != '"' && c != '\'' && c != '\\';
}

const char kExample[] = "aiai1l-980+025........-450-200-6750+1500";

// The goalie of the example: at (-9.8, 0.25), seeing team-mate 3 at
// (-4.5, -2.006) and the ball at (-6.75, 1.5), not seeing team-mate 2.
void SetUpExampleGoalie(bool isLeft) {
  testsupport::Scenario scene(1, isLeft);
  wm.m_vSelfPos = Vector(-9.8, 0.25, 0);
  wm.m_TeamMate[1].vPos = Vector(3, 3, 0.4);  // known, but not seen now
  wm.m_TeamMate[2].vPos = Vector(-4.5, -2.006, 0.4);
  wm.m_vBallPos = Vector(-6.75, 1.5, 0.042);
  SenseParse.m_TeamMate[1].bCanSee = false;
  SenseParse.m_TeamMate[2].bCanSee = true;
  SenseParse.m_PolBallPos.bCanSee = true;
}

}  // namespace

TEST(FloatToStr, WritesSignIntegerDigitAndTruncatedDecimals) {
  struct Case {
    double value;
    int n;
    const char* text;
  } cases[] = {
      {3.456, 2, "+345"},   {-0.5, 2, "-050"},   {10.5, 2, "+:50"},    {0, 2, "+000"},
      {1.2345, 3, "+1234"}, {9.8, 2, "+980"},    {-10.4, 2, "-:40"},   {-10.2, 2, "-:20"},
      {-0.001, 2, "-000"},  {2.999, 2, "+299"},  {-6.75, 3, "-6750"},  {15.999, 3, "+?999"},
      {16, 2, "...."},      {-200, 3, "....."},  {NAN, 2, "...."},     {INFINITY, 3, "....."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WorldModel::FloatToStr("", c.value, c.n), c.text) << c.value << " n=" << c.n;
    EXPECT_EQ(WorldModel::FloatToStr("ab", c.value, c.n), std::string("ab") + c.text);
  }
}

TEST(SayInfo, GoalieReportsItselfAndWhatItSeesThisCycle) {
  SetUpExampleGoalie(true);
  EXPECT_EQ(wm.SayInfo(), kExample);
  EXPECT_EQ(wm.GenerateSayInfomation(), WorldModel::Coding(kExample));

  SetUpExampleGoalie(false);
  const std::string right = wm.SayInfo();
  EXPECT_EQ(right.substr(0, 6), "aiai1r");
  EXPECT_EQ(right.substr(6), std::string(kExample).substr(6));

  // Seeing nothing but itself: every other field absent.
  SenseParse.m_TeamMate[2].bCanSee = false;
  SenseParse.m_PolBallPos.bCanSee = false;
  EXPECT_EQ(wm.SayInfo(), "aiai1r-980+025" + std::string(26, '.'));
}

TEST(SayInfo, OnlyTheGoalieHasABroadcast) {
  testsupport::Scenario scene(3, true);
  SenseParse.m_PolBallPos.bCanSee = true;
  EXPECT_EQ(wm.SayInfo(), "");
  EXPECT_EQ(wm.GenerateSayInfomation(), "");
}

TEST(Coding, TheExampleTravelsInTwentyLegalCharacters) {
  const std::string coded = WorldModel::Coding(kExample);
  ASSERT_EQ(coded.size(), 20u);
  EXPECT_EQ(coded.substr(0, 3), WorldModel::CodedHeader(1, true));
  EXPECT_TRUE(WorldModel::IsSayable(coded)) << coded;
  EXPECT_EQ(WorldModel::Decoding(coded), PlusAsZero(kExample));
  EXPECT_EQ(WorldModel::Decoding(coded), "aiai1l-9800025........-450-200-675001500");

  // The sides differ in the header (and so in the check digit) only.
  std::string right = kExample;
  right[5] = 'r';
  const std::string codedRight = WorldModel::Coding(right);
  EXPECT_EQ(codedRight.substr(0, 3), WorldModel::CodedHeader(1, false));
  EXPECT_NE(codedRight.substr(0, 3), coded.substr(0, 3));
  EXPECT_EQ(codedRight.substr(3, 16), coded.substr(3, 16));
}

TEST(Coding, EveryBroadcastOverTheFieldComesBackExactly) {
  std::mt19937 gen(20240611);
  std::uniform_real_distribution<double> coord(-10.5, 10.5);
  std::bernoulli_distribution present(0.75);
  std::uniform_int_distribution<int> speaker(0, 9);
  auto maybe = [&]() -> std::optional<Vector> {
    if (!present(gen)) return std::nullopt;
    return Vector(coord(gen), coord(gen), 0);
  };
  for (int i = 0; i < 20000; ++i) {
    const bool left = i % 2 == 0;
    std::string plain = GoaliePlain(left, Vector(coord(gen), coord(gen), 0), maybe(), maybe(), maybe());
    plain[4] = static_cast<char>('0' + speaker(gen));
    ASSERT_EQ(plain.size(), 40u);
    const std::string coded = WorldModel::Coding(plain);
    ASSERT_LE(coded.size(), 20u) << plain;
    for (char c : coded) ASSERT_TRUE(Legal(c)) << plain << " -> " << coded;
    ASSERT_EQ(coded.substr(0, 3), WorldModel::CodedHeader(plain[4] - '0', left));
    ASSERT_EQ(WorldModel::Decoding(coded), PlusAsZero(plain)) << coded;
  }
}

TEST(Coding, ExtremeFieldsComeBackExactly) {
  const std::string absent4 = "....", absent5 = ".....";
  struct Case {
    const char* what;
    std::string plain;
  } cases[] = {
      {"all absent", "aiai1l" + std::string(34, '.')},
      {"all zero", "aiai0r+000+000+000+000+000+000+0000+0000"},
      {"all negative zero", "aiai9l-000-000-000-000-000-000-0000-0000"},
      {"largest", "aiai1l-?99-?99-?99-?99-?99-?99-?999-?999"},
      {"ten and more", "aiai1r-:40+:20-;05+<99-=00+>50-:500+?001"},
      {"decoded plus", "aiai1l0123-4560789....0000....0:5000:999"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(c.plain.size(), 40u) << c.what;
    const std::string coded = WorldModel::Coding(c.plain);
    EXPECT_TRUE(WorldModel::IsSayable(coded)) << c.what << ": " << coded;
    EXPECT_EQ(WorldModel::Decoding(coded), PlusAsZero(c.plain)) << c.what;
  }
}

TEST(Coding, WhatIsNotABroadcastIsNotCoded) {
  const std::string example = kExample;
  std::string badSide = example;
  badSide[5] = 'x';
  std::string badSpeaker = example;
  badSpeaker[4] = 'a';
  const std::string cases[] = {"", example.substr(0, 39), example + "0", "aiaj" + example.substr(4),
                               badSide, badSpeaker};
  for (const std::string& plain : cases) EXPECT_EQ(WorldModel::Coding(plain), "") << plain;

  // A damaged field travels as absent, its neighbours intact.
  std::string damaged = example;
  damaged[24] = 'x';  // inside team-mate 3's x
  EXPECT_EQ(WorldModel::Decoding(WorldModel::Coding(damaged)),
            "aiai1l-9800025............-200-675001500");
}

TEST(Decoding, OnlyAWholeBroadcastIsHeard) {
  const std::string coded = WorldModel::Coding(kExample);
  auto with = [&coded](std::size_t at, char c) {
    std::string s = coded;
    s[at] = c;
    return s;
  };
  const std::string cases[] = {
      "",
      coded.substr(0, 19),
      coded + "a",
      with(0, '$'),         // not a broadcast header
      with(1, 'x'),         // speaker not a digit
      with(2, 'R'),         // side letter
      with(10, ' '),        // blank in the body
      with(10, '('),        // parenthesis in the body
      with(18, '\0'),
      with(7, '\xc3'),
      "#1l" + std::string(17, '~'),  // beyond the largest broadcast
  };
  for (const std::string& s : cases) EXPECT_EQ(WorldModel::Decoding(s), "") << s;
}

TEST(Decoding, ADamagedCopyOfTheBroadcastIsNotHeard) {
  // An opponent replaying our broadcast with characters replaced keeps our
  // header; the check digit still tells the copy from the real thing. Every
  // single legal replacement at every position is caught.
  const std::string coded = WorldModel::Coding(kExample);
  ASSERT_FALSE(WorldModel::Decoding(coded).empty());
  int caught = 0;
  for (std::size_t at = 0; at < coded.size(); ++at) {
    for (int c = 0x21; c <= 0x7E; ++c) {
      if (!Legal(static_cast<char>(c)) || c == coded[at]) continue;
      std::string damaged = coded;
      damaged[at] = static_cast<char>(c);
      EXPECT_EQ(WorldModel::Decoding(damaged), "") << damaged;
      ++caught;
    }
  }
  EXPECT_EQ(caught, 20 * 88);
}

TEST(IsSayable, OneToTwentyPrintableCharactersWithoutBlankParenthesesQuotesOrBackslash) {
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      {"a", true},
      {"12345678901234567890", true},
      {"!\"#$%&'*+,-./:;<=>?@[\\]^_`{|}~", false},  // 30 characters
      {"!#$%&*+,-./:;<=>?", true},
      {"ab\"cd", false},  // the real server drops a text holding a quote
      {"ab'cd", false},
      {"[]^_`{|}~", true},
      {"ab\\", false},  // a final backslash would hide the closing parenthesis
      {"", false},
      {"123456789012345678901", false},
      {"ab cd", false},
      {"ab(cd", false},
      {"ab)cd", false},
      {std::string("ab\0cd", 5), false},
      {"ab\x7f", false},
      {"ab\x1f", false},
      {"caf\xc3\xa9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(WorldModel::IsSayable(c.text), c.ok) << c.text;
}

TEST(MakeErrorSayInfo, ChangesOneCharacterPerGroupAfterTheHeader) {
  testsupport::Scenario scene(3, true);
  // Before anything is heard the replay works on the initial text.
  const std::string initial = "12345678901234567890";
  const std::string replay = wm.MakeErrorSayInfo();
  ASSERT_EQ(replay.size(), initial.size());
  EXPECT_EQ(replay.substr(0, 3), "123");
  EXPECT_EQ(replay[19], '0');
  EXPECT_TRUE(WorldModel::IsSayable(replay)) << replay;
  for (int group = 3; group <= 18; group += 3) {
    int changed = 0;
    for (int k = group; k < group + 3 && k < 19; ++k) changed += replay[k] != initial[k];
    EXPECT_LE(changed, 1) << "group at " << group << ": " << replay;
  }

  // With a heard text of characters the replacement never draws, every
  // change shows: exactly one in each group of 3-17, position 18 at most.
  const std::string heard = "abc" + std::string(16, '~') + "z";
  SenseParse.m_sMsg = testsupport::MessageWithHearing(testsupport::HearItem("-20.5", heard));
  const std::string r = wm.MakeErrorSayInfo();
  ASSERT_EQ(r.size(), 20u);
  EXPECT_EQ(r.substr(0, 3), "abc");
  EXPECT_EQ(r[19], 'z');
  EXPECT_TRUE(WorldModel::IsSayable(r)) << r;
  for (int group = 3; group <= 18; group += 3) {
    int changed = 0;
    for (int k = group; k < group + 3 && k < 19; ++k) {
      if (r[k] != '~') {
        ++changed;
        EXPECT_TRUE(r[k] >= 40 && r[k] < 120 && r[k] != '\\') << r;
      }
    }
    if (group < 18) {
      EXPECT_EQ(changed, 1) << "group at " << group << ": " << r;
    } else {
      EXPECT_LE(changed, 1) << r;
    }
  }
}

TEST(MakeErrorSayInfo, ShortTextsComeBackUnchanged) {
  testsupport::Scenario scene(3, true);
  for (const std::string heard : {"/0", "abc", "abcd"}) {
    SenseParse.m_sMsg = testsupport::MessageWithHearing(testsupport::HearItem("30", heard));
    EXPECT_EQ(wm.MakeErrorSayInfo(), heard);
  }
}
