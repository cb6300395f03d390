// Fine positioning on a field point facing the opponent goal: turn to 0,
// mark time, side steps for y, small steps for x, check, mark time. Drift
// of the body direction or a failed check restarts it; after four restarts
// it gives up.
#include <cmath>
#include <iostream>

#include "motion/acthandle.h"
#include "skills/skill.h"
#include "skills/skill_parts.h"
#include "worldmodel/worldmodel.h"

using skillparts::SideStep;
using skillparts::StepProgress;

namespace {

// Differences target - own position in the field frame.
double Dx(const Vector& vTarget) { return vTarget.Vx - wm.m_vSelfPos.Vx; }
double Dy(const Vector& vTarget) { return vTarget.Vy - wm.m_vSelfPos.Vy; }

struct PlaceState {
  bool bHaveUsed = false;  // a positioning has begun
  bool bDoingStaticWalk = false;
  int againNum = 0;        // restarts so far
  bool bTurnTo = false;
  bool bDelay = false;
  bool bMoveToPos = false;
  bool bStepToPos = false;
  bool bOK = false;
  bool bStaticWalk = false;
};

void SubReset(Skill& sk, PlaceState& s) {
  s.bTurnTo = s.bDelay = s.bMoveToPos = s.bStepToPos = s.bOK = false;
  s.bDoingStaticWalk = s.bStaticWalk = false;
  const Vector zero(0, 0, 0);
  sk.TurnTo(0, true);
  sk.MoveToPos(zero, true);
  sk.StepToPos(zero, true);
}

bool Finish(Skill& sk, PlaceState& s) {
  s.againNum = 0;
  SubReset(sk, s);
  s.bHaveUsed = false;
  return true;
}

// One call of waiting without motion, then a fresh start from the turn.
bool Restart(Skill& sk, PlaceState& s) {
  if (!s.bStaticWalk) {
    s.bDoingStaticWalk = s.bStaticWalk = true;
    return false;
  }
  s.againNum += 1;
  SubReset(sk, s);
  return false;
}

}  // namespace

bool Skill::MoveToPos(Vector vTarget, bool bClear) {
  static StepProgress p;
  const double dy = Dy(vTarget);
  const bool bThere = std::fabs(dy) < 0.02;
  if (bClear) {
    p = StepProgress();
    return true;
  }
  if (p.AlreadyThere(bThere)) return true;
  if (p.Reached(bThere) || p.LastActDone()) {
    p = StepProgress();
    return true;
  }
  if (!p.bLastAct) p.iMoveType = dy > 0 ? 1 : 2;
  p.bDone = SideStep(p.iMoveType);
  return false;
}

bool Skill::StepToPos(Vector vTarget, bool bClear) {
  static StepProgress p;
  const double dx = Dx(vTarget);
  const bool bThere = std::fabs(dx) < 0.02 && std::fabs(Dy(vTarget)) < 0.02;
  auto reset = [&] {
    p = StepProgress();
    ACT.WalkSmall(true);
    ACT.WalkBackSmall(true);
    return true;
  };
  if (bClear) return reset();
  if (p.AlreadyThere(bThere)) return true;
  // Reaching the point ends the skill at once, mid-cycle or not.
  if (p.Reached(bThere) || p.bLastAct) return reset();
  if (dx > 0) {
    p.iMoveType = 1;
    p.bDone = ACT.WalkSmall(false);
    std::cout << "ACT.WalkSmall" << '\n';
  } else {
    p.iMoveType = 2;
    p.bDone = ACT.WalkBackSmall(false);
    std::cout << "ACT.WalkBackSmall" << '\n';
  }
  return false;
}

bool Skill::MicroAdjust(Vector vTarget, bool stop, bool clear) {
  static PlaceState s;

  if (clear) {
    if (s.bHaveUsed) Finish(*this, s);
    return true;
  }
  if (stop) {
    // A begun positioning ends with one gait cycle of marking time.
    if (!s.bHaveUsed) return true;
    if (!s.bStaticWalk) {
      s.bDoingStaticWalk = true;
      s.bStaticWalk = ACT.StaticWalk();
      return false;
    }
    return Finish(*this, s);
  }

  s.bHaveUsed = true;
  if (s.bDoingStaticWalk && s.againNum <= 3) return Restart(*this, s);
  if (s.againNum > 3) return Finish(*this, s);

  // Each stage that completes lets the next one start in the same call.
  const bool bFacing = std::fabs(wm.m_dBodyAng) < 20;
  if (!s.bTurnTo) s.bTurnTo = TurnTo(0, false);
  if (s.bTurnTo && !s.bDelay) s.bDelay = ACT.StaticWalk();
  if (s.bDelay && !s.bMoveToPos) {
    if (!bFacing) return Restart(*this, s);
    s.bMoveToPos = MoveToPos(vTarget, false);
  }
  if (s.bMoveToPos && !s.bStepToPos) {
    if (!bFacing) return Restart(*this, s);
    s.bStepToPos = StepToPos(vTarget, false);
  }
  if (s.bStepToPos && !s.bOK) {
    if (!bFacing || std::fabs(Dy(vTarget)) >= 0.2 || std::fabs(Dx(vTarget)) >= 0.2) return Restart(*this, s);
    s.bOK = ACT.StaticWalk();
  }
  if (!s.bOK) return false;
  return Finish(*this, s);
}
