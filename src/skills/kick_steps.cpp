// The steps of the kick approach: turning to the kick direction, stepping
// out of the ball's line, side steps until a foot is level with the ball,
// forward steps until the ball is at kicking distance.
#include <cmath>

#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "skills/skill.h"
#include "skills/skill_parts.h"
#include "walk/naowalk.h"
#include "worldmodel/worldmodel.h"

using skillparts::DirectionXY;
using skillparts::FeetView;
using skillparts::SeeFeet;
using skillparts::SideStep;
using skillparts::StepProgress;

namespace {

bool Between(double v, double low, double high) { return v > low && v < high; }

}  // namespace

bool Skill::TurnToKick(Vector vTarget, bool bClear) {
  static bool First = false;
  if (bClear) return true;
  const double d = DirectionXY(wm.m_vBallPos, vTarget);
  if (!First) {
    if (std::fabs(d - wm.m_dBodyAng) < 13) return true;
    First = true;
  }
  if (!TurnTo(d, false)) return false;
  First = false;
  return true;
}

bool Skill::MoveOutBall(Vector vTarget, bool bClear) {
  static StepProgress p;
  const double Y = wm.GetMeRelBall(vTarget).Vy;
  const bool bOut = std::fabs(Y) >= 0.3;
  if (bClear) {
    p = StepProgress();
    return true;
  }
  if (p.AlreadyThere(bOut)) return true;
  // A side step that has carried the player across the line is played to
  // its end; otherwise the side is chosen afresh.
  const bool bCrossing = !p.bDone && ((Y > 0 && p.iMoveType == 2) || (Y < 0 && p.iMoveType == 1));
  if (!bCrossing) {
    if (p.Reached(bOut) || p.LastActDone()) {
      p = StepProgress();
      return true;
    }
    if (!p.bLastAct) p.iMoveType = Y > 0 ? 1 : 2;
  }
  p.bDone = SideStep(p.iMoveType);
  return false;
}

bool Skill::MoveToKick(Vector /*vTarget*/, bool bClear) {
  static StepProgress p;
  if (bClear) {
    p = StepProgress();
    return true;
  }
  const FeetView f = SeeFeet();
  const double r = f.RLateral, l = f.LLateral;
  if (p.AlreadyThere(std::fabs(r) < 3 || std::fabs(l) < 3)) return true;
  if (p.Reached(std::fabs(r) < 2 || std::fabs(l) < 2)) {
    p = StepProgress();
    return true;
  }
  const bool bRunning = (p.iMoveType == 1 || p.iMoveType == 2) && !p.bDone;
  if (!bRunning) {
    if (p.LastActDone()) {
      p = StepProgress();
      return true;
    }
    if (!p.bLastAct) {
      // Side towards the foot laterally nearer the ball.
      const double nearer = std::fabs(l) >= std::fabs(r) ? r : l;
      p.iMoveType = nearer <= 0 ? 1 : 2;
    }
  }
  if (p.iMoveType == 1 || p.iMoveType == 2) p.bDone = SideStep(p.iMoveType);
  return false;
}

bool Skill::StepToKick(Vector /*vTarget*/, bool bClear) {
  static int iSee = 0;
  static int iSwitch = 0;
  static StepProgress p;

  auto reset = [&] {
    iSee = iSwitch = 0;
    p = StepProgress();
    ACT.WalkSmall(true);
    ACT.WalkBackSmall(true);
    return true;
  };
  if (bClear) return reset();

  // Give up after ten calls in a row without the ball.
  const PolPosInfo& ball = SenseParse.m_PolBallPos;
  iSee += 1;
  if (!ball.bCanSee && iSee > 9) return true;
  if (ball.bCanSee) iSee = 0;

  // Kicking distance: the ball about 0.21 m ahead of the body, where the
  // kick drives it farthest (measured on the real server: about 4 m there,
  // 2-3 m at 0.16-0.19 m). From the walking posture the camera sees the ball
  // there about 22 degrees above the foot, about 1 degree more per cm.
  const FeetView f = SeeFeet();
  if (p.AlreadyThere(Between(f.RForward, -24, -19) || Between(f.LForward, -24, -19))) return true;
  if (p.Reached(Between(f.RForward, -23, -20) || Between(f.LForward, -23, -20)) || p.LastActDone())
    return reset();

  // The motion is chosen from the right foot over the first three calls,
  // without moving yet. Within the approach's reach (sightings up to 0.8 m,
  // the ball up to about 0.65 m ahead) it is always the single steps (1-2 cm
  // a cycle): the walking gait cannot stop within the kicking window, and
  // after it the robot leans forward and carries on some 15-20 cm through
  // the marking-time cycle, onto the ball.
  if (iSwitch <= 2) {
    iSwitch += 1;
    const bool bFar = ball.PolPos.Px > 0.8;
    if (f.RForward > -21)
      p.iMoveType = bFar ? -2 : -1;
    else
      p.iMoveType = bFar ? 2 : 1;
    return false;
  }
  switch (p.iMoveType) {
    case -1:
    case -2: p.bDone = ACT.Step(2); break;
    case 1: p.bDone = ACT.Step(8); break;
    case 2: p.bDone = ACT.Walk(0, false); break;
    default: break;
  }
  return false;
}

bool Skill::KickBall(bool bClear) {
  static bool bCheck = false;
  static bool bStep2 = false;
  static bool bNeedDelay = false;
  static bool bDelayOver = false;
  static int iType = 1;

  if (!bClear) {
    if (!bCheck) {
      // Kick with the foot laterally nearer the ball: 1 right, 2 left.
      const FeetView f = SeeFeet();
      iType = std::fabs(f.Lx) > std::fabs(f.Rx) ? 1 : 2;
      bCheck = true;
    }
    if (!bStep2) {
      bStep2 = iType == 1 ? ACT.KickRight() : ACT.KickLeft();
      if (!bStep2) return false;
      bNeedDelay = true;
    }
    // Back into the walking engine's start posture.
    if (bNeedDelay && !(bDelayOver = naowalk.ExecutePrepare())) return false;
  }
  bCheck = bStep2 = bNeedDelay = bDelayOver = false;
  return true;
}
