/*
 * Looks up robots in a match snapshot and derives uprightness and ball distance.
 */
#include "monitor/truth.h"

#include <cmath>

namespace realmonitor {

const RobotTruth* Truth::Robot(const std::string& side, int unum) const {
  for (const RobotTruth& r : robots)
    if (r.unum == unum && r.side == side) return &r;
  return nullptr;
}

bool IsUpright(const double up[3]) {
  const double norm = std::sqrt(up[0] * up[0] + up[1] * up[1] + up[2] * up[2]);
  // Written as a negated comparison so a NaN length is refused along with a near-zero one.
  if (!(norm > 1e-9)) return false;
  return up[2] / norm >= std::cos(M_PI / 4);
}

double GroundDistToBall(const Truth& t, const RobotTruth& r) {
  return std::hypot(r.pos[0] - t.ball[0], r.pos[1] - t.ball[1]);
}

}  // namespace realmonitor
