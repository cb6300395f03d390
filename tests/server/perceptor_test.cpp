/*
 * Checks perceptor messages against stored texts and against exact strings. The stored texts are
 * compared as skeletons with their numbers blanked, so the items, their order and their spacing
 * must agree while the values may differ. Exact numbers, visibility and hear items are covered by
 * tests with hand-made reports and robot positions, with noise switched off where vision is
 * involved.
 */
#include <gtest/gtest.h>

#include <regex>

#include "practice/perceptor.h"
#include "support/test_paths.h"

using namespace practice;

namespace {

// The message with every number replaced by '#': its items, their order and
// their spacing.
std::string Skeleton(const std::string& message) {
  // Digits inside names are blanked as well: (n hj1) becomes (n hj#), so a skeleton does not tell
  // joint numbers apart.
  static const std::regex number(R"(-?\d+(\.\d+)?)");
  return std::regex_replace(message, number, "#");
}

std::string WithoutFieldLines(std::string message) {
  // The leading space belongs to the pattern; left behind, it would upset the spacing that the
  // comparison checks. SeeItem writes no such L items, so they have to go from the stored text.
  static const std::regex line(R"( \(L \(pol [^)]*\) \(pol [^)]*\)\))");
  return std::regex_replace(message, line, "");
}

RobotReport StandingReport() {
  RobotReport r;
  r.playMode = "BeforeKickOff";
  r.acc = {0, 0, 9.81};
  // This flag is what brings the two foot pressure items into the message; without it the centre
  // and force below are not written.
  r.feetOnGround = true;
  r.footCentre = {0, -0.01, -0.02};
  r.footForce = {0, 0, 22.59};
  return r;
}

}  // namespace

TEST(Perceptor, ItemsAndSpacingMatchTheRealServer) {
  SensorNoise quiet(false, 1);
  RobotReport r = StandingReport();
  EXPECT_EQ(Skeleton(BuildPerceptorMessage(r)), Skeleton(testsupport::ReadFixture("no-vision.txt")));

  // Robot 1 of Alpha at (-3, 2) facing +x, ball on the centre spot.
  const Pose pose{-3, 2, 0};
  r.see = SeeItem(CameraOf(pose, Posture::Standing, 0, 0), {0, 0, kBallRadius},
                  {{"Alpha", 1, true, PartsOf(pose, Posture::Standing)}}, quiet);
  EXPECT_EQ(Skeleton(BuildPerceptorMessage(r)),
            Skeleton(WithoutFieldLines(testsupport::ReadFixture("vision-facing-plus-x.txt"))));
}

TEST(Perceptor, IdentityGoesIntoTheGameStateOnce) {
  RobotReport r;
  r.playMode = "BeforeKickOff";
  r.identity = true;
  r.unum = 7;
  r.side = Side::Left;
  // Before the robot stands on the field there is no foot pressure at all.
  EXPECT_EQ(Skeleton(BuildPerceptorMessage(r)), Skeleton(testsupport::ReadFixture("identity-unum7-left.txt")));
  // The skeleton has lost the number 7, so the exact text is checked here.
  EXPECT_NE(BuildPerceptorMessage(r).find("(GS (unum 7) (team left) (t 0.00) (pm BeforeKickOff))"), std::string::npos);
  r.side = Side::Right;
  EXPECT_NE(BuildPerceptorMessage(r).find("(unum 7) (team right)"), std::string::npos);
  r.identity = false;
  // Number and side are still set in the report, but the flag alone decides whether they are
  // written.
  EXPECT_EQ(BuildPerceptorMessage(r).find("unum"), std::string::npos);
}

TEST(Perceptor, NumbersHaveTwoDecimals) {
  RobotReport r = StandingReport();
  r.now = 21.96;
  r.gameTime = 15;
  r.playMode = "PlayOn";
  r.joints[kHeadYaw] = -12.345;
  r.joints[kHeadPitch] = 7.0;
  const std::string m = BuildPerceptorMessage(r);
  // The first 48 characters reach just into the gyro item, which shows that nothing stands between
  // it and the game state.
  EXPECT_EQ(m.substr(0, 48), "(time (now 21.96))(GS (t 15.00) (pm PlayOn))(GYR");
  // The double nearest to -12.345 lies slightly further from zero than the decimal, so it rounds
  // to -12.35 and is no tie.
  EXPECT_NE(m.find("(HJ (n hj1) (ax -12.35))(HJ (n hj2) (ax 7.00))"), std::string::npos);
}

TEST(Perceptor, PlayerBlocksListOnlyWhatIsInView) {
  SensorNoise quiet(false, 1);
  const Pose me{0, 0, 0};
  const Camera camera = CameraOf(me, Posture::Standing, 0, 0);
  // In front: everything; behind: nothing, and no block at all.
  const std::string see = SeeItem(camera, {-5, 0, kBallRadius},
                                  {{"Beta", 3, false, PartsOf({4, 0, 180}, Posture::Standing)},
                                   {"Beta", 4, false, PartsOf({-4, 0, 0}, Posture::Standing)},
                                   {"Alpha", 2, true, PartsOf(me, Posture::Standing)}},
                                  quiet);
  EXPECT_NE(see.find("(P (team Beta) (id 3) (head (pol "), std::string::npos) << see;
  EXPECT_NE(see.find(")) (lfoot (pol "), std::string::npos) << see;
  EXPECT_EQ(see.find("(id 4)"), std::string::npos) << see;
  // The ball at x = -5 is behind a camera that faces +x.
  EXPECT_EQ(see.find("(B "), std::string::npos) << see;
  // The own block: lower arms, no head, and the feet are below the view.
  EXPECT_NE(see.find("(P (team Alpha) (id 2) (rlowerarm (pol "), std::string::npos) << see;
  // The search starts at the own block, since the feet of Beta 3 occur earlier in the text. The
  // own block comes last, so no other body's feet can follow it.
  EXPECT_EQ(see.find("foot", see.find("(id 2)")), std::string::npos) << see;
  // Looking down, the robot sees its own feet.
  const std::string down = SeeItem(CameraOf(me, Posture::Standing, 0, -45), {9, 9, 0},
                                   {{"Alpha", 2, true, PartsOf(me, Posture::Standing)}}, quiet);
  EXPECT_NE(down.find("(rfoot (pol "), std::string::npos) << down;
  EXPECT_NE(down.find("(lfoot (pol "), std::string::npos) << down;
}

TEST(Perceptor, HearItems) {
  // For the robot's own words "self" stands in place of the direction, so the 0 passed is not
  // printed. An empty team name is left out together with its space.
  EXPECT_EQ(HearItem("", 12.3, true, 0, "hello"), "(hear 12.30 self hello)");
  EXPECT_EQ(HearItem("", 0, false, -93.456, "x"), "(hear 0.00 -93.46 x)");
  EXPECT_EQ(HearItem("Beta", 1, false, 45, "x"), "(hear Beta 1.00 45.00 x)");
  RobotReport r = StandingReport();
  r.hears = {HearItem("", 0, true, 0, "a"), HearItem("", 0, false, 10, "b")};
  const std::string m = BuildPerceptorMessage(r);
  // The two items are 18 and 19 characters long, 37 in all: they end the message in the order
  // given, with nothing between them.
  EXPECT_EQ(m.substr(m.size() - 37), "(hear 0.00 self a)(hear 0.00 10.00 b)");
}
