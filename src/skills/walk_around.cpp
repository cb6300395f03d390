// Walking around robots that stand in the way: a forward walk into a robot
// throws both over, and the opponent's robots often stand still.
#include <cmath>

#include "skills/skill_parts.h"
#include "worldmodel/worldmodel.h"

namespace skillparts {

namespace {

const double kSeen = 2.0;      // s: robots seen this recently count
const double kReach = 1.5;     // m: only robots this near ahead count
const double kClear = 0.45;    // m: a robot this near the straight way blocks it
const double kPass = 0.6;      // m: the way passes this far beside the robot
const double kAtTarget = 0.3;  // m: a robot this near the target is not walked around
const double kTaken = 0.35;    // m: a robot this near the target stands on it
const double kStandOff = 0.55; // m: how far short of a robot on the target the way ends
const double kBallNear = 1.0;  // m: a ball this near on the way is walked into
const double kBallOnWay = 0.2; // m: ... when it lies this near the straight way

bool Counts(const VecPosInfo& r) { return wm.SeenStandingWithin(r, kSeen); }

}  // namespace

Way WayAround(const Vector& vTarget) {
  static int iLastSide = 1;  // the side last passed on: 1 left of the robot, -1 right
  Vector s = wm.m_vSelfPos;
  s.SetVz(0);
  Vector v = vTarget - s;
  v.SetVz(0);
  const double len = v.GetMod();
  if (len < 1e-9) return {vTarget, false};
  const double ux = v.Vx / len, uy = v.Vy / len;

  // A robot standing on the target itself: the way ends short of it.
  for (int u = 1; u <= PLAYER_NUM; ++u) {
    for (const VecPosInfo* r : {&wm.m_TeamMate[u - 1], &wm.m_Opponent[u - 1]}) {
      if ((r == &wm.m_TeamMate[u - 1] && u == wm.GetUnum()) || !Counts(*r)) continue;
      Vector to = r->vPos - s;
      to.SetVz(0);
      const double d = to.GetMod();
      if (std::hypot(r->vPos.Vx - vTarget.Vx, r->vPos.Vy - vTarget.Vy) >= kTaken) continue;
      if (d <= kStandOff) return {Vector(s.Vx, s.Vy, vTarget.Vz), true};  // already there
      return {Vector(r->vPos.Vx - to.Vx / d * kStandOff, r->vPos.Vy - to.Vy / d * kStandOff, vTarget.Vz), true};
    }
  }

  if (len < kAtTarget + 0.1) return {vTarget, false};
  // A ball just ahead on the way is walked into, and a robot beyond it is
  // no obstacle: passing it would steer off the ball. Two robots meeting at
  // the ball from either side walked round each other and round the ball
  // for minutes, neither touching it.
  const double bx = wm.m_vBallPos.Vx - s.Vx, by = wm.m_vBallPos.Vy - s.Vy;
  const double ballAlong = bx * ux + by * uy;
  const bool bBallAhead = ballAlong > 0 && ballAlong < kBallNear && std::fabs(ux * by - uy * bx) < kBallOnWay;
  bool bFound = false;
  double bestAlong = 1e9, across = 0;
  Vector obstacle;
  auto consider = [&](const VecPosInfo& r) {
    if (!Counts(r)) return;
    const double wx = r.vPos.Vx - s.Vx, wy = r.vPos.Vy - s.Vy;
    const double along = wx * ux + wy * uy;
    const double side = ux * wy - uy * wx;  // > 0: the robot is left of the way
    if (along <= 0.1 || along > kReach || along > len - kAtTarget) return;
    if (bBallAhead && along > ballAlong) return;
    if (std::fabs(side) >= kClear || along >= bestAlong) return;
    bFound = true;
    bestAlong = along;
    across = side;
    obstacle = r.vPos;
  };
  for (int u = 1; u <= PLAYER_NUM; ++u) {
    if (u != wm.GetUnum()) consider(wm.m_TeamMate[u - 1]);
    consider(wm.m_Opponent[u - 1]);
  }
  if (!bFound) return {vTarget, false};

  // Pass on the side the way already leans to; nearly head-on, keep the
  // side chosen last so that a wavering estimate does not swing the walk.
  int pass = across > 0 ? -1 : 1;
  if (std::fabs(across) < 0.1) pass = iLastSide;
  iLastSide = pass;
  return {Vector(obstacle.Vx - uy * kPass * pass, obstacle.Vy + ux * kPass * pass, vTarget.Vz), false};
}

}  // namespace skillparts
