// Ball-relative queries: distances in the ground plane, where the player
// stands relative to the ball and a target, and whether a foot is in place
// to kick.

#include <cmath>

#include "perception/msgparse.h"
#include "worldmodel/worldmodel.h"

namespace {

const double kPi = 3.141592653589793;

// Camera-angle differences between the robot's own feet and the ball:
// lateral (horizontal angle) and vertical, per foot.
struct FootOffsets {
  double RfxAngle = 0;
  double LfxAngle = 0;
  double RfyAngle = 0;
  double LfyAngle = 0;
};

// The offsets from the parser's current records. False when the own uniform
// number is not one the parser's table holds (before the server assigned
// one), so there is no own-feet record to read.
bool ReadFootOffsets(int iUnum, FootOffsets& f) {
  if (iUnum < 1 || iUnum > PLAYER_NUM) return false;
  const PlayerPolPosInfo& me = SenseParse.m_TeamMate[iUnum - 1];
  const Polar& ball = SenseParse.m_PolBallPos.PolPos;
  f.RfxAngle = me.rfootPos.Py - ball.Py;
  f.LfxAngle = me.lfootPos.Py - ball.Py;
  f.RfyAngle = me.rfootPos.Pz - ball.Pz;
  f.LfyAngle = me.lfootPos.Pz - ball.Pz;
  return true;
}

// A foot is in place when it is within `lateral` degrees of the ball sideways
// and between `low` and `high` degrees below it (both exclusive).
bool FootInPlace(const FootOffsets& f, double lateral, double low, double high) {
  bool right = std::fabs(f.RfxAngle) < lateral && f.RfyAngle > low && f.RfyAngle < high;
  bool left = std::fabs(f.LfxAngle) < lateral && f.LfyAngle > low && f.LfyAngle < high;
  return right || left;
}

}  // namespace

double WorldModel::GetDistInXY(Vector a, Vector b) {
  Vector d = a - b;
  d.SetVz(0);
  return d.GetMod();
}

// The player's position in the frame with its origin at the ball and its x
// axis towards vTarget: X < 0 means behind the ball for a kick to vTarget.
Vector WorldModel::GetMeRelBall(Vector vTarget) {
  Vector v = vTarget - m_vBallPos;
  Vector w = m_vSelfPos - m_vBallPos;
  v.SetVz(0);
  w.SetVz(0);
  double delta = (w.GetXYAngle() - v.GetXYAngle()) * kPi / 180;
  double d = w.GetMod();
  return Vector(d * std::cos(delta), d * std::sin(delta), 0);
}

// 1: behind the ball; 2: beside it; 3: level with or in front of it.
int WorldModel::InWhichArea(Vector vTarget) {
  Vector rel = GetMeRelBall(vTarget);
  if (rel.Vx < -0.2) return 1;
  if (rel.Vy > 0.3 || rel.Vy < -0.3) return 2;
  return 3;
}

bool WorldModel::IsBehindBall(Vector vTarget) { return InWhichArea(vTarget) == 1; }

// True while the body is 15 degrees or more off the ball-to-target direction.
bool WorldModel::IsTurnToKick(Vector vTarget) {
  Vector v = vTarget - m_vBallPos;
  v.SetVz(0);
  double a = std::fabs(m_dBodyAng - v.GetXYAngle());
  return !(a < 15);
}

bool WorldModel::IsNearBall() { return GetDistInXY(m_vSelfPos, m_vBallPos) < 0.4999; }

// The decisive test for starting a kick. The foot offsets and the ball
// distance are those of the last cycle the ball was in view. The vertical
// window is centred on the kicking distance the approach steps to (the ball
// about 0.21 m ahead, some 22 degrees above the foot).
bool WorldModel::IsKickable(Vector vTarget) {
  static FootOffsets offsets;
  static double dDist = 0;
  if (SenseParse.m_PolBallPos.bCanSee) {
    FootOffsets now;
    if (!ReadFootOffsets(m_iUnum, now)) return false;
    offsets = now;
    dDist = SenseParse.m_PolBallPos.PolPos.Px;
  }
  double a = std::fabs(m_dBodyAng - (vTarget - m_vBallPos).GetXYAngle());
  return a <= 17 && dDist < 0.55 && FootInPlace(offsets, 5, -25, -18);
}

// Looser confirmation after the final adjustment, always on the parser's
// current records (the last sighting when the ball is out of view).
bool WorldModel::IsKickable_Again(Vector vTarget) {
  FootOffsets offsets;
  if (!ReadFootOffsets(m_iUnum, offsets)) return false;
  double a = std::fabs(m_dBodyAng - (vTarget - m_vBallPos).GetXYAngle());
  return a < 20 && SenseParse.m_PolBallPos.PolPos.Px < 0.57 && FootInPlace(offsets, 6, -27, -16);
}
