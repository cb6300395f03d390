#pragma once
// A kinematic stand-in for the server, for benchmarks: one robot among 21
// others standing on the field, seen through a 120 degree camera, with
// joints that turn at the velocities the player commands. It composes the
// perceptor text of every cycle (vision every third one, as the server
// sends it); the benchmarks record a run of the player against it and
// replay the texts.

#include <string>
#include <vector>

#include "geometry/geometry.h"
#include "perceptor_text.h"
#include "support/sightings.h"

namespace bench {

struct Body {
  bool ownTeam;
  int unum;
  double x, y, facing;  // own team's frame, degrees
};

class Scene {
 public:
  // The robot `unum` of team "Alpha" (left side) at (x, y) facing `facing`;
  // the other 21 players in a 4-4-2 per side, the ball at (ballX, ballY).
  Scene(int unum, double x, double y, double facing, double ballX, double ballY);

  // The text of the next cycle, 0.02 s after the previous one.
  std::string NextMessage();
  // The joint velocities (radians per second) the player commanded in this
  // cycle, read from the joint control table after the command was built;
  // the robot advances at `speed` m/s while the walk runs.
  void TakeCommands(double speed);

  // A message in which every other player stands in view with all five
  // parts, the robot's own block carries its lower arms and feet, four
  // landmarks, the ball and a dozen field lines are seen.
  static std::string FullVision(int ownUnum);

  Percept percept;
  testsupport::Pose self;
  Vector ball;
  std::vector<Body> others;
  int cycle = 0;

 private:
  void See(Percept& p) const;
  double velocity_[22] = {};
};

}  // namespace bench
