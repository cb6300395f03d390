#pragma once
// Writing perceptor messages in the real server's format: the same items, in
// the same order and with the same spacing, numbers with two decimals.
#include <array>
#include <string>
#include <vector>

#include "practice/fixed2.h"
#include "practice/joints.h"
#include "practice/noise.h"
#include "practice/vision.h"

namespace practice {

// One robot body in a See item. The robot's own block has no head.
struct SeenBody {
  std::string team;
  int id = 0;
  bool self = false;
  BodyParts parts;
};

// The See item of a camera: goal posts and corner flags, the ball, then the
// player blocks in the order given; only what lies in the field of view.
// Without `landmarks` the posts and flags are left out.
std::string SeeItem(const Camera& camera, const Vec3& ball, const std::vector<SeenBody>& bodies,
                    SensorNoise& noise, bool landmarks = true);
// The same, appended to `out`.
void AppendSeeItem(std::string& out, const Camera& camera, const Vec3& ball, const std::vector<SeenBody>& bodies,
                   SensorNoise& noise, bool landmarks = true);

// "(hear T self M)" or "(hear T D M)"; with a team name, "(hear TEAM T ...)".
std::string HearItem(const std::string& team, double time, bool self, double direction,
                     const std::string& text);

// Everything one perceptor message reports.
struct RobotReport {
  double now = 0, gameTime = 0;
  std::string playMode;
  bool identity = false;  // (unum N) (team left|right) in the game state
  int unum = 0;
  Side side = Side::None;
  Vec3 gyro, acc;
  std::array<double, kJointCount> joints{};  // degrees, JointTable order
  bool feetOnGround = false;
  Vec3 footCentre, footForce;  // the same for both feet
  std::string see;             // empty in cycles without vision
  std::vector<std::string> hears;
};

std::string BuildPerceptorMessage(const RobotReport& r);

}  // namespace practice
