#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <regex>

#include "practice/field.h"
#include "practice/vision.h"
#include "support/test_paths.h"

using namespace practice;

namespace {

Camera StandingCamera(const Pose& global, double yaw = 0, double pitch = 0) {
  return CameraOf(global, Posture::Standing, yaw, pitch);
}

Vec3 LandmarkPos(const std::string& name) {
  for (const auto& lm : Landmarks())
    if (name == lm.name) return lm.pos;
  ADD_FAILURE() << "no landmark " << name;
  return {};
}

// The (pol d h v) triples of the named objects in a message's See item.
std::map<std::string, Polar> SightingsIn(const std::string& message) {
  std::map<std::string, Polar> out;
  static const std::regex item(R"(\((\w+) \(pol (-?[\d.]+) (-?[\d.]+) (-?[\d.]+)\)\))");
  for (auto it = std::sregex_iterator(message.begin(), message.end(), item); it != std::sregex_iterator(); ++it)
    out[(*it)[1]] = {std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])};
  return out;
}

}  // namespace

TEST(Vision, PolarTriplesOfKnownPoses) {
  // Expected values worked out by hand: camera 0.55 m above the robot.
  struct Case {
    Pose pose;
    double yaw, pitch;
    Vec3 point;
    Polar expected;
  } cases[] = {
      {{-3, 2, 0}, 0, 0, {10.5, 7, 0}, {14.41, 20.32, -2.19}},        // F1R from (-3, 2)
      {{0, 0, 90}, 0, 0, {10.5, 7, 0}, {12.63, -56.31, -2.50}},       // facing +y: to the right
      {{0, 0, 90}, 0, 0, {-10.5, 7, 0}, {12.63, 56.31, -2.50}},       // and to the left
      {{0, 0, 0}, 30, 0, {10.5, 1.05, 0.8}, {10.56, -24.29, 1.36}},   // head turned left 30
      {{0, 0, 0}, 0, -30, {1, 0, 0.042}, {1.12, 0.0, 3.07}},          // head tilted down 30
      {{0, 0, 180}, 0, 0, {-2, 0, 0.55}, {2.0, 0.0, 0.0}},            // straight ahead, eye level
      {{0, 0, -90}, 0, 0, {0, -3, 0.55}, {3.0, 0.0, 0.0}},
  };
  for (const auto& c : cases) {
    const Polar p = SeePoint(StandingCamera(c.pose, c.yaw, c.pitch), c.point);
    EXPECT_NEAR(p.dist, c.expected.dist, 0.006) << c.pose.x << "," << c.pose.y << "," << c.pose.angle;
    EXPECT_NEAR(p.hor, c.expected.hor, 0.006) << c.pose.x << "," << c.pose.y << "," << c.pose.angle;
    EXPECT_NEAR(p.ver, c.expected.ver, 0.006) << c.pose.x << "," << c.pose.y << "," << c.pose.angle;
  }
}

