#pragma once
// Sightings synthesised from a true pose: what the camera of a standing robot
// (head 0.4 m above the ground) reports of landmarks, ball and players.
// Poses and positions are in the team's own field frame (own goal at -x).

#include <string>

#include "geometry/geometry.h"

namespace testsupport {

struct Pose {
  double x = 0;
  double y = 0;
  double facing = 0;   // body direction, degrees
  double headYaw = 0;  // neck yaw, degrees (the camera looks to facing + headYaw)
};

// Field position of a landmark (Flag_ID order) in the frame of a team on the
// given side. Goal posts stand 1 m either side of the centre, 0.8 m high.
Vector LandmarkPos(int flagId, bool isLeft);

// Distance, horizontal and vertical angle of a point seen from the head.
Polar SightOf(const Pose& pose, const Vector& target);

// Within the camera's 120 degree horizontal field of view.
bool InView(const Polar& p);

// The server's text for one sighting: "(KEY (pol d h v))", two decimals.
std::string PolItem(const std::string& key, const Polar& p);

}  // namespace testsupport
