#pragma once
// What the server's scene says about the match at one moment.
#include <string>
#include <vector>

namespace realmonitor {

struct RobotTruth {
  std::string side;          // "left" or "right"
  int unum = 0;
  double pos[3] = {0, 0, 0};  // torso position, field frame, metres
  double up[3] = {0, 0, 1};   // torso up-axis (unit vector)
  double fwd[3] = {1, 0, 0};  // torso forward axis, the way the robot faces (unit vector)
  bool upright = true;        // up-axis within 45 degrees of vertical
};

struct Truth {
  double time = 0;
  int half = 0;
  int playModeIndex = -1;
  std::string playMode;       // name from the server's list of play modes
  int scoreLeft = 0;
  int scoreRight = 0;
  std::string teamLeft;
  std::string teamRight;
  bool ballKnown = false;
  double ball[3] = {0, 0, 0};
  std::vector<RobotTruth> robots;  // left side first, then by uniform number

  // The robot of that side and number, or null.
  const RobotTruth* Robot(const std::string& side, int unum) const;
};

// Up-axis within 45 degrees of vertical (a zero vector is not upright).
bool IsUpright(const double up[3]);

// Ground distance from a robot's torso to the ball, metres.
double GroundDistToBall(const Truth& t, const RobotTruth& r);

}  // namespace realmonitor