TEST(Vision, TheFieldOfViewEndsAtSixtyDegrees) {
  const Camera camera = StandingCamera({0, 0, 0});
  auto at = [&](double horDeg, double verDeg) {
    const double h = horDeg * M_PI / 180, v = verDeg * M_PI / 180;
    return Vec3{5 * std::cos(v) * std::cos(h), 5 * std::cos(v) * std::sin(h), 0.55 + 5 * std::sin(v)};
  };
  struct Case {
    double hor, ver;
    bool seen;
  } cases[] = {{0, 0, true},      {59.9, 0, true},   {-59.9, 0, true},  {60.1, 0, false}, {-60.1, 0, false},
               {0, 59.9, true},   {0, -59.9, true},  {0, 60.1, false},  {0, -60.1, false},
               {59, -59, true},   {120, 0, false},   {180, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(InView(SeePoint(camera, at(c.hor, c.ver))), c.seen) << c.hor << " " << c.ver;
}

TEST(Vision, RightTeamSeesTheMirroredField) {
  // A right-side robot at a pose of its own frame sees each landmark as a left
  // robot at the same own pose sees the landmark mirrored through the centre.
  const std::map<std::string, std::string> mirror = {{"F1L", "F2R"}, {"F2L", "F1R"}, {"G1L", "G2R"},
                                                     {"G2L", "G1R"}, {"F1R", "F2L"}, {"F2R", "F1L"},
                                                     {"G1R", "G2L"}, {"G2R", "G1L"}};
  const Pose poses[] = {{-3, 2, 0}, {-9, -4, 45}, {0, 0, 180}, {4.5, -6, -120}};
  for (const Pose& own : poses) {
    for (double yaw : {0.0, 40.0}) {
      const Camera left = StandingCamera(OwnToGlobal(own, Side::Left), yaw);
      const Camera right = StandingCamera(OwnToGlobal(own, Side::Right), yaw);
      for (const auto& [name, mirrored] : mirror) {
        const Polar a = SeePoint(left, LandmarkPos(name)), b = SeePoint(right, LandmarkPos(mirrored));
        EXPECT_NEAR(a.dist, b.dist, 1e-9) << name;
        EXPECT_NEAR(a.hor, b.hor, 1e-9) << name;
        EXPECT_NEAR(a.ver, b.ver, 1e-9) << name;
      }
    }
  }
  const Pose g = OwnToGlobal({-3, 2, 30}, Side::Right);
  EXPECT_DOUBLE_EQ(g.x, 3);
  EXPECT_DOUBLE_EQ(g.y, -2);
  EXPECT_DOUBLE_EQ(g.angle, -150);
}

TEST(Vision, MatchesWhatTheRealServerReported) {
  // The captured messages of a robot beamed to (-3, 2) facing +x, then -x,
  // with the ball on the centre spot. The real server's values scatter by up
  // to a few tenths of a degree between captures; the arms, which swing a
  // little, by more.
  struct Case {
    const char* fixture;
    Pose pose;
  } cases[] = {{"vision-facing-plus-x.txt", {-3, 2, 0}}, {"vision-facing-minus-x.txt", {-3, 2, 180}}};
  for (const auto& c : cases) {
    const std::string text = testsupport::ReadFixture(c.fixture);
    ASSERT_FALSE(text.empty()) << c.fixture;
    const auto seen = SightingsIn(text);
    const Camera camera = StandingCamera(c.pose);
    int compared = 0;
    for (const auto& lm : Landmarks()) {
      const Polar p = SeePoint(camera, lm.pos);
      const auto it = seen.find(lm.name);
      EXPECT_EQ(InView(p), it != seen.end()) << c.fixture << " " << lm.name;
      if (it == seen.end()) continue;
      EXPECT_NEAR(p.dist, it->second.dist, 0.03) << c.fixture << " " << lm.name;
      EXPECT_NEAR(p.hor, it->second.hor, 0.3) << c.fixture << " " << lm.name;
      EXPECT_NEAR(p.ver, it->second.ver, 0.3) << c.fixture << " " << lm.name;
      ++compared;
    }
    EXPECT_EQ(compared, 4) << c.fixture;
    // The robot's own lower arms, seen from its camera.
    const BodyParts own = PartsOf(c.pose, Posture::Standing);
    for (const auto& [name, point] : {std::pair<std::string, Vec3>{"rlowerarm", own.rlowerarm}, {"llowerarm", own.llowerarm}}) {
      ASSERT_TRUE(seen.count(name)) << c.fixture << " " << name;
      const Polar p = SeePoint(camera, point);
      EXPECT_NEAR(p.dist, seen.at(name).dist, 0.02) << name;
      EXPECT_NEAR(p.hor, seen.at(name).hor, 1.6) << name;
      EXPECT_NEAR(p.ver, seen.at(name).ver, 0.5) << name;
    }
  }
  const auto ball = SightingsIn(testsupport::ReadFixture("vision-facing-plus-x.txt")).at("B");
  const Polar p = SeePoint(StandingCamera({-3, 2, 0}), {0, 0, kBallRadius});
  EXPECT_NEAR(p.dist, ball.dist, 0.03);
  EXPECT_NEAR(p.hor, ball.hor, 0.2);
  EXPECT_NEAR(p.ver, ball.ver, 0.2);
}

TEST(Vision, TwoRobotsSeeEachOtherAsInTheCapturedMessages) {
  // Alpha (left) at (-3, 2) facing +x and Beta (right) about 13.4 m away
  // facing -x; each message shows the other's head, lower arms and feet.
  const Pose alpha = {-3, 2, 0}, beta = {9.70, 6.23, 180};
  struct Case {
    const char* fixture;
    Pose viewer, seen;
  } cases[] = {{"sees-opponent.txt", alpha, beta}, {"right-team-sees-opponent.txt", beta, alpha}};
  for (const auto& c : cases) {
    const std::string text = testsupport::ReadFixture(c.fixture);
    const std::size_t block = text.find(c.viewer.x < 0 ? "(P (team Beta)" : "(P (team Alpha)");
    ASSERT_NE(block, std::string::npos) << c.fixture;
    const auto seen = SightingsIn(text.substr(block, text.find(")))", block) - block + 3));
    const BodyParts parts = PartsOf(c.seen, Posture::Standing);
    const Camera camera = StandingCamera(c.viewer);
    const std::pair<const char*, Vec3> table[] = {{"head", parts.head},   {"rlowerarm", parts.rlowerarm},
                                                  {"llowerarm", parts.llowerarm}, {"rfoot", parts.rfoot},
                                                  {"lfoot", parts.lfoot}};
    for (const auto& [name, point] : table) {
      ASSERT_TRUE(seen.count(name)) << c.fixture << " " << name;
      const Polar p = SeePoint(camera, point);
      EXPECT_NEAR(p.dist, seen.at(name).dist, 0.06) << c.fixture << " " << name;
      EXPECT_NEAR(p.hor, seen.at(name).hor, 0.5) << c.fixture << " " << name;
      EXPECT_NEAR(p.ver, seen.at(name).ver, 0.5) << c.fixture << " " << name;
    }
  }
}
