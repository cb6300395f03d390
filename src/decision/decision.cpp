// Role dispatch and play-mode change detection.
#include "decision/decision.h"

#include "worldmodel/worldmodel.h"

Decision::Decision() : vShootTarget(wm.vGoalPos) {}

void Decision::UpdatePlayMode() {
  const std::string sPlayMode = wm.GetPlayMode();
  if (sPlayMode != LastPlayMode) {
    bFirstCheck = false;
    GoalClear = false;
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
