// Parse on messages captured from the real server. Each parser first reads a
// message that sets every record to far-off values, so a value that the
// captured message does not overwrite shows up.

#include <gtest/gtest.h>

#include <string>

#include "parser_state.h"
#include "perception/msgparse.h"
#include "support/test_paths.h"
#include "worldmodel/worldmodel.h"

namespace {

using parsertest::CaptureCout;

// Each component has its own check, so one wrong value does not hide the other two. The label goes
// into the failure message because the reported line lies in this helper and not in the calling
// test.
void ExpectPolar(const Polar& p, double x, double y, double z, const std::string& what) {
  EXPECT_DOUBLE_EQ(p.Px, x) << what;
  EXPECT_DOUBLE_EQ(p.Py, y) << what;
  EXPECT_DOUBLE_EQ(p.Pz, z) << what;
}

// GoogleTest builds a new object of this class for each test, so the parser starts fresh, while wm
// is a global that carries over from test to test. Read must run before any expectation: it leaves
// the parser holding the fixture's values on top of the far-off ones.
class FixtureTest : public ::testing::Test {
 protected:
  // Reads the far-off message, then the fixture, as a robot of ownTeam with
  // uniform number ownUnum.
  void Read(const std::string& name, const std::string& ownTeam, const std::string& oppTeam, int ownUnum) {
    const std::string text = testsupport::ReadFixture(name);
    // A fatal assertion in a helper returns from the helper only. The calling test goes on with a
    // parser that has read nothing, so failures reported after this one may just follow from it.
    ASSERT_FALSE(text.empty()) << "missing fixture " << name;
    // Set on each Read because the number in wm outlives a test. One left by an earlier test would
    // decide which player block counts as the robot's own.
    wm.m_iUnum = ownUnum;
    parser.SetTeamName(ownTeam);
    {
      // The far-off message puts team-mates in view, and the parser prints a line for those. The
      // inner scope ends this capture before the fixture is parsed, so a test's own capture holds
      // only what the fixture causes.
      CaptureCout quiet;
      parser.Parse(parsertest::DistinctMessage(ownTeam, oppTeam, ownUnum));
    }
    parser.Parse(text);
  }

  // A joint without an item keeps its old angle, so zeros here mean that each joint was really
  // read from the fixture after the far-off message.
  void ExpectAllJointsZero() {
    for (int i = 0; i < HJ_NUM; ++i) EXPECT_DOUBLE_EQ(parser.m_HJ[i].fAngle, 0) << parser.m_HJ[i].sPerceptorName;
  }

  // Checks only the flags, which Parse has to clear again for each message. The positions are left
  // out because an unseen object keeps its last sighting.
  void ExpectNothingSeen() {
    for (int i = 0; i < FLAG_NUM; ++i) EXPECT_FALSE(parser.m_PolFlagPos[i].bCanSee) << i;
    EXPECT_FALSE(parser.m_PolBallPos.bCanSee);
    for (int i = 0; i < PLAYER_NUM; ++i) {
      EXPECT_FALSE(parser.m_TeamMate[i].bCanSee) << i;
      EXPECT_FALSE(parser.m_Opponent[i].bCanSee) << i;
    }
  }

