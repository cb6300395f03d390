/*
 * Checks how the player finds its own position and direction from simulated landmark sightings
 * and, when these fail, from the goalie's broadcast. Helpers write the identity into the global wm
 * and the sightings into the global SenseParse; the tests then call the estimators and compare the
 * results with the true pose. Both globals keep their contents from call to call: the last
 * success, the number of held attempts and the position and angle histories. Statement order
 * inside a test therefore matters, and the identity has to be set before an estimate can move the
 * robot.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "perception/msgparse.h"
#include "support/scenario.h"
#include "support/sightings.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::LandmarkPos;
using testsupport::Pose;
using testsupport::Scenario;
using testsupport::SightOf;

// The parser's landmark records as the camera at the true pose reports them.
void See(const Pose& pose, bool isLeft, const std::set<int>& ids) {
  // Clearing first keeps landmarks of an earlier call from staying visible. The hold tests depend
  // on this when they pass one id or an empty set.
  SenseParse.ClearSeeFlag();
  for (int id : ids) {
    SenseParse.m_PolFlagPos[id].PolPos = SightOf(pose, LandmarkPos(id, isLeft));
    SenseParse.m_PolFlagPos[id].bCanSee = true;
  }
}

// The side has to be stored before InitFlagPos runs, because the landmark table it fills depends
// on m_bIsLeft. Calling this again with the other side replaces the whole table.
void Identity(int unum, bool isLeft) {
  wm.m_iUnum = unum;
  wm.m_bIsLeft = isLeft;
  wm.InitFlagPos();
}

TEST(Landmarks, MirroredForTheRightSide) {
  Identity(7, true);
  EXPECT_EQ(wm.m_vFlagPos[F_F1L].Vx, -10.5);
  EXPECT_EQ(wm.m_vFlagPos[F_F1L].Vy, 7);
  EXPECT_EQ(wm.m_vFlagPos[F_G2R].Vx, 10.5);
  EXPECT_EQ(wm.m_vFlagPos[F_G2R].Vy, -1.05);
  EXPECT_EQ(wm.m_vFlagPos[F_G2R].Vz, 0.8);
  Identity(7, false);
  for (int id = 0; id < 8; ++id) {
    const Vector expected = LandmarkPos(id, false);
    EXPECT_EQ(wm.m_vFlagPos[id].Vx, expected.Vx) << id;
    EXPECT_EQ(wm.m_vFlagPos[id].Vy, expected.Vy) << id;
    EXPECT_EQ(wm.m_vFlagPos[id].Vz, expected.Vz) << id;
  }
  // The own goal stays at negative x.
  EXPECT_EQ(wm.m_vFlagPos[F_G1R].Vx, -10.5);
}

TEST(Location, PlacesTheRobotFromLandmarkPairs) {
  struct Case {
    const char* what;
    bool isLeft;
    Pose pose;
    std::set<int> ids;
    double tolerance;
  };
  const Case cases[] = {
      {"left, two far flags", true, {-3, 2, 0, 0}, {F_F1R, F_F2R}, 0.01},
      {"right, the same scene mirrored", false, {-3, 2, 0, 0}, {F_F1L, F_F2L}, 0.01},
      {"left, facing back at four own landmarks", true, {2, -1, 180, 0}, {F_F1L, F_G1L, F_G2L, F_F2L}, 0.01},
      {"right, goal posts only, head turned", false, {-6, 0.5, 20, -30}, {F_G1L, F_G2L}, 0.01},
      {"right, facing the side line", false, {1, -2, 90, 0}, {F_F2L, F_F2R}, 0.02},
      {"left, flags across the field", true, {4, 3, -45, 10}, {F_F2R, F_F2L}, 0.02},
  };
  for (const Case& c : cases) {
    Identity(7, c.isLeft);
    // The first two cases share the pose (-3, 2). Without this reset the second would start at the
    // right answer and pass even if Location() did nothing.
    wm.m_vSelfPos = Vector(0, 0, 0);
    See(c.pose, c.isLeft, c.ids);
    EXPECT_TRUE(wm.Location()) << c.what;
    EXPECT_NEAR(wm.m_vSelfPos.Vx, c.pose.x, c.tolerance) << c.what;
    EXPECT_NEAR(wm.m_vSelfPos.Vy, c.pose.y, c.tolerance) << c.what;
    EXPECT_EQ(wm.m_vSelfPos.Vz, 0) << c.what;
  }
}

// A straight line from a raised camera to a landmark is longer than the distance along the ground.
// Both flags lie towards positive x, so the longer distances push the estimate to a smaller x,
// here by less than 1 cm.
TEST(Location, HeadHeightPushesTheEstimateAwayFromTheLandmarks) {
  Identity(7, true);
  See({-3, 2, 0, 0}, true, {F_F1R, F_F2R});
  wm.Location();
  EXPECT_LT(wm.m_vSelfPos.Vx, -3);
  EXPECT_GT(wm.m_vSelfPos.Vx, -3.01);
}

// Needs a world model without an earlier success, otherwise the first call would hold that one and
// return true. After one success, 15 failed attempts still return true and the 16th returns false.
TEST(Location, HoldsTheLastSuccessFor15Attempts) {
  Identity(7, true);
  EXPECT_FALSE(wm.Location());  // nothing seen yet, nothing to hold
  See({-3, 2, 0, 0}, true, {F_F1R, F_F2R});
  ASSERT_TRUE(wm.Location());
  const Vector placed = wm.m_vSelfPos;
  // A single landmark is no pair.
  See({-3, 2, 0, 0}, true, {F_F1R});
  for (int attempt = 1; attempt <= 15; ++attempt) {
    EXPECT_TRUE(wm.Location()) << attempt;
  }
  EXPECT_FALSE(wm.Location());
  // A second call past the limit shows that the result stays false and the count does not start
  // over by itself. The position is kept even though the call reports failure.
  EXPECT_FALSE(wm.Location());
  EXPECT_EQ(wm.m_vSelfPos.Vx, placed.Vx);
  EXPECT_EQ(wm.m_vSelfPos.Vy, placed.Vy);
  // One pair again restarts the count.
  See({-3, 2, 0, 0}, true, {F_F1R, F_F2R});
  EXPECT_TRUE(wm.Location());
}

TEST(Location, MovesOnlyForChangesOfTwoCentimetres) {
  Identity(7, true);
  See({-3, 2, 0, 0}, true, {F_F1R, F_F2R});
  wm.Location();
  const Vector estimate = wm.m_vSelfPos;
  struct Case {
    double dx, dy;
    bool moves;
  };
  // The limit applies to the straight distance: (0.012, 0.012) is about 0.017 m away and is
  // ignored, although the two offsets add up to 0.024.
  const Case cases[] = {{0.01, 0, false}, {0, -0.0199, false}, {0.012, 0.012, false},
                        {0.03, 0, true},  {0, 0.021, true}};
  for (const Case& c : cases) {
    // The sightings do not change, so each call computes the same estimate again. Starting at a
    // known offset from it makes the size of the correction exactly (dx, dy).
    const Vector start = estimate + Vector(c.dx, c.dy, 0);
    wm.m_vSelfPos = start;
    EXPECT_TRUE(wm.Location());
    const Vector expected = c.moves ? estimate : start;
    EXPECT_NEAR(wm.m_vSelfPos.Vx, expected.Vx, 1e-9) << c.dx << "," << c.dy;
    EXPECT_NEAR(wm.m_vSelfPos.Vy, expected.Vy, 1e-9) << c.dx << "," << c.dy;
  }
}

// The start (1, 1) is metres away from the true pose, so an accepted estimate would show clearly.
// A true result from Location() therefore does not prove that the position was updated.
TEST(Location, InconsistentDistancesLeaveThePositionButCountAsSuccess) {
  Identity(7, true);
  wm.m_vSelfPos = Vector(1, 1, 0);
  See({-3, 2, 0, 0}, true, {F_F1R, F_F2R, F_G1R});
  // F2R reported far closer than the 14 m between the flags allows.
  SenseParse.m_PolFlagPos[F_F2R].PolPos.Px = 2;
  EXPECT_TRUE(wm.Location());
  EXPECT_EQ(wm.m_vSelfPos.Vx, 1);
  EXPECT_EQ(wm.m_vSelfPos.Vy, 1);
}

// Deliberately runs without Identity(), and needs a world model whose landmark table has not been
// filled. Two landmarks at the same point give no usable pair, so the position stays while the
// call still returns true.
TEST(Location, BeforeTheIdentityNoPositionIsUsable) {
  // Landmarks are still all at the origin.
  wm.m_vSelfPos = Vector(2, 3, 0);
  See({-3, 2, 0, 0}, true, {F_F1R, F_F2R});
  EXPECT_TRUE(wm.Location());
  EXPECT_EQ(wm.m_vSelfPos.Vx, 2);
  EXPECT_EQ(wm.m_vSelfPos.Vy, 3);
}

// Landmark sightings whose bearings give exactly the wanted face angles
// from the robot's current position.
void SeeWithFaceAngles(const std::vector<std::pair<int, double>>& faces) {
  SenseParse.ClearSeeFlag();
  for (const auto& f : faces) {
    // The face angle is the landmark's global bearing minus its bearing relative to the head, so
    // the relative one is solved for here. From (-1, 0.5), F_F1L lies at about 145.6 degrees; a
    // wanted face of 20 needs a sighting at 125.6. The difference is not wrapped and can leave
    // plus or minus 180. The distance 10 is not the real one, as only the direction should count.
    const double bearing = (wm.m_vFlagPos[f.first] - wm.m_vSelfPos).GetXYAngle();
    SenseParse.m_PolFlagPos[f.first].PolPos = Polar(10, bearing - f.second, 0);
    SenseParse.m_PolFlagPos[f.first].bCanSee = true;
  }
}

TEST(FaceAngle, FromLandmarkBearings) {
  Identity(7, true);
  wm.m_vSelfPos = Vector(-1, 0.5, 0);
  struct Case {
    std::vector<std::pair<int, double>> faces;
    double expected;
  };
  // Without an angle close to the x axis the result is the mean, taken across the wrap: -172
  // counts as 188, and (188 + 168 + 173) / 3 is 176.33, where a plain mean would give 56.33. With
  // one close to the axis the others are ignored, so 40, 3 and 60 give 3.
  const Case cases[] = {
      {{{F_F1L, 20}, {F_F1R, 40}}, 30},
      {{{F_F1L, 40}, {F_G2L, 3}, {F_F2R, 60}}, 3},    // near +x: taken at once
      {{{F_F1L, 3}, {F_F2R, 60}}, 3},
      {{{F_G1L, 100}, {F_F1R, -177}}, -177},          // near -x: taken at once
      {{{F_F1L, -100}, {F_G1L, -120}, {F_F2L, -110}}, -110},
      {{{F_F1L, 170}, {F_F2L, -170}}, 180},           // across the -x axis
      {{{F_F1L, -172}, {F_F2L, 168}, {F_F1R, 173}}, 176.33333333333334},
      {{{F_F1L, -4.9}, {F_F2L, 120}}, -4.9},
  };
  for (const Case& c : cases) {
    SeeWithFaceAngles(c.faces);
    const double face = wm.GetFaceAngInGlobalEx();
    // The difference is normalised before the comparison because 180 and -180 are the same
    // direction.
    EXPECT_NEAR(WorldModel::NormalizeAng(face - c.expected), 0, 1e-9)
        << "first face " << c.faces[0].second << " gives " << face;
  }
}

TEST(FaceAngle, WithoutLandmarksFromTheLastBodyDirectionAndNeck) {
  Identity(7, true);
  SenseParse.ClearSeeFlag();
  // The neck angle is added to the newest body direction: 170 + 30 = 200, which wraps to -160.
  // GetBodyAng goes the other way: -160 - 30 = -190, which wraps to 170. The first check needs an
  // empty BodyAngleQ.
  wm.m_HJ[0].fAngle = 30;
  EXPECT_DOUBLE_EQ(wm.GetFaceAngInGlobalEx(), 30);  // empty history: body 0
  wm.BodyAngleQ.enQueue(100);
  wm.BodyAngleQ.enQueue(170);
  EXPECT_DOUBLE_EQ(wm.GetFaceAngInGlobalEx(), -160);
  EXPECT_DOUBLE_EQ(wm.GetBodyAng(-160), 170);
}

TEST(NormalizeAng, IntoPlusMinus180) {
  struct Case {
    double in;
    double out;
  };
  // Both ends of the range are kept, so 180 and -180 stay as they are. The huge inputs would need
  // millions of steps if turns were taken off one by one; 1e9 leaves 280 after whole turns, hence
  // -80.
  const Case cases[] = {{190, -170}, {-190, 170}, {180, 180},    {-180, -180}, {540, 180},
                        {-541, 179}, {0, 0},      {3601, 1},     {1e9, -80},   {-1e12, 80}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(WorldModel::NormalizeAng(c.in), c.out) << c.in;
    double a = c.in;
    WorldModel::NormalizeAngle(a);
    EXPECT_DOUBLE_EQ(a, c.out) << c.in;
  }
  // Damaged sightings must not hang the player.
  EXPECT_TRUE(std::isnan(WorldModel::NormalizeAng(INFINITY)));
  EXPECT_TRUE(std::isnan(WorldModel::NormalizeAng(-INFINITY)));
  EXPECT_TRUE(std::isnan(WorldModel::NormalizeAng(NAN)));
}

// The face direction is body plus neck, 10 + 25 = 35, and the body direction is found by taking
// the neck off again. The cycle must also append that body angle to the history, which serves as
// the fallback when no landmark is visible.
TEST(UpdateAngle, HeadAndBodyDirections) {
  Scenario scene(7, true);
  scene.SetPose(-3, 2, 10, 25);
  scene.ShowLandmarks({F_F1R, F_G1R, F_G2R});
  scene.Cycle();
  EXPECT_NEAR(wm.m_dFaceAng, 35, 0.05);
  EXPECT_NEAR(wm.m_dBodyAng, 10, 0.05);
  double last = 0;
  ASSERT_EQ(wm.BodyAngleQ.getLast(last), SUCCESS);
  EXPECT_EQ(last, wm.m_dBodyAng);
}

TEST(HeardMessage, CoordinateFields) {
  struct Case {
    const char* text;
    int head, end;
    double value;
  };
  // A field is a sign, one character for the whole metres and then the decimals. The whole part is
  // the character's offset from '0', so ':' means 10 and "0:50" gives 10.5. A '0' in the sign
  // place reads as plus.
  const Case cases[] = {
      {"-345", 0, 3, -3.45}, {"0123", 0, 3, 1.23},  {"0:50", 0, 3, 10.5},
      {"-0050", 0, 4, -0.05}, {"x-675", 1, 4, -6.75}, {"+999", 0, 3, 9.99},
      {"-3", 0, 3, -3},       // digits past the end read as absent
      {"", 0, 3, 0},          {"05", 7, 9, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(WorldModel::GetF(c.text, c.head, c.end), c.value, 1e-12) << c.text;
  }
}

// The example broadcast of a left goalie at (-9.8, 0.25) that sees team-mate
// 3 at (-4.5, -2.006) and the ball at (-6.75, 1.5), decoded (plus signs come
// back as "0").
const std::string kHeard = "aiai1l-9800025........-450-200-675001500";

TEST(HeardMessage, PairsOnlyWhenWhollyPresent) {
  ASSERT_EQ(kHeard.size(), 40u);
  struct Case {
    std::string text;
    int head;
    bool wide;
    bool found;
    double x, y;
  };
  // A narrow pair takes 8 characters and a wide one 10. The pair at 22 therefore ends at index 29:
  // a text of 30 characters still holds it, one of 29 does not.
  const Case cases[] = {
      {kHeard, 6, false, true, -9.8, 0.25},
      {kHeard, 14, false, false, 0, 0},               // dots: not seen
      {kHeard, 22, false, true, -4.5, -2.0},
      {kHeard, 30, true, true, -6.75, 1.5},
      {kHeard.substr(0, 39), 30, true, false, 0, 0},  // cut inside the ball's y
      {kHeard.substr(0, 29), 22, false, false, 0, 0},
      {kHeard.substr(0, 30), 22, false, true, -4.5, -2.0},
      {"", 14, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    Vector v(7, 7, 7);
    EXPECT_EQ(WorldModel::HeardPair(c.text, c.head, c.wide, v), c.found)
        << c.text.size() << " chars at " << c.head;
    if (c.found) {
      EXPECT_NEAR(v.Vx, c.x, 1e-12);
      EXPECT_NEAR(v.Vy, c.y, 1e-12);
    }
  }
}

TEST(LocaByHear, ByUniformNumber) {
  struct Case {
    int unum;
    std::string heard;
    bool result;
    double x, y, z;
  };
  const std::string mate2 = "aiai1l-9800025-1230420........-675001500";
  const Case cases[] = {
      {2, mate2, true, -1.23, 4.2, 0.4},
      {3, kHeard, true, -4.5, -2.0, 0.4},
      {2, kHeard, false, 5, 5, 0},      // team-mate 2 not reported
      {3, mate2, false, 5, 5, 0},
      {3, kHeard.substr(0, 28), false, 5, 5, 0},
      {1, kHeard, false, 5, 5, 0},      // the goalie itself
      {7, kHeard, true, 5, 5, 0},       // others keep their position
      {7, "", false, 5, 5, 0},
  };
  for (const Case& c : cases) {
    wm.m_iUnum = c.unum;
    // Height 0 at the start tells a kept position from a heard one, which gets 0.4. Number 7
    // returns true without moving, so the result alone does not say that a position was taken.
    wm.m_vSelfPos = Vector(5, 5, 0);
    EXPECT_EQ(wm.LocaByHear(c.heard), c.result) << c.unum << " hears " << c.heard;
    EXPECT_NEAR(wm.m_vSelfPos.Vx, c.x, 1e-12) << c.unum;
    EXPECT_NEAR(wm.m_vSelfPos.Vy, c.y, 1e-12) << c.unum;
    EXPECT_NEAR(wm.m_vSelfPos.Vz, c.z, 1e-12) << c.unum;
  }
}

TEST(UpdateSelfPos, BySightThenHeldThenByHearing) {
  Identity(3, true);
  const Pose pose{-3, 2, 0, 0};
  std::string heard;
  // Captures the string by reference, so each later assignment to heard changes what the next
  // update hears.
  const WorldModel::HearSource hear = [&heard] { return heard; };

  See(pose, true, {F_F1R, F_F2R});
  testing::internal::CaptureStdout();
  wm.UpdateSelfPos(hear);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, testing::StartsWith("m_vSelfPos by see("));
  EXPECT_EQ(wm.MyPosQ.size(), 1);
  const Vector seen = wm.m_vSelfPos;

  // Out of sight: 15 attempts still hold the last success.
  See(pose, true, {});
  // Every held attempt still appends to MyPosQ, which brings it from 1 to 16 entries and uses up
  // the hold. From here on Location() fails and the other sources decide.
  for (int i = 0; i < 15; ++i) wm.UpdateSelfPos(hear);
  EXPECT_EQ(wm.MyPosQ.size(), 16);

  // Then, with nothing heard, the last position stays.
  wm.m_vSelfPos = Vector(0, 0, 0);
  testing::internal::CaptureStdout();
  wm.UpdateSelfPos(hear);
  out = testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, testing::StartsWith("m_vSelfPos by error("));
  EXPECT_EQ(wm.m_vSelfPos.Vx, seen.Vx);
  EXPECT_EQ(wm.MyPosQ.size(), 16);

  // The goalie's report: its height (0.4) counts in the distance to the
  // last position seen (height 0), so the first report is always taken.
  heard = "aiai1l-9800025........-2990190";
  testing::internal::CaptureStdout();
  wm.UpdateSelfPos(hear);
  out = testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, testing::StartsWith("m_vSelfPos by hear("));
  EXPECT_DOUBLE_EQ(wm.m_vSelfPos.Vx, -2.99);
  EXPECT_DOUBLE_EQ(wm.m_vSelfPos.Vy, 1.9);
  EXPECT_EQ(wm.MyPosQ.size(), 17);

  // A report within 0.15 m of it: the last position stays, silently.
  heard = "aiai1l-9800025........-3000200";
  // The new report (-3.00, 2.00) is about 0.10 m from the stored (-2.99, 1.90). Both have height
  // 0.4, so unlike the first report nothing adds to the distance.
  testing::internal::CaptureStdout();
  wm.UpdateSelfPos(hear);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_DOUBLE_EQ(wm.m_vSelfPos.Vx, -2.99);
  EXPECT_DOUBLE_EQ(wm.m_vSelfPos.Vy, 1.9);
  EXPECT_DOUBLE_EQ(wm.m_vSelfPos.Vz, 0.4);
  EXPECT_EQ(wm.MyPosQ.size(), 17);

  // Farther away: taken and recorded.
  heard = "aiai1l-9800025........-150-100..........";
  testing::internal::CaptureStdout();
  wm.UpdateSelfPos(hear);
  out = testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, testing::StartsWith("m_vSelfPos by hear("));
  EXPECT_DOUBLE_EQ(wm.m_vSelfPos.Vx, -1.5);
  EXPECT_DOUBLE_EQ(wm.m_vSelfPos.Vy, -1.0);
  EXPECT_EQ(wm.MyPosQ.size(), 18);
}

}  // namespace
