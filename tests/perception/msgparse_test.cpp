// Parse on hand-written messages: each item's reading rules and quirks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser_state.h"
#include "perception/msgparse.h"
#include "worldmodel/worldmodel.h"

namespace {

using parsertest::CaptureCout;
using parsertest::Snapshot;

// The unnamed namespace gives each test file its own copy of this helper, so equal names do not
// clash when the files are linked together.
void ExpectPolar(const Polar& p, double x, double y, double z, const std::string& what) {
  EXPECT_DOUBLE_EQ(p.Px, x) << what;
  EXPECT_DOUBLE_EQ(p.Py, y) << what;
  EXPECT_DOUBLE_EQ(p.Pz, z) << what;
}

class ParseTest : public ::testing::Test {
 protected:
  // The constructor takes the team name from the global wm, which another test may have changed.
  // Setting it here makes Alpha the own team whatever the order of the tests.
  ParseTest() { parser.SetTeamName("Alpha"); }
  MsgParse parser;
};

TEST(MsgParseConstruction, StartsFromTheWorldModelsTeamNameAndJointTable) {
  // Has to come before the parser is built, because the constructor reads the name. The value
  // stays in wm after the test.
  wm.m_sTeamName = "Gamma";
  MsgParse parser;
  EXPECT_EQ(parser.m_sTeamName, "Gamma");
  EXPECT_EQ(parser.m_iUnum, 0);
  EXPECT_TRUE(parser.m_bIsLeft);
  // This placeholder stands until a block of another team is read. Blocks of the own team leave it
  // alone.
  EXPECT_EQ(parser.m_sOppTeamName, "UNKNOWTEAM");
  EXPECT_EQ(parser.m_sPlayMode, "");
  // The table's order ties each perceptor key to its index. Code that uses a joint's index relies
  // on entry i holding key i.
  for (int i = 0; i < HJ_NUM; ++i) {
    EXPECT_EQ(parser.m_HJ[i].ID, i);
    EXPECT_EQ(parser.m_HJ[i].sPerceptorName, parsertest::kJointKeys[i]);
    EXPECT_EQ(parser.m_HJ[i].sEffectorName, "");
  }
  parser.SetTeamName("Delta");
  EXPECT_EQ(parser.m_sTeamName, "Delta");
}

TEST_F(ParseTest, ServerTimeIsKeptWhenTheItemIsMissing) {
  parser.Parse("(time (now 42.5))(GS (t 1.00) (pm PlayOn))");
  EXPECT_DOUBLE_EQ(parser.m_dServerTime, 42.5);
  parser.Parse("(GS (t 1.02) (pm PlayOn))");
  EXPECT_DOUBLE_EQ(parser.m_dServerTime, 42.5);
  parser.Parse("(time (now 1e-05 43))");  // exponent form passed over
  EXPECT_DOUBLE_EQ(parser.m_dServerTime, 43);
  // A number that runs up to the end of the message may lack digits, so 44.1 is not taken and 43
  // stays. The raw text is stored all the same.
  parser.Parse("(time (now 44.1");  // cut off
  EXPECT_DOUBLE_EQ(parser.m_dServerTime, 43);
  EXPECT_EQ(parser.m_sMsg, "(time (now 44.1");
}

TEST_F(ParseTest, GameStateNeedsTheTimeKey) {
  // The rows run in order on one parser, and a row's expected values may come from an earlier one.
  // The second row expects 12.34 and PlayOn only because the first row set them, so rows cannot be
  // moved or removed on their own.
  const struct {
    const char* msg;
    double gameTime;
    const char* playMode;
  } steps[] = {
      {"(GS (t 12.34) (pm PlayOn))", 12.34, "PlayOn"},
      {"(GS (pm BeforeKickOff))", 12.34, "PlayOn"},  // no time key: neither is read
      {"(GS (t 0.00) (pm BeforeKickOff))", 0, "BeforeKickOff"},
      {"(GS (unum 7) (team left) (t 3.50) (pm KickOff_Left))", 3.5, "KickOff_Left"},
      {"(GS (t 4.00))", 4, "KickOff_Left"},
      {"(time (now 5.00))", 4, "KickOff_Left"},
      {"(GS (t 5.00) (pm Goal_Le", 5, "KickOff_Left"},  // cut-off word
      {"(GS (t 5.5", 5, "KickOff_Left"},                // cut-off number
  };
  for (const auto& s : steps) {
    parser.Parse(s.msg);
    EXPECT_DOUBLE_EQ(parser.m_dGameTime, s.gameTime) << s.msg;
    EXPECT_EQ(parser.m_sPlayMode, s.playMode) << s.msg;
  }
}

TEST_F(ParseTest, GyroscopeIsReadWholeOrNotAtAll) {
  parser.Parse("(time (now 7.5))(GYR (n torso) (rt 0.01 -2.5 3.25))");
  EXPECT_EQ(parser.m_Gyro.sName, "torso");
  EXPECT_DOUBLE_EQ(parser.m_Gyro.dx, 0.01);
  EXPECT_DOUBLE_EQ(parser.m_Gyro.dy, -2.5);
  EXPECT_DOUBLE_EQ(parser.m_Gyro.dz, 3.25);
  EXPECT_DOUBLE_EQ(parser.m_Gyro.dTime, 7.5);

  // The third number is missing and the second touches the end of the message. None of the values
  // may be stored, or the record would mix two readings: dx would be 9 beside the old dz of 3.25.
  // The time stamp stays at 7.5 too, matching the values it belongs to.
  parser.Parse("(time (now 7.52))(GYR (n torso) (rt 9 9");
  EXPECT_DOUBLE_EQ(parser.m_Gyro.dx, 0.01);
  EXPECT_DOUBLE_EQ(parser.m_Gyro.dy, -2.5);
  EXPECT_DOUBLE_EQ(parser.m_Gyro.dz, 3.25);
  EXPECT_DOUBLE_EQ(parser.m_Gyro.dTime, 7.5);
}

TEST_F(ParseTest, EachJointKeyFillsItsOwnEntry) {
  parser.Parse("(HJ (n laj3) (ax -45.5))");
  // laj3 is entry 6 of the joint table. The others still hold the 0 they started with.
  for (int i = 0; i < HJ_NUM; ++i) EXPECT_DOUBLE_EQ(parser.m_HJ[i].fAngle, i == 6 ? -45.5 : 0) << i;

  // Every key in a message where the joints come in another order.
  std::string msg;
  // Entry i is sent the value i + 0.5 in reverse order, so a parser that went by position would
  // fail: the first item in the text is for the last entry.
  for (int i = HJ_NUM - 1; i >= 0; --i) {
    msg += "(HJ (n " + std::string(parsertest::kJointKeys[i]) + ") (ax " + std::to_string(i) + ".5))";
  }
  parser.Parse(msg);
  for (int i = 0; i < HJ_NUM; ++i) EXPECT_DOUBLE_EQ(parser.m_HJ[i].fAngle, i + 0.5) << i;

  // Missing or cut-off items keep the angle.
  parser.Parse("(HJ (n hj1) (ax 12.25))(HJ (n hj2) (ax 7");
  // The three entries show the three outcomes: hj1 is complete and takes 12.25, hj2 ends in a
  // cut-off 7 and keeps 1.5, and entry 2 has no item and keeps 2.5.
  EXPECT_DOUBLE_EQ(parser.m_HJ[0].fAngle, 12.25);
  EXPECT_DOUBLE_EQ(parser.m_HJ[1].fAngle, 1.5);
  EXPECT_DOUBLE_EQ(parser.m_HJ[2].fAngle, 2.5);
}

TEST_F(ParseTest, FootPressureReadsZeroWhileTheFootHasNoContact) {
  // The feet differ in sign or size in nearly every value, so a mix-up of left and right shows in
  // the checks below.
  const std::string both =
      "(time (now 3))(FRP (n lf) (c 0.01 -0.02 0.03) (f 1.5 -2.5 22.59))"
      "(FRP (n rf) (c -0.01 -0.02 -0.03) (f -1.5 2.5 21.5))";
  parser.Parse(both);
  EXPECT_DOUBLE_EQ(parser.m_frp_lf.cx, 0.01);
  EXPECT_DOUBLE_EQ(parser.m_frp_lf.cy, -0.02);
  EXPECT_DOUBLE_EQ(parser.m_frp_lf.cz, 0.03);
  EXPECT_DOUBLE_EQ(parser.m_frp_lf.dx, 1.5);
  EXPECT_DOUBLE_EQ(parser.m_frp_lf.dy, -2.5);
  EXPECT_DOUBLE_EQ(parser.m_frp_lf.dz, 22.59);
  EXPECT_DOUBLE_EQ(parser.m_frp_lf.dTime, 3);
  EXPECT_DOUBLE_EQ(parser.m_frp_rf.cx, -0.01);
  EXPECT_DOUBLE_EQ(parser.m_frp_rf.dx, -1.5);
  EXPECT_DOUBLE_EQ(parser.m_frp_rf.dz, 21.5);

  // The server sends the item only for a foot in contact: a foot without
  // it, or with an item cut off before its force, reads all 0, and no old
  // centre of pressure stays behind.
  const char* const withoutContact[] = {
      "(time (now 4))(FRP (n rf) (c -0.01 -0.02 -0.03) (f -1.5 2.5 21.5))",
      "(time (now 4))(FRP (n lf) (c 0.5 0.6 0.7))(FRP (n rf) (c -0.01 -0.02 -0.03) (f -1.5 2.5 21.5))",
      "(time (now 4))(FRP (n lf) (c 0.5 0.6",
  };
  for (const char* msg : withoutContact) {
    // Gives both feet contact again before each case, so that there are old values to clear.
    parser.Parse(both);
    parser.Parse(msg);
    const FRPInfo& lf = parser.m_frp_lf;
    // The second message is the delicate one: the left foot has a full centre but no force, and
    // the next force in the text belongs to the right foot. Neither 0.5 nor 21.5 may land in the
    // left record. The time stamp goes back to 0 with the rest, unlike that of a kept gyroscope
    // reading.
    EXPECT_TRUE(lf.cx == 0 && lf.cy == 0 && lf.cz == 0 && lf.dx == 0 && lf.dy == 0 && lf.dz == 0 &&
                lf.dTime == 0)
        << msg;
  }
  EXPECT_DOUBLE_EQ(parser.m_frp_rf.cx, 0);  // the last message had no right foot either
}

TEST_F(ParseTest, AccelerometerIsReadWholeOrNotAtAll) {
  parser.Parse("(time (now 6.34))(GYR (n torso) (rt 0.00 0.00 0.00))(ACC (n torso) (a -0.00 -1.1 9.75))");
  // The text says -0.00, which reads as minus zero. It compares equal to 0.
  EXPECT_DOUBLE_EQ(parser.m_Acc.ax, 0);
  EXPECT_DOUBLE_EQ(parser.m_Acc.ay, -1.1);
  EXPECT_DOUBLE_EQ(parser.m_Acc.az, 9.75);
  EXPECT_DOUBLE_EQ(parser.m_Acc.dTime, 6.34);

  // Only two of three numbers arrive, so the whole record stays, its time included.
  parser.Parse("(time (now 6.36))(ACC (n torso) (a 1 2");
  EXPECT_DOUBLE_EQ(parser.m_Acc.ay, -1.1);
  EXPECT_DOUBLE_EQ(parser.m_Acc.az, 9.75);
  EXPECT_DOUBLE_EQ(parser.m_Acc.dTime, 6.34);
}

TEST_F(ParseTest, LandmarksGoToTheirFlagIdEntries) {
  // The landmarks come in mixed order, and each carries its own id in its numbers: G1R has id 5
  // and the values 5, 5, 5.5. An entry filled from the wrong key is then visible at once.
  parser.Parse("(time (now 2))(See (F2R (pol 7 -7 7.5)) (G1L (pol 1 1 1.5)) (F1L (pol 0 0 0.5)) "
               "(G2R (pol 6 6 6.5)) (F2L (pol 3 3 3.5)) (G2L (pol 2 2 2.5)) (G1R (pol 5 5 5.5)) "
               "(F1R (pol 4 4 4.5)))");
  for (int i = 0; i < FLAG_NUM; ++i) {
    // F2R alone has a negative second value, -7, so that a lost sign is noticed.
    const double sign = i == F_F2R ? -1 : 1;
    ExpectPolar(parser.m_PolFlagPos[i].PolPos, i, sign * i, i + 0.5, "flag " + std::to_string(i));
    EXPECT_TRUE(parser.m_PolFlagPos[i].bCanSee) << i;
    EXPECT_DOUBLE_EQ(parser.m_PolFlagPos[i].dTime, 2) << i;
  }
  // Only G1R is in view now. The other seven lose their flag but keep position and time, so their
  // stamp stays at 2 while G1R moves to 2.06.
  parser.Parse("(time (now 2.06))(See (G1R (pol 9 9 9)))");
  for (int i = 0; i < FLAG_NUM; ++i) {
    EXPECT_EQ(parser.m_PolFlagPos[i].bCanSee, i == F_G1R) << i;
    EXPECT_DOUBLE_EQ(parser.m_PolFlagPos[i].dTime, i == F_G1R ? 2.06 : 2) << i;
  }
  ExpectPolar(parser.m_PolFlagPos[F_F1R].PolPos, 4, 4, 4.5, "kept");
}

TEST_F(ParseTest, BallSeenThenUnseenKeepsItsSighting) {
  parser.Parse("(time (now 1))(See (B (pol 3.2 -10.5 -8.1)))");
  ExpectPolar(parser.m_PolBallPos.PolPos, 3.2, -10.5, -8.1, "seen");
  EXPECT_TRUE(parser.m_PolBallPos.bCanSee);
  EXPECT_DOUBLE_EQ(parser.m_PolBallPos.dTime, 1);

  parser.Parse("(time (now 1.06))(See (G1L (pol 1 2 3)))");
  ExpectPolar(parser.m_PolBallPos.PolPos, 3.2, -10.5, -8.1, "unseen");
  EXPECT_FALSE(parser.m_PolBallPos.bCanSee);
  EXPECT_DOUBLE_EQ(parser.m_PolBallPos.dTime, 1);
}

// Every part has distance 9 and its own number for both angles, from 1 for the head to 5 for the
// left foot. A part that was not overwritten can thus be told from the others.
const char kFullBeta4[] =
    "(time (now 1))(See (P (team Beta) (id 4) (head (pol 9 1 1)) (rlowerarm (pol 9 2 2)) "
    "(llowerarm (pol 9 3 3)) (rfoot (pol 9 4 4)) (lfoot (pol 9 5 5))))";

TEST_F(ParseTest, OpponentPartsAreReadOnlyWhenTheyFollowDirectly) {
  // The parts are looked for in the fixed order rlowerarm, llowerarm, rfoot, lfoot, each one blank
  // after the last part read. A part may be left out, as in the first case, where rfoot follows
  // the head. One that comes too late is lost: in the fifth case llowerarm is taken, and the
  // rlowerarm after it is not.
  const struct {
    const char* afterHead;  // the block's text after its head item
    bool rlowerarm, llowerarm, rfoot, lfoot;
  } cases[] = {
      {" (rfoot (pol 5.1 11 -3)))", false, false, true, false},
      {" (rlowerarm (pol 5.1 11 -3)) (llowerarm (pol 5.1 11 -3)) (rfoot (pol 5.1 11 -3)) "
       "(lfoot (pol 5.1 11 -3)))",
       true, true, true, true},
      {")", false, false, false, false},
      {"  (rlowerarm (pol 5.1 11 -3)) (llowerarm (pol 5.1 11 -3)))", false, false, false, false},  // two blanks
      {" (llowerarm (pol 5.1 11 -3)) (rlowerarm (pol 5.1 11 -3)))", false, true, false, false},    // out of order
      {" (rlowerarm (pol 5.1 11 -3)) (lfoot (pol 5.1 11 -3)))", true, false, false, true},
  };
  for (const auto& c : cases) {
    // A new parser for each case, so that parts updated by one case do not pass for updates in the
    // next.
    MsgParse p;
    p.SetTeamName("Alpha");
    p.Parse(kFullBeta4);
    p.Parse(std::string("(time (now 2))(See (P (team Beta) (id 4) (head (pol 5 10 1))") + c.afterHead + ")");
    const PlayerPolPosInfo& o = p.m_Opponent[3];
    EXPECT_TRUE(o.bCanSee) << c.afterHead;
    EXPECT_DOUBLE_EQ(o.dTime, 2) << c.afterHead;
    ExpectPolar(o.headPos, 5, 10, 1, c.afterHead);
    const struct {
      bool updated;
      const Polar& polar;
      double old;
    } parts[] = {{c.rlowerarm, o.rlowerarmPos, 2}, {c.llowerarm, o.llowerarmPos, 3},
                 {c.rfoot, o.rfootPos, 4}, {c.lfoot, o.lfootPos, 5}};
    for (const auto& part : parts) {
      if (part.updated) {
        ExpectPolar(part.polar, 5.1, 11, -3, c.afterHead);
      } else {
        // A part that was not read keeps the sighting from kFullBeta4. For rfoot, old is 4, so it
        // must still be 9, 4, 4, although the record's time is now 2.
        ExpectPolar(part.polar, 9, part.old, part.old, c.afterHead);
      }
    }
    EXPECT_EQ(p.m_sOppTeamName, "Beta");
    EXPECT_FALSE(p.m_TeamMate[3].bCanSee);
  }
}

TEST_F(ParseTest, TeamMateBlocksNeedAHeadAndAreAnnounced) {
  CaptureCout out;
  // Without a head the block is dropped whole: the arms are not stored, the flag stays clear and
  // nothing is printed.
  parser.Parse("(See (P (team Alpha) (id 3) (rlowerarm (pol 1 2 3)) (llowerarm (pol 1 2 3))))");
  EXPECT_FALSE(parser.m_TeamMate[2].bCanSee);
  ExpectPolar(parser.m_TeamMate[2].rlowerarmPos, 0, 0, 0, "headless");
  EXPECT_EQ(out.Text(), "");

  parser.Parse("(time (now 8))(See (P (team Alpha) (id 3) (head (pol 4 5 6)) (lfoot (pol 4 5 5.5))))");
  EXPECT_TRUE(parser.m_TeamMate[2].bCanSee);
  EXPECT_DOUBLE_EQ(parser.m_TeamMate[2].dTime, 8);
  ExpectPolar(parser.m_TeamMate[2].headPos, 4, 5, 6, "head");
  ExpectPolar(parser.m_TeamMate[2].lfootPos, 4, 5, 5.5, "lfoot");
  EXPECT_FALSE(parser.m_Opponent[2].bCanSee);
  EXPECT_EQ(parser.m_sOppTeamName, "UNKNOWTEAM");
  // One line is printed for the team-mate seen with a head. The text is part of the tested
  // behaviour, so changing it means changing this test.
  EXPECT_EQ(out.Text(), "why?\n");
}

TEST_F(ParseTest, OwnBodyGivesOnlyTheFeet) {
  // This number makes id 7 of team Alpha the robot's own block, kept in entry 6.
  wm.m_iUnum = 7;
  const struct {
    const char* see;
    // The expected feet. -1, -1, -1 marks a foot that the own block does not contain; in the last
    // case Beta 2 has feet at 5, 6, 1 and 5, 6, 2, which must not be taken for them.
    Polar rfoot, lfoot;
  } cases[] = {
      {"(See (P (team Alpha) (id 7) (rlowerarm (pol 0.19 -33 -23)) (llowerarm (pol 0.19 34 -23))))",
       Polar(-1, -1, -1), Polar(-1, -1, -1)},
      {"(See (P (team Alpha) (id 7) (rfoot (pol 0.3 -20 -50)) (lfoot (pol 0.31 20 -51))))",
       Polar(0.3, -20, -50), Polar(0.31, 20, -51)},
      {"(See (P (team Alpha) (id 7) (lfoot (pol 0.31 20 -51))))", Polar(-1, -1, -1), Polar(0.31, 20, -51)},
      // The feet of the next block are not the robot's own.
      {"(See (P (team Alpha) (id 7) (llowerarm (pol 0.19 34 -23))) "
       "(P (team Beta) (id 2) (head (pol 5 6 7)) (rfoot (pol 5 6 1)) (lfoot (pol 5 6 2))))",
       Polar(-1, -1, -1), Polar(-1, -1, -1)},
  };
  for (const auto& c : cases) {
    MsgParse p;
    p.SetTeamName("Alpha");
    p.Parse(kFullBeta4);
    // The own block must leave head and arms alone, so they get a recognisable value by hand and
    // have to come through unchanged.
    p.m_TeamMate[6].headPos = Polar(8, 8, 8);
    p.m_TeamMate[6].rlowerarmPos = Polar(8, 8, 8);
    p.Parse(c.see);
    const PlayerPolPosInfo& self = p.m_TeamMate[6];
    ExpectPolar(self.rfootPos, c.rfoot.Px, c.rfoot.Py, c.rfoot.Pz, c.see);
    ExpectPolar(self.lfootPos, c.lfoot.Px, c.lfoot.Py, c.lfoot.Pz, c.see);
    ExpectPolar(self.headPos, 8, 8, 8, c.see);
    ExpectPolar(self.rlowerarmPos, 8, 8, 8, c.see);
    EXPECT_FALSE(self.bCanSee) << c.see;
  }

  // The blocks after the own one are still read.
  parser.Parse(
      "(See (P (team Alpha) (id 7) (llowerarm (pol 0.19 34 -23))) "
      "(P (team Beta) (id 2) (head (pol 5 6 7)) (rlowerarm (pol 5 6 1)) (llowerarm (pol 5 6 2))))");
  EXPECT_TRUE(parser.m_Opponent[1].bCanSee);
  ExpectPolar(parser.m_Opponent[1].llowerarmPos, 5, 6, 2, "after own block");
}

TEST_F(ParseTest, OwnBodyOfAnotherNumberIsAHeadlessTeamMate) {
  wm.m_iUnum = 0;  // identity not known yet
  // Read as an own block, the message would replace this with 0.3, -20, -50. As a team-mate
  // without a head it changes nothing.
  parser.m_TeamMate[6].rfootPos = Polar(8, 8, 8);
  parser.Parse("(See (P (team Alpha) (id 7) (rfoot (pol 0.3 -20 -50))))");
  ExpectPolar(parser.m_TeamMate[6].rfootPos, 8, 8, 8, "not own");
  EXPECT_FALSE(parser.m_TeamMate[6].bCanSee);
}

TEST_F(ParseTest, BlocksWithoutAUsableIdChangeNoRecord) {
  // Usable ids run from 1 to 11. 0 and 12 lie just outside, and 0 would give index -1. 4294967297
  // is 2^32 + 1 and would turn into a valid 1 if cut to 32 bits. The last one does not fit into 64
  // bits either.
  const char* ids[] = {"0", "12", "-1", "4294967297", "99999999999999999999"};
  for (const char* id : ids) {
    MsgParse p;
    p.SetTeamName("Alpha");
    const auto before = Snapshot(p);
    // A team-mate with a head is normally announced, so empty output shows that the id is rejected
    // before that point.
    CaptureCout out;
    p.Parse(std::string("(See (P (team Beta) (id ") + id + ") (head (pol 1 2 3)) (rfoot (pol 1 2 3))) "
            "(P (team Alpha) (id " + id + ") (head (pol 1 2 3))))");
    EXPECT_EQ(Snapshot(p), before) << id;
    EXPECT_EQ(out.Text(), "") << id;
  }
  // The walk goes on past such blocks.
  parser.Parse("(See (P (team Beta) (id 0) (head (pol 1 1 1))) (P (team Beta) (id 12) (head (pol 2 2 2))) "
               "(P (team Beta) (id 3) (head (pol 3 3 3))))");
  for (int i = 0; i < PLAYER_NUM; ++i) EXPECT_EQ(parser.m_Opponent[i].bCanSee, i == 2) << i;
  ExpectPolar(parser.m_Opponent[2].headPos, 3, 3, 3, "id 3");
}

TEST_F(ParseTest, AHeadMoreThanTwentyCharactersAwayBelongsToAnotherBlock) {
  // The head item begins (filler + 2) characters after the end of the id.
  const struct {
    // The limit lies between 18 and 19: 18 + 2 = 20 characters still count as the same block, 19 +
    // 2 = 21 do not.
    int filler;
    bool headTaken;
  } cases[] = {{0, true}, {16, true}, {18, true}, {19, false}, {40, false}};
  for (const auto& c : cases) {
    MsgParse p;
    p.SetTeamName("Alpha");
    p.Parse("(See (P (team Beta) (id 5)" + std::string(c.filler, 'x') + "(head (pol 1 2 3))))");
    EXPECT_EQ(p.m_Opponent[4].bCanSee, c.headTaken) << c.filler;
    ExpectPolar(p.m_Opponent[4].headPos, c.headTaken ? 1 : 0, c.headTaken ? 2 : 0, c.headTaken ? 3 : 0,
                std::to_string(c.filler));
  }
}

TEST_F(ParseTest, IdentityIsReadUntilAUniformNumberArrives) {
  // One parser takes the rows in order. Until a number is stored, the side follows each message,
  // as rows two and three show. The fourth row stores 7 and right, and from then on both are
  // fixed: the fifth offers 9 and left and is ignored.
  const struct {
    const char* msg;
    int unum;
    bool isLeft;
  } steps[] = {
      {"(GS (t 0.00) (pm BeforeKickOff))", 0, true},
      {"(GS (team right) (t 0.00))", 0, false},                // side alone, number still open
      {"(GS (unum 99999999999) (team left) (t 0.00))", 0, true},  // no int: stays unknown
      {"(GS (unum 7) (team right) (t 0.00) (pm BeforeKickOff))", 7, false},
      {"(GS (unum 9) (team left) (t 0.00))", 7, false},
      {"(GS (t 0.00) (pm BeforeKickOff))", 7, false},
  };
  for (const auto& s : steps) {
    parser.Parse(s.msg);
    EXPECT_EQ(parser.m_iUnum, s.unum) << s.msg;
    EXPECT_EQ(parser.m_bIsLeft, s.isLeft) << s.msg;
  }
}

TEST_F(ParseTest, HearItemsChangeNothing) {
  // Holds items of several kinds with mostly non-zero values, so an item lost or altered by the
  // hear text makes the snapshots differ.
  const std::string msg =
      "(time (now 21.96))(GS (t 15.00) (pm PlayOn))(GYR (n torso) (rt 0.5 0.25 0.125))"
      "(See (G1L (pol 7.57 7.48 2.00)) (B (pol 3.64 -33.71 -8.15)) "
      "(P (team Beta) (id 2) (head (pol 13.39 18.43 0.19)) (lfoot (pol 13.36 18.26 -2.20))))"
      "(HJ (n hj1) (ax 10.5))(FRP (n lf) (c 0.01 -0.01 -0.02) (f 0.5 0.25 22.59))";
  MsgParse plain;
  plain.SetTeamName("Alpha");
  plain.Parse(msg);
  // The texts contain digits, signs and names that a reader could mistake for its own data. The
  // last one is not closed, and the items after it must still be read.
  const char* hears[] = {"(hear 15.00 self aiai1l+10.2-03.4+5.6)", "(hear 14.98 -171.82 12345678901234567890)",
                         "(hear 15.00 32.5 -0.25)", "(hear Beta 15.00 -12.5 x)", "(hear 15.00 self"};
  for (const char* hear : hears) {
    // Puts the hear item at the front, before three of the items and at the end. The three
    // searches always succeed because msg contains those keys; a change to msg must keep them, or
    // substr would throw.
    for (std::size_t at : {std::size_t(0), msg.find("(GS"), msg.find("(See"), msg.find("(HJ"), msg.size()}) {
      MsgParse p;
      p.SetTeamName("Alpha");
      p.Parse(msg.substr(0, at) + hear + msg.substr(at));
      EXPECT_EQ(Snapshot(p), Snapshot(plain)) << hear << " at " << at;
    }
  }
}

}  // namespace