  MsgParse parser;
};

TEST_F(FixtureTest, BeforeInit) {
  Read("before-init.txt", "Alpha", "Beta", 0);
  EXPECT_DOUBLE_EQ(parser.m_dServerTime, 4.26);
  EXPECT_DOUBLE_EQ(parser.m_dGameTime, 0);
  EXPECT_EQ(parser.m_sPlayMode, "BeforeKickOff");
  EXPECT_EQ(parser.m_Gyro.sName, "torso");
  EXPECT_DOUBLE_EQ(parser.m_Gyro.dx, 0.01);
  EXPECT_DOUBLE_EQ(parser.m_Gyro.dy, 0);
  EXPECT_DOUBLE_EQ(parser.m_Gyro.dz, 0);
  // The gyroscope is stamped with the server time of the message it came in, here 4.26.
  EXPECT_DOUBLE_EQ(parser.m_Gyro.dTime, 4.26);
  EXPECT_EQ(parser.m_iUnum, 0);
  EXPECT_TRUE(parser.m_bIsLeft);
  ExpectAllJointsZero();
  ExpectNothingSeen();
  // No foot pressure items (the robot hangs in the air): no contact, all 0.
  EXPECT_DOUBLE_EQ(parser.m_frp_lf.cx, 0);
  EXPECT_DOUBLE_EQ(parser.m_frp_rf.dz, 0);
}

TEST_F(FixtureTest, IdentityMessage) {
  // The own number must be 0 here. A parser that already holds a number ignores later ones, so the
  // 7 below can only come from the fixture.
  Read("identity-unum7-left.txt", "Alpha", "Beta", 0);
  EXPECT_EQ(parser.m_iUnum, 7);
  EXPECT_TRUE(parser.m_bIsLeft);
  EXPECT_DOUBLE_EQ(parser.m_dServerTime, 4.28);
  EXPECT_EQ(parser.m_sPlayMode, "BeforeKickOff");
  // The accelerometer's 29.42 must not leak into the gyroscope.
  EXPECT_DOUBLE_EQ(parser.m_Gyro.dx, 0);
  EXPECT_DOUBLE_EQ(parser.m_Gyro.dz, 0);
  ExpectAllJointsZero();
}

TEST_F(FixtureTest, KickOffWithFootPressure) {
  Read("kickoff-left.txt", "Alpha", "Beta", 7);
  EXPECT_DOUBLE_EQ(parser.m_dServerTime, 6.98);
  EXPECT_DOUBLE_EQ(parser.m_dGameTime, 0.02);
  EXPECT_EQ(parser.m_sPlayMode, "KickOff_Left");
  // Both feet carry the same values in this message, so one list of expectations serves for both.
  // It cannot tell a swap of the feet, which the hand-written messages cover.
  for (const FRPInfo* f : {&parser.m_frp_lf, &parser.m_frp_rf}) {
    EXPECT_DOUBLE_EQ(f->cx, 0);
    EXPECT_DOUBLE_EQ(f->cy, -0.01);
    EXPECT_DOUBLE_EQ(f->cz, -0.02);
    EXPECT_DOUBLE_EQ(f->dx, 0);
    EXPECT_DOUBLE_EQ(f->dy, 0);
    EXPECT_DOUBLE_EQ(f->dz, 22.59);
    EXPECT_DOUBLE_EQ(f->dTime, 6.98);
  }
  ExpectAllJointsZero();
  ExpectNothingSeen();
}

TEST_F(FixtureTest, NoVision) {
  Read("no-vision.txt", "Alpha", "Beta", 7);
  EXPECT_DOUBLE_EQ(parser.m_dServerTime, 6.34);
  ExpectNothingSeen();
  // Sightings keep their last values and times.
  ExpectPolar(parser.m_PolBallPos.PolPos, 41.5, 42.5, 43.5, "ball");
  // 999.5 is the time of the far-off message, while the server time is now 6.34. The stamp of a
  // kept sighting is what shows its age.
  EXPECT_DOUBLE_EQ(parser.m_PolBallPos.dTime, 999.5);
  // Records are indexed by uniform number minus one, so opponent 2 is entry 1.
  ExpectPolar(parser.m_Opponent[1].headPos, 320, 320.25, 320.5, "opponent 2");
}

TEST_F(FixtureTest, FacingPlusX) {
  Read("vision-facing-plus-x.txt", "Alpha", "Beta", 1);
  EXPECT_DOUBLE_EQ(parser.m_dServerTime, 6.36);
  const struct {
    int id;
    double x, y, z;
  } seen[] = {{F_G2R, 13.85, -12.64, 1.11}, {F_G1R, 13.53, -3.95, 1.17}, {F_F1R, 14.41, 20.26, -2.17},
              {F_F2R, 16.26, -33.84, -1.92}};
  for (const auto& s : seen) {
    ExpectPolar(parser.m_PolFlagPos[s.id].PolPos, s.x, s.y, s.z, "flag " + std::to_string(s.id));
    EXPECT_TRUE(parser.m_PolFlagPos[s.id].bCanSee) << s.id;
    EXPECT_DOUBLE_EQ(parser.m_PolFlagPos[s.id].dTime, 6.36);
  }
  for (int id : {F_F1L, F_G1L, F_G2L, F_F2L}) {
    EXPECT_FALSE(parser.m_PolFlagPos[id].bCanSee) << id;
    // The far-off message gave flag id the values 50 + id, 60 + id and 70 + id. F_G2L is 2, so it
    // must still hold 52, 62, 72.
    ExpectPolar(parser.m_PolFlagPos[id].PolPos, 50 + id, 60 + id, 70 + id, "unseen flag");
  }
  ExpectPolar(parser.m_PolBallPos.PolPos, 3.64, -33.71, -8.15, "ball");
  EXPECT_TRUE(parser.m_PolBallPos.bCanSee);
  // Its own lower arms: the robot's own block, with no feet in view.
  ExpectPolar(parser.m_TeamMate[0].rfootPos, -1, -1, -1, "own rfoot");
  // A foot missing from the own block is set to -1, -1, -1 instead of keeping its last sighting,
  // as other players' parts do.
  ExpectPolar(parser.m_TeamMate[0].lfootPos, -1, -1, -1, "own lfoot");
  ExpectPolar(parser.m_TeamMate[0].rlowerarmPos, 0, 0, 0, "the own block's arms are never taken");
  // The loop includes entry 0, the robot itself: its own block does not set the flag.
  for (int i = 0; i < PLAYER_NUM; ++i) {
    EXPECT_FALSE(parser.m_TeamMate[i].bCanSee) << i;
    EXPECT_FALSE(parser.m_Opponent[i].bCanSee) << i;
  }
  // Field lines are passed over, joints after the vision item are read.
  ExpectAllJointsZero();
}

TEST_F(FixtureTest, FacingMinusX) {
  Read("vision-facing-minus-x.txt", "Alpha", "Beta", 1);
  EXPECT_DOUBLE_EQ(parser.m_dServerTime, 25.66);
  EXPECT_DOUBLE_EQ(parser.m_dGameTime, 15.56);
  const struct {
    int id;
    double x, y, z;
  } seen[] = {{F_G1L, 7.57, 7.48, 2.00}, {F_G2L, 8.12, 22.04, 1.84}, {F_F1L, 9.02, -33.68, -3.48},
              {F_F2L, 11.72, 50.10, -2.54}};
  for (const auto& s : seen) {
    ExpectPolar(parser.m_PolFlagPos[s.id].PolPos, s.x, s.y, s.z, "flag " + std::to_string(s.id));
    EXPECT_TRUE(parser.m_PolFlagPos[s.id].bCanSee) << s.id;
  }
  for (int id : {F_F1R, F_G1R, F_G2R, F_F2R}) EXPECT_FALSE(parser.m_PolFlagPos[id].bCanSee) << id;
  EXPECT_FALSE(parser.m_PolBallPos.bCanSee);
  ExpectPolar(parser.m_PolBallPos.PolPos, 41.5, 42.5, 43.5, "ball kept");
  ExpectAllJointsZero();
}

TEST_F(FixtureTest, SeesAnOpponentWithAllFiveParts) {
  // Must be created before Read, since Read does the parsing. Created later, it would be empty
  // whatever the parser printed.
  CaptureCout out;
  Read("sees-opponent.txt", "Alpha", "Beta", 1);
  EXPECT_EQ(parser.m_sOppTeamName, "Beta");
  const PlayerPolPosInfo& o = parser.m_Opponent[1];
  EXPECT_TRUE(o.bCanSee);
  EXPECT_DOUBLE_EQ(o.dTime, 4.70);
  ExpectPolar(o.headPos, 13.39, 18.43, 0.19, "head");
  ExpectPolar(o.rlowerarmPos, 13.29, 18.65, -0.49, "rlowerarm");
  ExpectPolar(o.llowerarmPos, 13.21, 18.32, -0.41, "llowerarm");
  ExpectPolar(o.rfootPos, 13.35, 18.44, -2.02, "rfoot");
  ExpectPolar(o.lfootPos, 13.36, 18.26, -2.20, "lfoot");
  for (int i = 0; i < PLAYER_NUM; ++i) {
    // Only entry 1 may be flagged, which also shows that the far-off sightings of the other
    // opponents were cleared.
    EXPECT_EQ(parser.m_Opponent[i].bCanSee, i == 1) << i;
    EXPECT_FALSE(parser.m_TeamMate[i].bCanSee) << i;
  }
  ExpectPolar(parser.m_TeamMate[0].rfootPos, -1, -1, -1, "own rfoot");
  ExpectPolar(parser.m_PolBallPos.PolPos, 3.64, -33.90, -8.08, "ball");
  EXPECT_DOUBLE_EQ(parser.m_frp_rf.dz, 22.48);
  EXPECT_EQ(out.Text(), "");  // no team-mate in view
}

TEST_F(FixtureTest, RightTeamSeesTheLeftRobot) {
  // Team Beta, number 2: its own block comes after the block of Alpha 1.
  Read("right-team-sees-opponent.txt", "Beta", "Alpha", 2);
  EXPECT_EQ(parser.m_sOppTeamName, "Alpha");
  const PlayerPolPosInfo& o = parser.m_Opponent[0];
  EXPECT_TRUE(o.bCanSee);
  ExpectPolar(o.headPos, 13.37, 18.53, 0.01, "head");
  ExpectPolar(o.rlowerarmPos, 13.30, 19.00, -0.16, "rlowerarm");
  ExpectPolar(o.llowerarmPos, 13.20, 18.10, -0.37, "llowerarm");
  ExpectPolar(o.rfootPos, 13.36, 18.34, -2.34, "rfoot");
  ExpectPolar(o.lfootPos, 13.34, 18.04, -2.44, "lfoot");
  // The own number is 2, hence entry 1. The feet of Alpha 1, read just before, must not end up
  // here.
  ExpectPolar(parser.m_TeamMate[1].rfootPos, -1, -1, -1, "own rfoot");
  ExpectPolar(parser.m_TeamMate[1].lfootPos, -1, -1, -1, "own lfoot");
  ExpectPolar(parser.m_PolFlagPos[F_G1L].PolPos, 20.87, 14.32, 0.81, "G1L");
  ExpectPolar(parser.m_PolFlagPos[F_F2L].PolPos, 24.12, 33.24, -1.25, "F2L");
  ExpectPolar(parser.m_PolBallPos.PolPos, 11.52, 32.46, -2.79, "ball");
  // No foot pressure in this message: no contact, all 0.
  EXPECT_DOUBLE_EQ(parser.m_frp_lf.dz, 0);
  ExpectAllJointsZero();
}

TEST_F(FixtureTest, PlayOn) {
  Read("playon.txt", "Alpha", "Beta", 1);
  EXPECT_DOUBLE_EQ(parser.m_dServerTime, 21.96);
  // The two clocks differ: server time already runs before kick-off, when game time is still 0.
  EXPECT_DOUBLE_EQ(parser.m_dGameTime, 15.00);
  EXPECT_EQ(parser.m_sPlayMode, "PlayOn");
  ExpectPolar(parser.m_PolFlagPos[F_F1R].PolPos, 14.39, 20.46, -2.01, "F1R");
  ExpectPolar(parser.m_PolBallPos.PolPos, 3.64, -33.71, -8.01, "ball");
  ExpectAllJointsZero();
}

}  // namespace
