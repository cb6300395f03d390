// The approach-and-kick state machine: sort out where the player stands,
// turn to the kick direction, back off behind the ball when beside it,
// side-step until a foot is level with the ball, step forward to kicking
// distance, mark time once, check the foot and kick. Failed checks restart
// the approach; after eight restarts the robot kicks regardless.
#include <cmath>
#include <iostream>

#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "skills/skill.h"
#include "skills/skill_parts.h"
#include "worldmodel/worldmodel.h"

namespace {

struct ShootState {
  bool bMicroAdjust = false;  // the kick has begun
  bool bKickOver = true;
  bool bHaveUsed = false;     // an approach has begun
  bool checkArea = false;
  int areaType = 0;           // 1 behind the ball, 2 beside it, 3 level with or in front
  int againNum = 0;           // restarts of this approach
  int iBallSee = 0;           // calls since the ball was last seen near
  double RfToBall = 0, LfToBall = 0;  // lateral offsets of the feet
  double FootToBall = 0;      // forward offset of the foot laterally nearer the ball
  bool bTurnToKick = false;
  bool bMoveOutBall = false;
  bool bMoveToKick = false;
  bool bStepToKick = false;
  bool bDelay = false;
  bool bKickBall = false;
  bool bDoingStaticWalk = false;
  bool bStaticWalk = false;
  bool bBackCycleDone = true;  // the backing off is between gait cycles
};

// How far from the ball (m) an approach under way carries on.
const double kHoldDist = 0.6;
// How far behind the ball (m, along the shot) a player beside it backs off to.
const double kBackOffTo = -0.25;

void Say(const char* text) { std::cout << text << '\n'; }

void ResetSteps(Skill& sk) {
  const Vector zero(0, 0, 0);
  sk.TurnToKick(zero, true);
  sk.MoveOutBall(zero, true);
  sk.MoveToKick(zero, true);
  sk.StepToKick(zero, true);
  sk.KickBall(true);
  ACT.WalkBackSmall(true);
}

// Everything back to idle.
void FullReset(Skill& sk, ShootState& s) {
  s = ShootState();
  ResetSteps(sk);
}

bool Clear(Skill& sk, ShootState& s) {
  Say("CLEAR");
  FullReset(sk, s);
  return true;
}

// Start the approach again; the restart count and the last foot offsets
// are kept.
bool Retry(Skill& sk, ShootState& s) {
  Say("---------------------AGAIN");
  ShootState next;
  next.bHaveUsed = s.bHaveUsed;
  next.againNum = s.againNum + 1;
  next.RfToBall = s.RfToBall;
  next.LfToBall = s.LfToBall;
  next.FootToBall = s.FootToBall;
  s = next;
  ResetSteps(sk);
  return false;
}

bool Kick(Skill& sk, ShootState& s) {
  Say("---------------------KICK");
  s.bMicroAdjust = true;
  s.bKickOver = false;
  if (!s.bKickBall && !(s.bKickBall = sk.KickBall(false))) return false;
  return Clear(sk, s);
}

// Beside the ball and facing along the shot, no later stage brings a foot to
// the ball (the side steps toward it start only from behind it), and
// starting again at once used up the eight restarts within a fifth of a
// second, after which the robot kicked into the air beside the ball (real
// server). It backs off in small steps, each gait cycle played to its end,
// until behind the ball, and then starts again from there.
bool BackOff(Skill& sk, ShootState& s, const Vector& vTarget) {
  if (wm.GetMeRelBall(vTarget).Vx > kBackOffTo || !s.bBackCycleDone) {
    Say("------------------BackOff");
    s.bBackCycleDone = ACT.WalkBackSmall(false);
    return false;
  }
  return Retry(sk, s);
}

// Fresh foot offsets from a near sighting of the ball.
void LookAtFeet(ShootState& s) {
  const skillparts::FeetView f = skillparts::SeeFeet();
  s.RfToBall = f.RLateral;
  s.LfToBall = f.LLateral;
  s.FootToBall = std::fabs(s.LfToBall) > std::fabs(s.RfToBall) ? f.RForward : f.LForward;
}

// The stages of an approach under way, from the turn to the kick; each
// stage that completes lets the next begin in the same call.
bool ApproachStages(Skill& sk, ShootState& s, const Vector& vTarget) {
  Say("bMicroAdjust1");
  if (!s.bTurnToKick) {
    Say("-------------------bMicroAdjust7");
    s.bTurnToKick = sk.TurnToKick(vTarget, false);
  }
  if (s.bTurnToKick && !s.bMoveOutBall) {
    Say("------------------bMicroAdjust2");
    if (!wm.IsTurnToKick(vTarget)) return BackOff(sk, s, vTarget);
    s.bMoveOutBall = sk.MoveOutBall(vTarget, false);
  }
  if (s.bTurnToKick && s.bMoveOutBall && !s.bMoveToKick) {
    Say("------------bMicroAdjust3");
    // Level with the ball as well as behind it: from level, with the ball
    // well ahead of the foot, no side step reached it, every kickability test
    // failed and the robot kicked into the air beside the ball (real server).
    if (wm.InWhichArea(vTarget) != 2 && s.FootToBall < -13) {
      s.bMoveToKick = sk.MoveToKick(vTarget, false);
      if (std::fabs(s.RfToBall) < 5 || std::fabs(s.LfToBall) < 5) s.bMoveToKick = true;
      Say("-------------------MoveToKick");
    } else {
      s.bMoveToKick = true;
    }
  }
  if (s.bMoveToKick && !s.bStepToKick) {
    Say("----------------------bMicroAdjust4");
    if (wm.IsTurnToKick(vTarget)) return Retry(sk, s);
    std::cout << "----------------------------StepToKick-";
    s.bStepToKick = sk.StepToKick(vTarget, false);
  }
  if (s.bStepToKick && !s.bDelay) {
    Say("---------------------StaticWalk");
    s.bDelay = ACT.StaticWalk();
  }
  if (!s.bDelay) return false;

  Say("bMicroAdjust6");
  if (wm.IsKickable(vTarget)) return Kick(sk, s);
  if (s.againNum <= 3) return Retry(sk, s);
  if (wm.IsKickable_Again(vTarget)) return Kick(sk, s);
  // Neither test passes: start again rather than stand and test for ever
  // (the robot stands still, so nothing would change); the eighth restart
  // kicks regardless.
  return Retry(sk, s);
}

}  // namespace

