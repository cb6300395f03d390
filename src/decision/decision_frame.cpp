// The per-cycle frame shared by the roles: resets, getting up after a fall,
// continuing a running multi-cycle motion, the set-play walk and GameOver.
#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "decision/decision.h"
#include "decision/decision_calls.h"
#include "worldmodel/worldmodel.h"

void Decision::ClearAll() {
  toSkill.ClearAll();
  toACT.ClearAll();
}

bool Decision::HasFallen() {
  // A robot that has not been upright for about two seconds is down,
  // whatever the fall cues say: a torso lying quite still on the real field
  // can leave every cue low (it has been seen lying on its back for 40 s).
  // A robot on the ground that goes on moving its legs reads upright now and
  // then (a foot pushes on the ground, the accelerometer jumps), so an
  // upright cycle only takes a few cycles off the count instead of clearing
  // it; a walker reads upright in most cycles, which keeps its count at 0.
  // It gets up from its back unless gravity points to its front.
  const int kDownCycles = 100;
  const int kUprightCredit = 3;
  const double kSmoothing = 0.1;  // about 0.2 s
  dAccLowY += kSmoothing * (wm.m_Acc.ay - dAccLowY);
  // Not while fall monitoring is off: the diving goalie is down on purpose.
  if (!wm.m_bNeedCheckFall) {
    iNotUprightCycles = 0;
  } else if (wm.IsUpright()) {
    iNotUprightCycles = std::max(0, iNotUprightCycles - kUprightCredit);
  } else if (++iNotUprightCycles >= kDownCycles && !wm.IsFallOver()) {
    const double kFrontAcc = 3.0;  // m/s2 of gravity toward the chest
    if (dAccLowY < -kFrontAcc)
      wm.m_cIsGrovel = true;
    else
      wm.m_cIsCouch = true;
  }
  if (!wm.IsFallOver()) return false;
  // Standing upright on its feet: the cues are stale (a stumble it came out
  // of, a fall before a beam) and must not throw it into a get-up. One
  // upright reading in a long run of others is not standing.
  if (wm.IsUpright() && iNotUprightCycles < kDownCycles / 2) {
    wm.ClearFallCues();
    return false;
  }
  iNotUprightCycles = 0;
  return true;
}

void Decision::FieldPlayer_Climb(bool bDefendMan) {
  static bool NotClearAll = false;
  if (!NotClearAll) {
    ClearAll();
    NotClearAll = true;
  }
  bActionFinish = toSkill.Climb();
  if (bActionFinish) {
    ClearAll();
    Motion_State = ACTION_READY;
    NotClearAll = false;
    bActionFinish = bDefendMan;
  } else {
    Motion_State = CLIMB_PERIOD;
  }
}

void Decision::Goalie_Climb() {
  static bool bclear = false;  // the first fall of the process only
  static int i = 0;            // 0: hands first, 1: standing up
  std::cout << "倒下 爬起" << '\n';
  if (wm.MustFallDown) {
    i = 0;
    wm.MustFallDown = false;
  }
  if (!bclear) {
    ClearAll();
    bclear = true;
  }
  if (i == 0 && toACT.handact()) i = 1;
  const bool bUp = toACT.StandUp();
  if (i == 1 && bUp) {
    ClearAll();
    Motion_State = ACTION_READY;
    bActionFinish = true;
    CatchType = CATCH_NONE;
    i = 0;
  } else {
    Motion_State = CLIMB_PERIOD;
  }
}

