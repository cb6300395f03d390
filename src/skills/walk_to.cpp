// Walking to a point: the choice of walking mode, and small steps for the
// last few decimetres.
#include <cmath>

#include "motion/acthandle.h"
#include "skills/skill.h"
#include "skills/skill_parts.h"
#include "walk/naowalk.h"
#include "worldmodel/worldmodel.h"

using skillparts::Bearing;
using skillparts::BearingTo;
using skillparts::DirectionXY;

bool Skill::WalkTo(Vector vTargetPos, bool bClear) {
  static bool bUseSmallWalk = false;
  static bool bUseWalkBack = false;

  if (!bClear) ACT.LookAlongTheWay();

  // A robot standing on the target: the walk ends short of it.
  const skillparts::Way w = skillparts::WayAround(vTargetPos);
  if (w.bShort) vTargetPos = w.point;
  const Bearing t = BearingTo(vTargetPos);
  // Arriving, or coming within reach of the small steps or the backward
  // walk, while the walking engine is in mid-step: the engine ends the walk
  // with its stop step first. Begun from one foot in the air, the turn or
  // the backward walk that came next threw the robot over.
  const bool bLeavesEngine = t.dist < 0.3 || (std::fabs(t.err) > 150 && t.dist < 0.4);
  if (!bClear && m_iWalkType == 2 && !bUseSmallWalk && !bUseWalkBack && bLeavesEngine &&
      naowalk.IsMidStep()) {
    if (!naowalk.ExecuteStop()) return false;
    WalkToForward(vTargetPos, true);
  }
  // A walk of the engine left mid-step (the decision cleared the skills for
  // a new point) ends with the engine's stop before anything else: a turn
  // or a fresh start begun from one foot in the air threw the robot over.
  if (!bClear && m_iWalkType != 2 && naowalk.IsMidStep()) {
    if (!naowalk.ExecuteStop()) return false;
  }
  int r = 1;
  if (!bClear && t.dist >= 0.15) {
    if (t.dist < 0.3)
      bUseSmallWalk = true;
    else if (std::fabs(t.err) > 150 && t.dist < 0.4)
      bUseWalkBack = true;

    if (bUseSmallWalk) {
      r = WalkToSlow(vTargetPos, false);
      if (r == -1) bUseSmallWalk = bUseWalkBack = false;  // target out of reach of small steps
    } else if (bUseWalkBack) {
      r = WalkToBack(vTargetPos, false) ? 1 : 0;
      m_iWalkType = -2;
    } else {
      r = WalkToForward(vTargetPos, false) ? 1 : 0;
      m_iWalkType = 2;
    }
    if (r != 1) return false;
  }
  // Done (or reset): every walking mode starts afresh next time.
  WalkToSlow(vTargetPos, true);
  WalkToBack(vTargetPos, true);
  WalkToForward(vTargetPos, true);
  bUseSmallWalk = bUseWalkBack = false;
  return true;
}

int Skill::WalkToSlow(Vector vTargetPos, bool bClear) {
  static bool bFirstCheckOver = false;
  static bool bUseWalkBack = false;
  static bool bNeedTurn = false;
  static bool bTurnOver = false;
  static bool bNeedDelay = false;
  static bool bDelayOver = false;
  static bool bWalkOnceOver = true;
  static bool bNeedEnd = false;
  static bool bLastStaticWalk = false;
  static int bLastWalkNum = 1;

  const Bearing t = BearingTo(vTargetPos);
  const double dAway = DirectionXY(vTargetPos, wm.m_vSelfPos);  // from the target to the player
  double back = dAway - wm.m_dBodyAng;
  NormalizeAng(back);

  auto resetSpeeds = [] {
    ACT.WalkSmall(true);
    ACT.WalkBackSmall(true);
  };
  auto finish = [&] {
    bFirstCheckOver = bUseWalkBack = bNeedTurn = bTurnOver = false;
    bNeedDelay = bDelayOver = bNeedEnd = bLastStaticWalk = false;
    bWalkOnceOver = true;
    bLastWalkNum = 1;
    resetSpeeds();
    m_iWalkType = 0;
    return t.dist > 1 ? -1 : 1;
  };
  if (bClear) return finish();

  if (!bLastStaticWalk) {
    if (!bFirstCheckOver) {
      if (t.dist < 0.1) return finish();
      if (std::fabs(t.err) > 150) bUseWalkBack = true;
      bFirstCheckOver = true;
    }
    const double err = bUseWalkBack ? back : t.err;
    if (bWalkOnceOver && t.dist > 0.1 && std::fabs(err) > 20) {
      bNeedTurn = true;
      bTurnOver = false;
    }
    if (bNeedTurn && !bTurnOver) {
      if (!(bTurnOver = TurnTo(bUseWalkBack ? dAway : t.dir, false))) return 0;
      bNeedTurn = false;
      bNeedDelay = true;
      bDelayOver = false;
      resetSpeeds();
    }
    if (bNeedDelay && !bDelayOver) {
      bDelayOver = true;
      bNeedDelay = false;
      resetSpeeds();
    }
    // Close to the target: count the gait cycles still needed.
    if (bWalkOnceOver && t.dist < 0.1 && !bNeedEnd) {
      bLastWalkNum = static_cast<int>(t.dist / (bUseWalkBack ? 0.07 : 0.05) + 0.3);
      bNeedEnd = true;
    }
    bWalkOnceOver = bUseWalkBack ? ACT.WalkBackSmall(false) : ACT.WalkSmall(false);
    m_iWalkType = bUseWalkBack ? -1 : 1;
    if (!bWalkOnceOver) return 0;

    if (t.dist > 1) return finish();
    if (bNeedEnd) bLastWalkNum -= 1;
    if (bLastWalkNum > 0) return 0;
    bLastStaticWalk = true;
  }
  if (!ACT.StaticWalk()) return 0;
  return finish();
}
