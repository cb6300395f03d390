#pragma once
// Follows robots through the monitor's truth: where each first appeared
// (the spawn point), when its beam moved it away, and whether it stayed
// upright from then on.
#include <map>
#include <string>
#include <utility>

#include "monitor/truth.h"

namespace realtest {

struct RobotWatch {
  double spawn[2] = {0, 0};
  bool beamed = false;
  double beamPos[3] = {0, 0, 0};
  int framesSinceBeam = 0;
  int framesDown = 0;          // frames since the beam in which it was not upright
  bool downSeen = false;
  double firstDownTime = 0;    // game time of the first such frame
  double firstDownPos[3] = {0, 0, 0};
  bool uprightNow = false;
};

class BeamWatch {
 public:
  // A beam is the first move of more than this from the spawn point.
  static constexpr double kBeamDistance = 0.5;

  void Frame(const realmonitor::Truth& truth);
  const RobotWatch* Find(const std::string& side, int unum) const;
  int Beamed() const;
  // One line per robot: beam place, frames down, first fall.
  std::string Report() const;

 private:
  std::map<std::pair<std::string, int>, RobotWatch> robots_;
};

}  // namespace realtest
