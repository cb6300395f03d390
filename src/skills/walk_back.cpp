// Walking backward to a point, and ending a backward walk.
#include <cmath>

#include "motion/acthandle.h"
#include "skills/skill.h"
#include "skills/skill_parts.h"
#include "worldmodel/worldmodel.h"

using skillparts::Bearing;
using skillparts::BearingTo;

bool Skill::StopWalkBack(bool bClear) {
  static bool bStep1 = false;
  static bool bStep2 = false;
  if (!bClear) {
    // Three slowing gait cycles, then one of marking time.
    if (!bStep1) bStep1 = ACT.StopWalkBack(false);
    if (bStep1 && !bStep2) bStep2 = ACT.StaticWalk();
    if (!bStep2) return false;
  }
  ACT.StopWalkBack(true);
  bStep1 = bStep2 = false;
  return true;
}

namespace {

// Gait cycles of the backward walk still to go when the end phase begins.
int LastWalks(double dist) {
  if (dist < 0.25) return 1;
  if (dist < 0.4) return 2;
  return 3;
}

}  // namespace

bool Skill::WalkToBack(Vector vTargetPos, bool bClear) {
  static bool bNeedCheckTurn = true;
  static bool bWalkOnceOver = true;
  static bool bNeedTurn = false;
  static bool bTurnOver = false;
  static bool bNeedEnd = false;
  static bool bEndOver = false;
  static bool bCheckLastWalkNum = false;
  static bool bLastWalkOver = false;
  static int iLastWalk = 3;
  static bool bNeedWalkStop = false;
  static bool bWalkStopOver = false;
  static bool bNeedLastStop = false;
  static bool bLastStopOver = false;

  const Bearing t = BearingTo(vTargetPos);
  double back = 180 + wm.m_dBodyAng;  // the direction the back faces
  NormalizeAng(back);
  double delta = t.dir - back;
  NormalizeAng(delta);

  auto finish = [&] {
    bNeedCheckTurn = bWalkOnceOver = true;
    bNeedTurn = bTurnOver = bNeedEnd = bEndOver = bCheckLastWalkNum = bLastWalkOver = false;
    bNeedWalkStop = bWalkStopOver = bNeedLastStop = bLastStopOver = false;
    iLastWalk = 3;
    ACT.WalkBack(true);
    StopWalkBack(true);
    return true;
  };
  if (bClear) return finish();

  // End phase: a few more gait cycles by the remaining distance.
  if (bNeedEnd) {
    if (!bEndOver) {
      if (!bCheckLastWalkNum) {
        if (t.dist < 0.1)
          bEndOver = true;
        else
          iLastWalk = LastWalks(t.dist);
        bCheckLastWalkNum = true;
      }
      if (!bEndOver && iLastWalk > 0) {
        bLastWalkOver = ACT.WalkBack(false);
        if (bLastWalkOver) iLastWalk -= 1;
      }
      if (iLastWalk <= 0 && bLastWalkOver) bEndOver = true;
    }
    if (bEndOver) {
      bNeedEnd = false;
      bNeedLastStop = true;
      bLastStopOver = false;
    }
    return false;
  }
  if (bNeedWalkStop && !bWalkStopOver && !(bWalkStopOver = ACT.StopWalkBack(false))) return false;
  if (bNeedLastStop && !bLastStopOver) {
    bLastStopOver = StopWalkBack(false);
    return bLastStopOver ? finish() : false;
  }

  if (bNeedCheckTurn && bWalkOnceOver) {
    if (t.dist < 0.05) return finish();
    if (std::fabs(delta) > 20) {
      bNeedTurn = true;
      bTurnOver = false;
    }
    bNeedCheckTurn = false;
  }
  if (bNeedTurn && !bTurnOver) {
    // Turn the back to the target, then restart the speed ramps.
    bTurnOver = TurnTo(180 + t.dir, false);
    if (bTurnOver) {
      bNeedTurn = false;
      ACT.WalkBack(true);
      ACT.StopWalkBack(true);
    }
  } else if (std::fabs(delta) > 40 && bWalkOnceOver) {
    // Off course: stop, then check the turn again.
    bNeedCheckTurn = true;
    bNeedWalkStop = true;
    bWalkStopOver = false;
  } else {
    bWalkOnceOver = ACT.WalkBack(false);
    if (t.dist < 0.5 && bWalkOnceOver) bNeedEnd = true;
  }
  return false;
}
