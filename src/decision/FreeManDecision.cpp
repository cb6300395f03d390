// The free man's entry (uniform numbers 7 to 11): the shared frame, then one
// branch per play mode. The open-play behaviours live in FreeManOpenPlay.cpp,
// the set plays in FreeManSetPlays.cpp.

#include <iostream>

#include "decision/FreeManSetPlays.h"
#include "decision/decision.h"
#include "decision/decision_calls.h"
#include "worldmodel/worldmodel.h"

namespace {

// PlayOn: the hold after our kick-off, otherwise situation and behaviour.
void PlayOn(Decision& d, FreeManFlags& f) {
  std::cout << "PlayOn" << '\n';
  d.bFirstCheck = false;
  f.ClearPreparation();

  if (freeman::HoldOffAfterSetPlay(d, f)) return;

  if (f.bFirstGoalAssist) {
    if (wm.GetGameTime() - f.dStartTime < 1)
      toACT.StaticWalk();
    else
      f.bFirstGoalAssist = false;
    return;
  }

  d.EstimateSituationUpdate_FreeMan();
  switch (d.Freeman_Situation) {
    case ATTACK_SHOOT: d.FreeMan_Attack_Shoot(); break;
    case ATTACK_BALL: d.FreeMan_Attack_Shoot1(); break;
    case ASSIST_ATTACK: d.FreeMan_AssistAttack(); break;
    case URGENCY_DEFEND: d.FreeMan_UgencyDefend(); break;
    case AVOID_TEAM: d.FreeMan_AvoidTeam(); break;
    case ATTACK_DAIQIU: d.FreeMan_DaiQiu(); break;
    default: break;
  }
}

}  // namespace

bool Decision::FreeMan_DO() {
  static FreeManFlags f = [] {
    FreeManFlags start;
    start.dStartTime = wm.GetGameTime();
    return start;
  }();

  UpdatePlayMode();
  // GameOver ends the process whatever the robot is doing (getting up too).
  if (wm.IsGameOver()) GameOver();
  freeman::TrackOurSetPlay(*this, f);

  if (wm.IsBeforeKickOff()) {
    freeman::BeforeKickOff(*this, f);
    return true;
  }

  if (!wm.IsGoalUs() && !wm.IsGoalOpp()) {
    if (Motion_State == CLIMB_PERIOD || HasFallen()) {
      FieldPlayer_Climb(false);
      return true;
    }
    if (ContinueMotion_FreeMan()) return true;
  }

  if (wm.IsPlayOn())
    PlayOn(*this, f);
  else if (wm.IsGoalUs())
    freeman::GoalUs(*this, f);
  else if (wm.IsGoalOpp())
    freeman::GoalOpp(*this, f);
  else if (wm.IsKickOffUs())
    freeman::KickOffUs(*this, f);
  else if (wm.IsKickOffOpp())
    freeman::KickOffOpp(*this, f);
  else if (wm.IsKickInUs())
    freeman::KickInUs(*this);
  else if (wm.IsKickInOpp())
    freeman::KickInOpp(*this);
  else if (wm.IsCornerKickUs())
    freeman::CornerKickUs(*this);
  else if (wm.IsCornerKickOpp())
    freeman::CornerKickOpp(*this);
  else if (wm.IsGoalKickUs())
    freeman::GoalKickUs(*this);
  else if (wm.IsGoalKickOpp())
    freeman::GoalKickOpp(*this);
  else if (setplay::IsFreeKickUs())
    freeman::FreeKickUs(*this);
  else if (setplay::IsFreeKickOpp())
    freeman::FreeKickOpp(*this);
  else if (wm.IsGameOver())
    GameOver();
  return true;
}
