#pragma once
// The robot's 22 hinge joints: the player commands angular velocities
// (radians per second) which persist until changed; the sensors report
// angles in degrees.
#include <array>
#include <string>
#include <string_view>

namespace practice {

constexpr int kJointCount = 22;
constexpr int kHeadYaw = 0;    // hj1, positive turns the head left
constexpr int kHeadPitch = 1;  // hj2, positive tilts the head up
// Fastest a joint motor turns, radians per second.
constexpr double kMaxJointSpeed = 6.14;

struct JointSpec {
  const char* perceptor;  // key in the perceptor message, e.g. "hj1"
  const char* effector;   // key the player commands, e.g. "he1"
  double minDeg, maxDeg;  // mechanical range of the NAO model (approximate)
};

// In the order the perceptor message lists the joints.
const std::array<JointSpec, kJointCount>& JointTable();
// Index into JointTable for an effector key; -1 when unknown.
int JointByEffector(std::string_view key);

class Joints {
 public:
  double Angle(int j) const { return Valid(j) ? angle_[j] : 0; }
  double Velocity(int j) const { return Valid(j) ? velocity_[j] : 0; }
  // Sets the motor speed of joint j, capped at kMaxJointSpeed.
  void SetVelocity(int j, double radPerSecond);
  void SetAngle(int j, double deg);
  // Turns every joint by its speed over the given time, stopping at its range.
  void Step(double seconds);

 private:
  static bool Valid(int j) { return j >= 0 && j < kJointCount; }
  std::array<double, kJointCount> angle_{};
  std::array<double, kJointCount> velocity_{};
};

}  // namespace practice
