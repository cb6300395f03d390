/*
 * Turns world-model positions and camera angles into the bearings and foot offsets the skills
 * steer by. A stepping skill asks AlreadyThere before Reached, and stores its motion call's result
 * in bDone for the next call to judge. The helpers themselves keep nothing between calls; progress
 * lives in the caller's StepProgress.
 */
#include "skills/skill_parts.h"

#include <cmath>

#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "skills/skill.h"
#include "worldmodel/worldmodel.h"

namespace skillparts {

namespace {
const double kPi = 3.141592653589793;
}  // namespace

double DirectionXY(const Vector& a, const Vector& b) {
  Vector v = b - a;
  v.SetVz(0);
  return v.GetXYAngle();
}

Bearing BearingTo(const Vector& vTarget) {
  Vector v = vTarget - wm.m_vSelfPos;
  v.SetVz(0);
  Bearing b;
  b.dist = v.GetMod();
  b.dir = v.GetXYAngle();
  b.err = b.dir - wm.m_dBodyAng;
  // With dir 170 and the body at -170, the raw 340 becomes -20, the shorter way round.
  Skill::NormalizeAng(b.err);
  return b;
}

FeetView SeeFeet() {
  FeetView f;
  const int unum = wm.m_iUnum;
  if (unum < 1 || unum > PLAYER_NUM) return f;
  const PlayerPolPosInfo& me = SenseParse.m_TeamMate[unum - 1];
  const Polar& ball = SenseParse.m_PolBallPos.PolPos;
  f.Rx = me.rfootPos.Py - ball.Py;
  f.Lx = me.lfootPos.Py - ball.Py;
  f.Ry = me.rfootPos.Pz - ball.Pz;
  f.Ly = me.lfootPos.Pz - ball.Pz;
  const double theta = wm.m_HJ[JID_HEAD_1].fAngle * kPi / 180;
  const double c = std::cos(theta), s = std::sin(theta);
  // At yaw 0 the lateral offset is Rx and the forward one Ry; at 90 they become Ry and -Rx.
  f.RLateral = f.Rx * c + f.Ry * s;
  f.LLateral = f.Lx * c + f.Ly * s;
  f.RForward = f.Ry * c - f.Rx * s;
  f.LForward = f.Ly * c - f.Lx * s;
  return f;
}

bool StepProgress::AlreadyThere(bool bGoal) {
  if (bFirstCheck) return false;
  // bFirstCheck stays false, so the next call tests the goal afresh.
  if (bGoal) return true;
  bFirstCheck = true;
  return false;
}

bool StepProgress::Reached(bool bGoal) {
  if (bLastAct || !bGoal) return false;
  // bDone still holds the previous motion call's result, so true means no cycle is under way.
  if (bDone) return true;
  bLastAct = true;
  return false;
}

bool SideStep(int iMoveType) { return ACT.Move(iMoveType == 1 ? 1 : -1); }

}  // namespace skillparts
