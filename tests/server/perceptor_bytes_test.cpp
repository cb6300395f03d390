/*
 * Compares the perceptor message builder with a simpler reference, byte for byte, over 300 random
 * worlds. Each world draws bodies, a camera and a robot report, then has both sides write the
 * vision item and the whole message. Two noise sources with equal seeds run side by side, so the
 * texts match only if both sides draw noise for the same points in the same order.
 */
#include <gtest/gtest.h>

#include <random>

#include "perceptor_reference.h"
#include "practice/perceptor.h"

using namespace practice;

namespace {

const Posture kPostures[] = {Posture::Standing, Posture::OnBack, Posture::OnFront};

}  // namespace

// Random worlds, with and without sensor noise: the builder writes the same
// bytes as the plain reference, and draws the same noise.
TEST(PerceptorBytes, SameAsThePlainReferenceForRandomWorlds) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> x(-12, 12), y(-8, 8), angle(-180, 180), head(-120, 120),
      small(-50, 50);
  std::uniform_int_distribution<int> count(0, 22), posture(0, 2), coin(0, 1);
  for (int world = 0; world < 300; ++world) {
    const bool noisy = world % 2 == 1;
    SensorNoise noise(noisy, 100 + world), twin(noisy, 100 + world);

    std::vector<SeenBody> bodies;
    const int n = count(rng);
    for (int i = 0; i < n; ++i) {
      const Pose pose{x(rng), y(rng), angle(rng)};
      // The first eleven bodies are Alpha 1 to 11 and the next are Beta2, where i = 11 starts
      // again at number 1. Only body 0 is the robot that is looking.
      bodies.push_back({i < 11 ? "Alpha" : "Beta2", i % 11 + 1, i == 0, PartsOf(pose, kPostures[posture(rng)])});
    }
    const Camera camera = CameraOf({x(rng), y(rng), angle(rng)}, kPostures[posture(rng)], head(rng), small(rng));
    const Vec3 ball{x(rng), y(rng), kBallRadius};
    const bool landmarks = coin(rng) == 1;

    RobotReport r;
    r.now = world * 0.02 * 97;
    r.gameTime = small(rng) + 50;
    r.playMode = world % 3 == 0 ? "PlayOn" : "KickOff_Left";
    r.identity = coin(rng) == 1;
    r.unum = world % 11 + 1;
    r.side = coin(rng) ? Side::Left : Side::Right;
    r.gyro = {small(rng), small(rng), small(rng)};
    r.acc = {small(rng) / 5, small(rng) / 5, 9.81};
    for (auto& j : r.joints) j = head(rng);
    r.feetOnGround = coin(rng) == 1;
    r.footCentre = {small(rng) / 500, -0.01, -0.02};
    r.footForce = {0, 0, small(rng) + 50};
    r.see = SeeItem(camera, ball, bodies, noise, landmarks);
    const std::string see = reference::SeeItem(camera, ball, bodies, twin, landmarks);
    ASSERT_EQ(r.see, see) << "world " << world;
    if (coin(rng)) r.hears = {HearItem("", r.gameTime, true, 0, "hi"), HearItem("Beta2", r.gameTime, false, 12.5, "x")};
    ASSERT_EQ(BuildPerceptorMessage(r), reference::PerceptorMessage(r)) << "world " << world;
    // Both drew the same amount of noise.
    EXPECT_EQ(noise.GyroRate(0), twin.GyroRate(0));
  }
}
