#include "sightings.h"

#include <cmath>
#include <cstdio>

namespace testsupport {

namespace {

const double kPi = 3.141592653589793;
const double kHeadHeight = 0.4;

double Wrap(double deg) {
  while (deg > 180) deg -= 360;
  while (deg <= -180) deg += 360;
  return deg;
}

}  // namespace

Vector LandmarkPos(int flagId, bool isLeft) {
  // As the server places them: F1L, G1L, G2L, F2L at the left end, then the
  // same at the right end; "1" is the +y side.
  static const double kServer[8][3] = {
      {-10.5, 7, 0}, {-10.5, 1.05, 0.8}, {-10.5, -1.05, 0.8}, {-10.5, -7, 0},
      {10.5, 7, 0},  {10.5, 1.05, 0.8},  {10.5, -1.05, 0.8},  {10.5, -7, 0}};
  const double* p = kServer[flagId];
  // A right-side team's frame is the server's turned through the centre.
  return isLeft ? Vector(p[0], p[1], p[2]) : Vector(-p[0], -p[1], p[2]);
}

Polar SightOf(const Pose& pose, const Vector& target) {
  const double dx = target.Vx - pose.x;
  const double dy = target.Vy - pose.y;
  const double dz = target.Vz - kHeadHeight;
  const double ground = std::hypot(dx, dy);
  return Polar(std::sqrt(ground * ground + dz * dz),
               Wrap(std::atan2(dy, dx) * 180 / kPi - pose.facing - pose.headYaw),
               std::atan2(dz, ground) * 180 / kPi);
}

bool InView(const Polar& p) { return std::fabs(p.Py) <= 60; }

std::string PolItem(const std::string& key, const Polar& p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%s (pol %.2f %.2f %.2f))", key.c_str(), p.Px, p.Py, p.Pz);
  return buf;
}

}  // namespace testsupport
