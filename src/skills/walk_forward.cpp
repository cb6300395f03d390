// Walking forward to a point with the walking engine, and ending a forward
// keyframe walk.
#include <cmath>
#include <iostream>

#include "motion/acthandle.h"
#include "skills/skill.h"
#include "skills/skill_parts.h"
#include "walk/naowalk.h"
#include "worldmodel/worldmodel.h"

using skillparts::Bearing;
using skillparts::BearingTo;

namespace {

// Distance to the target under which a completed step ends the walk, by gait
// parameter set; a set without one never stops on distance.
double StopDistance(int iNaoWalkType) {
  switch (iNaoWalkType) {
    case 0: return 0.2;
    case 1: return 0.1;
    case 2:
    case 3: return 0.15;
    default: return -1;
  }
}

}  // namespace

bool Skill::WalkForwardStop(bool bClear) {
  static bool bLastWalkOver = false;
  if (!bClear) {
    if (!bLastWalkOver && !(bLastWalkOver = ACT.StopWalk(false))) return false;
    if (!ACT.StaticWalk()) return false;
  }
  bLastWalkOver = false;
  ACT.StopWalk(true);
  return true;
}

bool Skill::WalkToForward(Vector vTargetPos, bool bClear) {
  static bool bNeedCheckTurn = true;
  static bool bWalkOnceOver = true;
  static bool bNeedTurn = false;
  static bool bTurnOver = false;
  static bool bNeedDelay = false;
  static bool bDelayOver = false;
  static bool bNeedWalkStop = false;
  static bool bWalkStopOver = false;
  static int i = 0;

  std::cout << "skill::WalkToForward" << '\n';
  // Short of a robot standing on the target, or heading round one in the
  // way (the distance still to the target itself).
  const skillparts::Way w = skillparts::WayAround(vTargetPos);
  if (w.bShort) vTargetPos = w.point;
  Bearing t = BearingTo(vTargetPos);
  const Bearing way = BearingTo(w.point);
  t.dir = way.dir;
  t.err = way.err;

  auto finish = [&] {
    bNeedCheckTurn = bWalkOnceOver = true;
    bNeedTurn = bTurnOver = bNeedDelay = bDelayOver = bNeedWalkStop = bWalkStopOver = false;
    i = 0;
    ACT.Walk(0, true);
    WalkForwardStop(true);
    return true;
  };
  if (bClear) return finish();

  // The first calls of a walk choose the gait and make the engine start
  // afresh with it.
  if (i <= 9) {
    wm.iNaoWalkType = t.dist <= 0.1 ? 1 : 3;
    naowalk.mIsInit = false;
    i += 1;
  }
  const bool bKeyframeWalk = wm.iNaoWalkType == 2;

  if (bNeedWalkStop && !bWalkStopOver) {
    bWalkStopOver = naowalk.ExecuteStop();
    return bWalkStopOver ? finish() : false;
  }

  if (bNeedCheckTurn && bWalkOnceOver) {
    if (t.dist < 0.12) return finish();
    if (std::fabs(t.err) > 25) {
      bNeedTurn = true;
      bTurnOver = false;
    }
    bNeedCheckTurn = false;
  }
  if (bNeedTurn && !bTurnOver) {
    if (!(bTurnOver = TurnTo(t.dir, false))) return false;
    bNeedTurn = false;
    bNeedDelay = true;
    bDelayOver = false;
  }
  if (bNeedDelay && !bDelayOver) {
    // Back into the start posture of the walk before stepping off.
    bDelayOver = bKeyframeWalk ? ACT.Walk(0, false) : naowalk.ExecutePrepare();
    if (bDelayOver) bNeedDelay = false;
    return false;
  }
  if (std::fabs(t.err) > 40 && bWalkOnceOver) {
    // Too far off course: stop; the caller starts again with a turn.
    bNeedCheckTurn = true;
    bNeedWalkStop = true;
    bWalkStopOver = false;
    return false;
  }

  const int iSteer = t.err > 10 ? 1 : (t.err < -10 ? -1 : 0);
  bWalkOnceOver = bKeyframeWalk ? ACT.Walk(iSteer, false) : naowalk.ExecuteWalk(iSteer);
  if (bWalkOnceOver && t.dist < StopDistance(wm.iNaoWalkType)) {
    bNeedWalkStop = true;
    bWalkStopOver = false;
  }
  return false;
}
