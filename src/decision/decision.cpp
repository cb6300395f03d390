// Role dispatch and play-mode change detection.
#include "decision/decision.h"

#include <iostream>

#include "motion/acthandle.h"
#include "worldmodel/worldmodel.h"

Decision::Decision() : vShootTarget(wm.vGoalPos) {}

bool Decision::Do() {
  bHaveIntro = true;
  const int iUnum = wm.GetUnum();
  // After its spawn the robot drops onto the field: it keeps still until it
  // has landed (or a beam has put it down), or it falls as it lands.
  const bool bHold = iUnum >= 1 && iUnum <= 11 && !wm.HasLanded() && !wm.IsGameOver();
  if (iUnum == 1) {
    const bool bResult = bHold || Goalie_Do();
    // The goalie speaks every cycle (the command built next carries it).
    wm.ShouldSay = true;
    std::cout << "wm.m_vSelfPos" << wm.m_vSelfPos << '\n';
    std::cout << "wm.ShouldSay" << wm.SayText() << '\n';
    return bResult;
  }
  if (iUnum >= 7 && iUnum <= 11) {
    const bool bResult = bHold || FreeMan_DO();
    if (!bHold) WatchStillWalk();
    wm.ShouldSay = false;
    return bResult;
  }
  if (iUnum >= 2 && iUnum <= 6) {
    const bool bResult = bHold || DefendMan_DO();
    if (!bHold) WatchStillWalk();
    wm.ShouldSay = false;
    return bResult;
  }
  return false;
}

void Decision::WatchStillWalk() {
  // In matches a walker stood exactly still for minutes, its walk called in
  // every cycle without a leg command: the walk's skills had come to rest in
  // a state that waits for nothing. A second of that is never a walk.
  const int kStillCycles = 50;
  bool bLegs = false;
  for (int j = JID_LLEG_1; j <= JID_RLEG_6; ++j) bLegs = bLegs || ACT.HJControl[j].bCtrled;
  const bool bStill = Motion_State == WALK_PERIOD && wm.IsPlayOn() && !wm.IsFallOver() && !bLegs;
  iStillWalkCycles = bStill ? iStillWalkCycles + 1 : 0;
  if (iStillWalkCycles < kStillCycles) return;
  ClearAll();
  Motion_State = ACTION_READY;
  iStillWalkCycles = 0;
}

void Decision::UpdatePlayMode() {
  const std::string sPlayMode = wm.GetPlayMode();
  if (sPlayMode != LastPlayMode) {
    bFirstCheck = false;
    GoalClear = false;
    bWalkingOut = false;
  }
  LastPlayMode = sPlayMode;
}

void Decision::UpdatePlayMode_Goalie() {
  const std::string sPlayMode = wm.GetPlayMode();
  if (sPlayMode != LastPlayMode) {
    bFirstCheck = false;
    bHaveChoseGoalKickTar = false;
    bHaveChoseRescueTar = false;
    bShouldSayStandUp = false;
  }
  // Play stopped during a dive: end it now and get up.
  if (!wm.IsPlayOn() && Motion_State == CATCH_PERIOD) {
    Motion_State = CLIMB_PERIOD;
    wm.m_bNeedCheckFall = true;
    CatchFinish = false;
  }
  if (wm.IsGoalUs() || wm.IsGoalOpp()) bShouldSayStandUp = false;
  LastPlayMode = sPlayMode;
}
