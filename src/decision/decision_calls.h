#pragma once
// The decision's way to the skills (skill), the motions and beams (ACT):
// toSkill.WalkTo(t, false) forwards to skill.WalkTo(t, false), and so on,
// with the same arguments and result.
//
// Every request is first shown to the hook, if one is installed (a trace or
// a test driver). The hook may answer it: the answer is then the result and
// the real skill or motion is not run.

#include <functional>
#include <optional>
#include <string>

#include "geometry/geometry.h"

// One request of the decision, as the hook sees it.
struct DecisionCall {
  std::string sName;         // "skill.WalkTo", "ACT.Beam", "ACT.StaticWalk", ...
  Vector vTarget;            // the point it concerns; (0, 0, 0) when none
  int iArg = 0;              // beams: repetitions; gait cycles; dive side; delay
  int iArg2 = 0;             // BeamAfterDelay: repetitions; CatchBall: delay
  bool bStop = false;        // MicroAdjustForShoot / ForFreeKick: stop
  bool bClear = false;       // the reset argument
};

typedef std::function<std::optional<bool>(const DecisionCall&)> DecisionCallHook;

// Installs the hook (an empty one removes it).
void SetDecisionCallHook(DecisionCallHook hook);

class ActRequests {
 public:
  void ClearAll();
  bool StaticWalk();
  bool Zero();
  bool Squat();
  bool KickLeft();
  bool handact();
  bool StandUp();
  bool StandUpforFacetoSky();
  bool CatchBall(int itype, int iDelay);
  bool Beam(Vector vPos, int BeamNum, bool Clear);
  bool BeamAfterDelay(Vector vPos, int DelayTime, int BeamNum, bool Clear);
};

class SkillRequests {
 public:
  void ClearAll();
  bool Climb();
  bool StaticWalk(int iNum, bool bClear);
  bool KickBall(bool bClear);
  bool WalkStop(bool bClear);
  bool WalkTo(Vector vTarget, bool bClear);
  bool WalkToForward(Vector vTarget, bool bClear);
  bool MicroAdjust(Vector vTarget, bool stop, bool clear);
  bool MicroAdjustForShoot(Vector vTarget, bool stop, bool clear);
  bool MicroAdjustForFreeKick(Vector vTarget, bool stop, bool clear);
  bool DaiQiu3(bool bClear);
};

extern ActRequests toACT;
extern SkillRequests toSkill;
