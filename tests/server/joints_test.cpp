#include <gtest/gtest.h>

#include <cmath>

#include "practice/joints.h"

using practice::Joints;
using practice::JointByEffector;

namespace {

constexpr double kDegPerCycle = 0.02 * 180 / M_PI;  // one rad/s over one cycle

}  // namespace

TEST(Joints, AnglesFollowCommandedVelocities) {
  struct Case {
    const char* effector;
    double velocity;  // rad/s as sent
    int cycles;
    double expectedDeg;
  } cases[] = {
      {"he1", 1.0, 1, kDegPerCycle},
      {"he1", -3.4, 5, -3.4 * 5 * kDegPerCycle},
      {"lae1", 0.5, 10, 0.5 * 10 * kDegPerCycle},
      {"rle3", 6.14, 3, 6.14 * 3 * kDegPerCycle},
      {"lle3", 100, 2, 6.14 * 2 * kDegPerCycle},  // capped at the motor's speed
      {"lle3", -100, 1, -6.14 * kDegPerCycle},
      {"he2", -6.14, 200, -45},  // stops at the end of its range
      {"rle4", 6.14, 50, 1},
  };
  for (const auto& c : cases) {
    Joints joints;
    const int j = JointByEffector(c.effector);
    ASSERT_GE(j, 0) << c.effector;
    joints.SetVelocity(j, c.velocity);
    for (int i = 0; i < c.cycles; ++i) joints.Step(0.02);
    EXPECT_NEAR(joints.Angle(j), c.expectedDeg, 1e-9) << c.effector << " " << c.velocity;
  }
}

TEST(Joints, AVelocityHoldsUntilTheStopItem) {
  Joints joints;
  const int j = JointByEffector("he1");
  joints.SetVelocity(j, 2);
  joints.Step(0.02);
  joints.Step(0.02);
  joints.SetVelocity(j, 0);
  joints.Step(0.02);
  EXPECT_NEAR(joints.Angle(j), 4 * kDegPerCycle, 1e-9);
  // Other joints were never touched.
  for (int k = 0; k < practice::kJointCount; ++k) {
    if (k != j) {
      EXPECT_EQ(joints.Angle(k), 0);
    }
  }
}

TEST(Joints, EveryEffectorHasItsPerceptorOfTheSameJoint) {
  for (int j = 0; j < practice::kJointCount; ++j) {
    const auto& joint = practice::JointTable()[j];
    EXPECT_EQ(JointByEffector(joint.effector), j);
    // "he1" belongs to "hj1", "lle4" to "llj4": same limb letters and number.
    const std::string e = joint.effector, p = joint.perceptor;
    EXPECT_EQ(e.front(), p.front());
    EXPECT_EQ(e.back(), p.back());
    EXPECT_LT(joint.minDeg, joint.maxDeg);
  }
  EXPECT_EQ(JointByEffector("hj1"), -1);
  EXPECT_EQ(JointByEffector(""), -1);
}
