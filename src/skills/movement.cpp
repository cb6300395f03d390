// Getting up, marking time, turning on the spot and stopping a walk.
#include <cmath>

#include "motion/acthandle.h"
#include "skills/skill.h"
#include "walk/naowalk.h"
#include "worldmodel/worldmodel.h"

bool Skill::Climb() {
  static bool step1 = false;
  static bool step2 = false;
  if (!step1) {
    step1 = ACT.StandUp();
    return false;
  }
  if (!step2) {
    step2 = ACT.StaticWalk();
    return false;
  }
  step1 = step2 = false;
  return true;
}

bool Skill::StaticWalk(int iNum, bool bClear) {
  static int i = 0;
  if (bClear) {
    i = 0;
    return true;
  }
  if (ACT.StaticWalk()) i += 1;
  if (i < iNum) return false;
  i = 0;
  return true;
}

bool Skill::TurnTo(double dBodyAngle, bool bClear) {
  static bool bFirstCheckOver = false;
  static bool bTurnOver = false;
  static bool bFootFallOver = false;
  if (!bClear) {
    if (!bFirstCheckOver) {
      if (std::fabs(dBodyAngle - wm.m_dBodyAng) < 5) return true;
      bFirstCheckOver = true;
    }
    if (!bTurnOver && !(bTurnOver = TurnToLite(dBodyAngle, false))) return false;
    // Two gait cycles of marking time let the feet settle after the turn.
    if (!bFootFallOver && !(bFootFallOver = StaticWalk(2, false))) return false;
  }
  bFirstCheckOver = bTurnOver = bFootFallOver = false;
  return true;
}

bool Skill::TurnToLite(double dBodyAngle, bool bClear) {
  static bool bFirstCheckOver = false;
  static bool bUseSmallTurn = true;
  static bool bTurnOnceOver = true;
  static bool bLastTurn = false;
  static int iTurnType = 0;

  double d = NormalizeAng(dBodyAngle) - wm.m_dBodyAng;
  NormalizeAng(d);
  const double a = std::fabs(d);

  bool bFinished = bClear;
  if (!bFinished) {
    if (!bFirstCheckOver) {
      if (a < 3) return true;
      if (a > 40) bUseSmallTurn = false;
      bFirstCheckOver = true;
    }
    // The turn direction and size are chosen between gait cycles only.
    if (bTurnOnceOver) {
      const bool bSmall = bUseSmallTurn || a < 10;
      iTurnType = (d > 0 ? 1 : -1) * (bSmall ? 1 : 2);
    }
    const int iSize = std::abs(iTurnType) == 2 ? 1 : 0;
    bTurnOnceOver = iTurnType > 0 ? ACT.TurnLeft(iSize) : ACT.TurnRight(iSize);
    if (!bTurnOnceOver) return false;
    // A cycle has just finished: done when close enough; an error under 10
    // earns exactly one more cycle.
    bFinished = bLastTurn || a < 5;
    if (!bFinished && a < 10) bLastTurn = true;
  }
  if (!bFinished) return false;
  bFirstCheckOver = false;
  bUseSmallTurn = true;
  bTurnOnceOver = true;
  bLastTurn = false;
  return true;
}

bool Skill::WalkStop(bool bClear) {
  static bool bActOver = false;
  if (bClear || m_iWalkType == 0 || bActOver) {
    bActOver = false;
    return true;
  }
  // The completion is reported at the call after the last motion call.
  switch (m_iWalkType) {
    case 1: bActOver = ACT.WalkSmall(false); return false;
    case -1: bActOver = ACT.WalkBackSmall(false); return false;
    case 2:
      // A walk of the walking engine in its steps ends with the engine's own
      // stop and end step: the keyframe stopping walk, begun from the
      // engine's stride, threw the robot over within a second.
      bActOver = naowalk.IsMidStep() ? naowalk.ExecuteStop() : WalkForwardStop(false);
      return false;
    case -2: bActOver = StopWalkBack(false); return false;
    default: return true;  // no walk of a known kind to stop
  }
}
