#pragma once
// Percept records: what one perceptor message says about the robot's own
// sensors and about the objects its camera sees. Units as the server sends
// them: metres, degrees, degrees per second, seconds.

#include <string>

#include "geometry/geometry.h"

// Sizes of the percept tables.
constexpr int PLAYER_NUM = 11;  // players per team, indexed by uniform number - 1
constexpr int FLAG_NUM = 8;     // landmarks, indexed by Flag_ID
constexpr int HJ_NUM = 22;      // hinge joints, indexed by JointID

// The eight landmarks: F corner flags, G goal posts, L and R the field ends
// as the server names them.
enum Flag_ID {
  F_F1L = 0,
  F_G1L = 1,
  F_G2L = 2,
  F_F2L = 3,
  F_F1R = 4,
  F_G1R = 5,
  F_G2R = 6,
  F_F2R = 7
};

// One hinge joint.
struct HJInfo {
  int ID = 24;                 // JointID; 24 (JID_UNKNOW) until assigned
  std::string sPerceptorName;  // key of the joint in the perceptor message
  std::string sEffectorName;   // empty here: the joint control table owns effector names
  double fAngle = 0;           // degrees
  double fAngleRate = 0;       // not filled
  double dTime = 0;            // not filled
};

// The torso gyroscope: angular rates about x, y, z.
struct GyroInfo {
  std::string sName;
  double dx = 0;
  double dy = 0;
  double dz = 0;
  double dTime = 0;  // server time of the message
};

// The torso accelerometer (m/s^2, torso frame: x right, y forward, z up).
// Standing still it reads about (0, 0, 9.81): the reaction to gravity.
struct AccInfo {
  double ax = 0;
  double ay = 0;
  double az = 0;
  double dTime = 0;  // server time of the message
};

// One foot force sensor: centre of pressure and force vector. The server
// sends it only for a foot in contact; a foot without contact reads all 0.
struct FRPInfo {
  double cx = 0;
  double cy = 0;
  double cz = 0;
  double dx = 0;
  double dy = 0;
  double dz = 0;
  double dTime = 0;  // server time of the message
};

// One landmark or the ball.
struct PolPosInfo {
  Polar PolPos;
  double dTime = 0;      // server time when last seen
  bool bCanSee = false;  // seen in the current message
};

// One player as the camera sees it.
struct PlayerPolPosInfo {
  Polar headPos;
  Polar rlowerarmPos;
  Polar llowerarmPos;
  Polar rfootPos;
  Polar lfootPos;
  double dTime = 0;
  bool bCanSee = false;  // a block for this player was read in the current message
};
