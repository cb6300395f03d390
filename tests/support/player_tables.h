#pragma once
// Direct settings of the world model's player tables and of the parser's
// own-feet and ball sightings, for tests of the queries that read them
// without running the tracking that would normally fill them.

#include "geometry/geometry.h"

namespace testsupport {

// Team-mate / opponent n (1 to 11) known at (x, y), head height 0.4.
void PlaceMate(int n, double x, double y);
void PlaceOpp(int n, double x, double y);
// Every team-mate and opponent record marked unknown.
void ForgetPlayers();

// What the camera of robot `unum` reports of the ball and of its own feet.
void SeeOwnFeet(int unum, const Polar& ball, bool ballSeen, const Polar& rfoot, const Polar& lfoot);

}  // namespace testsupport
