// The skill object and the reset of every skill.
#include "skills/skill.h"

#include <cmath>

#include "walk/naowalk.h"

Skill skill;

double Skill::NormalizeAng(double& a) {
  // Far-off values (only from damaged input) are folded first, so the loops
  // below stay short; infinities become NaN and leave them at once.
  if (!(std::fabs(a) <= 3600)) a = std::fmod(a, 360.0);
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

void Skill::ClearAll() {
  const Vector zero(0, 0, 0);
  TurnTo(0, true);
  TurnToLite(0, true);
  StaticWalk(0, true);
  WalkToSlow(zero, true);
  WalkToForward(zero, true);
  WalkForwardStop(true);
  WalkToBack(zero, true);
  StopWalkBack(true);
  WalkStop(true);
  WalkTo(zero, true);

  KickBall(true);
  StepToKick(zero, true);
  TurnToKick(zero, true);
  MoveToKick(zero, true);
  MoveOutBall(zero, true);

  MoveToPos(zero, true);
  StepToPos(zero, true);

  MicroAdjustForShoot(zero, false, true);

  TurnToDQ(true);
  DaiQiu3(true);

  // A walk of the engine cut off mid-step keeps its phase: the next walk
  // ends that step with the engine's stop before it turns or sets off.
  if (!naowalk.IsMidStep()) naowalk.mPhase = PREPARE;
}
