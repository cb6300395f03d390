/*
 * Keeps the joint table and moves the joints within its limits. JointByEffector turns a key into
 * the index that the setters take, and Step advances each angle by its stored speed. Both setters
 * ignore an index out of range or a non-finite value.
 */
#include "practice/joints.h"

#include <algorithm>
#include <cmath>

namespace practice {

// Row order is the joint index, which kHeadYaw and kHeadPitch rely on. Every range contains 0, so
// the zero start angles are valid.
const std::array<JointSpec, kJointCount>& JointTable() {
  static const std::array<JointSpec, kJointCount> table = {{
      {"hj1", "he1", -120, 120},  {"hj2", "he2", -45, 45},
      {"raj1", "rae1", -120, 120}, {"raj2", "rae2", -95, 1},
      {"raj3", "rae3", -120, 120}, {"raj4", "rae4", -1, 90},
      {"laj1", "lae1", -120, 120}, {"laj2", "lae2", -1, 95},
      {"laj3", "lae3", -120, 120}, {"laj4", "lae4", -90, 1},
      {"rlj1", "rle1", -90, 1},    {"rlj2", "rle2", -45, 25},
      {"rlj3", "rle3", -25, 100},  {"rlj4", "rle4", -130, 1},
      {"rlj5", "rle5", -45, 75},   {"rlj6", "rle6", -25, 45},
      {"llj1", "lle1", -90, 1},    {"llj2", "lle2", -25, 45},
      {"llj3", "lle3", -25, 100},  {"llj4", "lle4", -130, 1},
      {"llj5", "lle5", -45, 75},   {"llj6", "lle6", -45, 25},
  }};
  return table;
}

int JointByEffector(std::string_view key) {
  // Views of the keys, so a comparison starts with the lengths.
  static const auto keys = [] {
    std::array<std::string_view, kJointCount> out;
    for (int j = 0; j < kJointCount; ++j) out[j] = JointTable()[j].effector;
    return out;
  }();
  for (int j = 0; j < kJointCount; ++j)
    if (key == keys[j]) return j;
  return -1;
}

void Joints::SetVelocity(int j, double radPerSecond) {
  if (!Valid(j) || !std::isfinite(radPerSecond)) return;
  velocity_[j] = std::clamp(radPerSecond, -kMaxJointSpeed, kMaxJointSpeed);
}

void Joints::SetAngle(int j, double deg) {
  if (!Valid(j) || !std::isfinite(deg)) return;
  const auto& joint = JointTable()[j];
  angle_[j] = std::clamp(deg, joint.minDeg, joint.maxDeg);
}

void Joints::Step(double seconds) {
  const auto& table = JointTable();
  for (int j = 0; j < kJointCount; ++j) {
    // At the top speed of 6.14 rad/s, 0.02 s turns a joint by about 7.04 degrees. At a limit the
    // angle stops but the speed stays set.
    const double turned = velocity_[j] * seconds * 180.0 / M_PI;
    angle_[j] = std::clamp(angle_[j] + turned, table[j].minDeg, table[j].maxDeg);
  }
}

}  // namespace practice