// ---- rows of the continuation table shared by several roles ----
namespace {

// STOP_WALK_PERIOD, STOP_MICRO_PERIOD, STOP_MICRO_FREEKICK_PERIOD: finish
// the stop, then ready for a new motion.
bool ContinueStop(Decision& d) {
  bool bDone;
  switch (d.Motion_State) {
    case STOP_WALK_PERIOD:
      bDone = toSkill.WalkStop(false);
      break;
    case STOP_MICRO_PERIOD:
      bDone = toSkill.MicroAdjustForShoot(Vector(0, 0, 0), true, false);
      break;
    case STOP_MICRO_FREEKICK_PERIOD:
      bDone = toSkill.MicroAdjustForFreeKick(Vector(1.5, 0, 0), true, false);
      break;
    default:
      return false;
  }
  if (bDone) {
    d.Motion_State = ACTION_READY;
    d.bActionFinish = false;
  }
  return true;
}

void ContinueStep(Decision& d, int iCycles) {
  if (toSkill.StaticWalk(iCycles, false)) {
    d.Motion_State = ACTION_READY;
    d.ClearAll();
  }
}

// ACT.StaticWalk to its end (StaticWalk_PERIOD, the goalie's SQUAT_PERIOD).
void ContinueStand(Decision& d) {
  if (toACT.StaticWalk()) {
    d.ClearAll();
    d.Motion_State = ACTION_READY;
    d.bActionFinish = false;
  }
}

void ContinueAvoid(Decision& d) {
  if (toSkill.WalkTo(d.Avoid_Team_Point, false)) d.Motion_State = ACTION_READY;
}

// KICK_PERIOD of the free man and the goalie: the kick runs only when it is
// wanted; otherwise the state is dropped and the frame goes on (false).
bool ContinueWantedKick(Decision& d, MOTION_STATE after) {
  if (d.Kick_Type == KICK) {
    if (toSkill.KickBall(false)) {
      d.Motion_State = after;
      d.Kick_Type = KICK_NONE;
      d.ClearAll();
    }
    return true;
  }
  wm.m_bNeedCheckFall = true;
  d.ClearAll();
  d.Motion_State = ACTION_READY;
  return false;
}

}  // namespace

bool Decision::ContinueMotion_DefendMan() {
  switch (Motion_State) {
    case StaticWalk_PERIOD:
      std::cout << "StaticWalk" << '\n';
      ContinueStand(*this);
      return true;
    case STEP_PERIOD:
      ContinueStep(*this, 2);
      return true;
    case KICK_PERIOD:
      if (toSkill.KickBall(false)) {
        Motion_State = SQUAT_PERIOD;
        Kick_Type = KICK_NONE;
        ClearAll();
      }
      return true;
    case AVOID_PERIOD:
      ContinueAvoid(*this);
      return true;
    default:
      return ContinueStop(*this);
  }
}

bool Decision::ContinueMotion_FreeMan() {
  switch (Motion_State) {
    case StaticWalk_PERIOD:
      ContinueStand(*this);
      return true;
    case STEP_PERIOD:
      ContinueStep(*this, 4);
      return true;
    case KICK_PERIOD:
      // An unwanted kick leaves ACTION_READY, which no later row continues.
      return ContinueWantedKick(*this, StaticWalk_PERIOD);
    case STOP_WALK_PERIOD:
    case STOP_MICRO_PERIOD:
      return ContinueStop(*this);
    case AVOID_PERIOD:
      ContinueAvoid(*this);
      return true;
    default:
      return false;
  }
}

bool Decision::ContinueMotion_Goalie() {
  switch (Motion_State) {
    case SQUAT_PERIOD:
      ContinueStand(*this);
      return true;
    case STEP_PERIOD:
      ContinueStep(*this, 2);
      return true;
    case KICK_PERIOD:
      return ContinueWantedKick(*this, SQUAT_PERIOD);
    case STOP_WALK_PERIOD:
    case STOP_MICRO_PERIOD:
      return ContinueStop(*this);
    case CATCH_PERIOD:
      std::cout << "扑救" << '\n';
      if (toACT.CatchBall(CatchType, kGoalieDiveDelay)) {
        std::cout << "bActionFinish" << '\n';
        wm.m_bNeedCheckFall = true;
        Motion_State = CLIMB_PERIOD;
      }
      return true;
    default:
      return false;
  }
}

bool Decision::SetPlayWalk(Vector vTarget) {
  if (Motion_State == ACTION_READY) {
    ClearAll();
    Motion_State = WALK_PERIOD;
  }
  if (Motion_State != WALK_PERIOD) return false;
  bActionFinish = toSkill.WalkTo(vTarget, false);
  if (!bActionFinish) return false;
  Motion_State = STEP_PERIOD;
  ClearAll();
  return true;
}

bool Decision::StandForStoppedPlay(bool& bCleared) {
  if (!bCleared) {
    toACT.ClearAll();
    toSkill.ClearAll();
    wm.UpdateRobotblance();
    bCleared = true;
  }
  if (bFirstCheck) return false;
  Motion_State = ACTION_READY;
  bFirstCheck = toACT.StaticWalk();
  return true;
}

void Decision::GameOver() {
  std::cout << " Bye Bye!" << '\n';
  std::cout.flush();
  std::exit(0);
}