bool Skill::MicroAdjustForShoot(Vector vTarget, bool stop, bool clear) {
  static ShootState s;

  if (wm.GetDistInXY(wm.m_vSelfPos, wm.m_vBallPos) > 1) {
    Say("MicroAdjustForShoot");
    return true;
  }
  if (s.bMicroAdjust) return Kick(*this, s);
  if (clear) return Clear(*this, s);
  if (stop) {
    // A begun approach ends with one gait cycle of marking time.
    Say("-----------------------STOP");
    if (!s.bHaveUsed) return true;
    if (!s.bStaticWalk) {
      s.bDoingStaticWalk = true;
      s.bStaticWalk = ACT.StaticWalk();
      return false;
    }
    FullReset(*this, s);
    return true;
  }

  if (s.againNum > 7) return Kick(*this, s);
  // The turn to the kick direction goes on without the ball in view: from
  // beside or past the ball it turns the ball out of view for seconds, and
  // holding the turn, then giving up after 30 calls, left the robot turning
  // to and fro by the ball (real server).
  if (s.checkArea && !s.bTurnToKick && s.bKickOver) s.iBallSee = 0;
  if (s.iBallSee > 30) return Clear(*this, s);
  const PolPosInfo& ball = SenseParse.m_PolBallPos;
  if (!ball.bCanSee && s.iBallSee > 9) {
    // Still counted, so that a ball lost for good ends the approach.
    s.iBallSee += 1;
    return false;
  }
  Say("---------------1");
  if (ball.bCanSee && ball.PolPos.Px < 0.8) {
    Say("-------------2");
    s.iBallSee = 0;
    LookAtFeet(s);
  }
  s.iBallSee += 1;
  // A begun approach holds on a little farther out: the walk up leaves the
  // robot 0.40-0.45 m from the ball, the believed distance wavers by 5-10 cm,
  // and giving up in the middle of a step throws the robot over.
  const bool bNear = s.bHaveUsed ? wm.GetDistInXY(wm.m_vSelfPos, wm.m_vBallPos) < kHoldDist : wm.IsNearBall();
  if ((!bNear && s.bKickOver) || ball.PolPos.Px > 0.8) {
    Say("---------------3");
    return Clear(*this, s);
  }
  s.bHaveUsed = true;
  if (!s.checkArea && s.bKickOver) {
    Say("-----------4");
    s.areaType = wm.InWhichArea(vTarget);
    s.checkArea = true;
  }
  // Only a player beside the ball has to step out of its line.
  if (s.areaType == 1 || s.areaType == 3) s.bMoveOutBall = true;
  if (!s.checkArea || s.bDoingStaticWalk || !s.bKickOver) return false;

  return ApproachStages(*this, s, vTarget);
}

bool Skill::MicroAdjustForFreeKick(Vector /*vTarget*/, bool /*stop*/, bool /*clear*/) {
  // Only ever called in its stop form: no free-kick approach is ever
  // begun, so every form of the call is complete at once.
  return true;
}
