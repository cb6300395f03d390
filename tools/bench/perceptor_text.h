#pragma once
// Perceptor messages in the server's layout, composed from plain values:
// time, game state, gyroscope, accelerometer, the head joints, the vision
// item (landmarks, ball, player blocks, field lines), the other joints with
// the foot pressure items between them, as the captured messages show them.
// Numbers are written with two decimals like the server's.

#include <string>
#include <vector>

#include "geometry/geometry.h"

namespace bench {

// One body part of a seen player: "head", "rlowerarm", "llowerarm",
// "rfoot" or "lfoot".
struct PartSeen {
  const char* name;
  Polar pol;
};

struct PlayerSeen {
  std::string team;
  int id = 0;
  std::vector<PartSeen> parts;  // in the server's order; the own body has no head
};

struct LandmarkSeen {
  const char* key;  // "F1L", "G2R", ...
  Polar pol;
};

struct Percept {
  double now = 0;
  double gameTime = 0;
  std::string playMode = "PlayOn";
  // Identity item inside the game state, as in the first message after init.
  int unum = 0;          // 0: none
  bool isLeft = true;
  double gyro[3] = {0, 0, 0};
  double acc[3] = {0, 0, 9.81};
  double joints[22] = {};  // degrees, in the player's joint order
  double frpLeft[6] = {0, -0.01, -0.02, 0, 0, 22.5};   // centre, force
  double frpRight[6] = {0, -0.01, -0.02, 0, 0, 22.5};
  bool vision = false;
  std::vector<LandmarkSeen> landmarks;
  bool ballSeen = false;
  Polar ball;
  std::vector<PlayerSeen> players;
  std::vector<Polar> lineEnds;  // pairs: start, end of each seen line
  std::vector<std::string> hearItems;  // whole "(hear ...)" items, last in the message
};

std::string Compose(const Percept& p);

}  // namespace bench
