// Walking trials: every keyframe gait the decision uses, the model-based
// walk with each of its gait parameter sets, walking to a point 4 m ahead
// and turning on the spot by 180 degrees. The gaits run for the whole trial
// (a gait cycle starts again as soon as one ends); walking to a point and
// turning stop once the skill reports completion.
//
// With WALK_TRACE=FILE every cycle's server time, walking engine phase and
// phase cycle, the walking skill's mode, gyroscope, perceived leg angles
// (degrees) and commanded leg velocities (rad/s) are written there as one
// line, for comparing what was asked with what the joints did.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "motion/acthandle.h"
#include "skills/skill.h"
#include "trial.h"
#include "walk/naowalk.h"
#include "worldmodel/worldmodel.h"

namespace {

FILE* TraceFile() {
  static FILE* f = [] {
    const char* path = std::getenv("WALK_TRACE");
    return path != nullptr ? std::fopen(path, "w") : nullptr;
  }();
  return f;
}

void Trace() {
  FILE* f = TraceFile();
  if (f == nullptr) return;
  std::fprintf(f, "%.2f ph %d %d skill %d gyr %.1f %.1f %.1f |", wm.GetServerTime(),
               static_cast<int>(naowalk.mPhase), naowalk.mPhaseCycle, skill.m_iWalkType,
               wm.m_Gyro.dx, wm.m_Gyro.dy, wm.m_Gyro.dz);
  for (int j = JID_LLEG_1; j <= JID_RLEG_6; ++j) std::fprintf(f, " %.1f", wm.m_HJ[j].fAngle);
  std::fprintf(f, " |");
  for (int j = JID_LLEG_1; j <= JID_RLEG_6; ++j) {
    const HJCtrl& c = ACT.HJControl[j];
    if (c.bCtrled)
      std::fprintf(f, " %.2f", c.fAngle);
    else
      std::fprintf(f, " -");
  }
  std::fprintf(f, "\n");
  std::fflush(f);
}

// With WALK_CROUCH=S the gait starts only after S seconds spent bending
// both legs into a crouch (hip 30, knee -70, ankle 40), to tell a gait that
// fails from straight legs from one that fails anyway.
int CrouchCycles() {
  static const int n = [] {
    const char* s = std::getenv("WALK_CROUCH");
    return s != nullptr ? static_cast<int>(std::atof(s) / 0.02) : 0;
  }();
  return n;
}

void Crouch() {
  for (int j : {JID_LLEG_3, JID_RLEG_3}) ACT.AdjustHJ(j, 30, 0.1, 1);
  for (int j : {JID_LLEG_4, JID_RLEG_4}) ACT.AdjustHJ(j, -70, 0.1, 1);
  for (int j : {JID_LLEG_5, JID_RLEG_5}) ACT.AdjustHJ(j, 40, 0.1, 1);
}

// A trial that plays one gait for as long as the trial lasts.
Trial Gait(const char* name, const char* what, std::function<void()> oneCall) {
  return Trial{name, what, [oneCall](int iCycle) {
                 if (iCycle < CrouchCycles())
                   Crouch();
                 else
                   oneCall();
                 Trace();
                 return false;
               }};
}

// The model-based walk with gait parameter set iType, straight ahead or
// steering (iSteer as the walking engine takes it: 1 left, -1 right).
Trial ModelWalk(const char* name, const char* what, int iType, int iSteer = 0) {
  return Gait(name, what, [iType, iSteer] {
    wm.iNaoWalkType = iType;
    naowalk.ExecuteWalk(iSteer);
  });
}

const TrialRegistration kGaits[] = {
    TrialRegistration{Gait("walk", "keyframe forward walk", [] { ACT.Walk(0, false); })},
    TrialRegistration{Gait("walkback", "keyframe backward walk", [] { ACT.WalkBack(false); })},
    TrialRegistration{Gait("walksmall", "small forward steps", [] { ACT.WalkSmall(false); })},
    TrialRegistration{
        Gait("walkbacksmall", "small backward steps", [] { ACT.WalkBackSmall(false); })},
    TrialRegistration{Gait("turnleft", "turning left on the spot (large)", [] { ACT.TurnLeft(1); })},
    TrialRegistration{
        Gait("turnright", "turning right on the spot (large)", [] { ACT.TurnRight(1); })},
    TrialRegistration{Gait("turnleftsmall", "turning left on the spot (small)",
                           [] { ACT.TurnLeft(0); })},
    TrialRegistration{Gait("turnrightsmall", "turning right on the spot (small)",
                           [] { ACT.TurnRight(0); })},
    TrialRegistration{Gait("staticwalk", "marking time", [] { ACT.StaticWalk(); })},
    TrialRegistration{Gait("moveleft", "side steps, Move(1)", [] { ACT.Move(1); })},
    TrialRegistration{Gait("moveright", "side steps, Move(-1)", [] { ACT.Move(-1); })},
    TrialRegistration{ModelWalk("naowalk3", "model-based walk, gait set 3 (walk to a point)", 3)},
    TrialRegistration{ModelWalk("naowalk0", "model-based walk, gait set 0", 0)},
    TrialRegistration{ModelWalk("naowalk1", "model-based walk, gait set 1 (small steps)", 1)},
    TrialRegistration{ModelWalk("naowalk3left", "model-based walk, gait set 3, steering left", 3, 1)},
    TrialRegistration{
        ModelWalk("naowalk3right", "model-based walk, gait set 3, steering right", 3, -1)},
};

// Walks to the point 4 m ahead of where the robot stands when the trial
// starts (in the direction it faces), then stands.
const TrialRegistration kWalkTo{
    Trial{"walkto4", "walk to a point 4 m ahead with the decision's walking skill", [](int iCycle) {
            static Vector vTarget;
            if (iCycle == 0) {
              const double a = wm.m_dBodyAng * M_PI / 180;
              vTarget = Vector(wm.m_vSelfPos.Vx + 4 * std::cos(a),
                               wm.m_vSelfPos.Vy + 4 * std::sin(a), 0);
              std::printf("walkto4 target %.2f %.2f\n", vTarget.Vx, vTarget.Vy);
            }
            const bool bDone = skill.WalkTo(vTarget, false);
            Trace();
            if (bDone) std::printf("walkto4 done at cycle %d\n", iCycle);
            return bDone;
          }}};

// Turns the body by 180 degrees with the decision's turning skill.
const TrialRegistration kTurn180{
    Trial{"turn180", "turn on the spot by 180 degrees", [](int iCycle) {
            static double dTarget = 0;
            if (iCycle == 0) {
              dTarget = wm.m_dBodyAng + 180;
              Skill::NormalizeAng(dTarget);
              std::printf("turn180 from %.1f to %.1f\n", wm.m_dBodyAng, dTarget);
            }
            const bool bDone = skill.TurnTo(dTarget, false);
            Trace();
            if (bDone) std::printf("turn180 done at cycle %d, body %.1f\n", iCycle, wm.m_dBodyAng);
            return bDone;
          }}};


// The way a player sets off again after an approach it gave up: the walking
// engine's start posture (where a kick leaves the legs), one gait cycle of
// marking time (the approach's last act before its kick test), then the
// decision's walking skill toward the point 3 m ahead.
const TrialRegistration kMarkThenWalk{
    Trial{"markthenwalk", "mark time once from the walking posture, then walk 3 m ahead",
          [](int iCycle) {
            static int iStage = 0;  // 0 posture, 1 marking time, 2 walking
            static Vector vTarget;
            wm.iNaoWalkType = 3;  // the gait the walking skill uses beyond 0.1 m
            if (iStage == 0 && naowalk.ExecutePrepare()) iStage = 1;
            else if (iStage == 1 && ACT.StaticWalk()) {
              const double a = wm.m_dBodyAng * M_PI / 180;
              vTarget = Vector(wm.m_vSelfPos.Vx + 3 * std::cos(a), wm.m_vSelfPos.Vy + 3 * std::sin(a), 0);
              std::printf("markthenwalk walks from cycle %d\n", iCycle);
              iStage = 2;
            } else if (iStage == 2) {
              skill.WalkTo(vTarget, false);
            }
            Trace();
            return false;
          }}};

}  // namespace

namespace {

// The walk to a point whose point moves aside while the robot walks, as a
// defender's or a supporter's point does in play: the decision's walking
// skill toward the point 4 m ahead, and after 2 s toward a point 2 m away
// at dAside degrees off the way the robot then faces (the walk stops, turns
// and sets off again).
Trial WalkThenVeer(const char* name, const char* what, double dAside) {
  return Trial{name, what, [dAside](int iCycle) {
                 static Vector vTarget;
                 if (iCycle == 0 || iCycle == 100) {
                   const double a = (wm.m_dBodyAng + (iCycle == 0 ? 0 : dAside)) * M_PI / 180;
                   const double d = iCycle == 0 ? 4 : 2;
                   vTarget = Vector(wm.m_vSelfPos.Vx + d * std::cos(a),
                                    wm.m_vSelfPos.Vy + d * std::sin(a), 0);
                   std::printf("%s target %.2f %.2f at cycle %d\n", iCycle == 0 ? "walk" : "veer",
                               vTarget.Vx, vTarget.Vy, iCycle);
                 }
                 // The decision calls the walk again after a stop short of
                 // the point; the trial ends once the walk ends near it.
                 const bool bDone = skill.WalkTo(vTarget, false) && iCycle > 100 &&
                                    wm.GetDistInXY(wm.m_vSelfPos, vTarget) < 0.3;
                 Trace();
                 if (bDone) std::printf("veer done at cycle %d\n", iCycle);
                 return bDone;
               }};
}

const TrialRegistration kVeer[] = {
    TrialRegistration{WalkThenVeer("veerright", "walk 4 m ahead, after 2 s to a point 60 degrees right", -60)},
    TrialRegistration{WalkThenVeer("veerleft", "walk 4 m ahead, after 2 s to a point 60 degrees left", 60)},
    TrialRegistration{WalkThenVeer("veerback", "walk 4 m ahead, after 2 s to a point 150 degrees right", -150)},
};

}  // namespace

namespace {

// A point relative to the robot as it believes itself now: dAhead metres
// ahead and dLeft to its left.
Vector PointFromHere(double dAhead, double dLeft) {
  const double a = wm.m_dBodyAng * M_PI / 180;
  return Vector(wm.m_vSelfPos.Vx + dAhead * std::cos(a) - dLeft * std::sin(a),
                wm.m_vSelfPos.Vy + dAhead * std::sin(a) + dLeft * std::cos(a), 0);
}

// The decision's walking skill called every cycle toward a point that
// jumps while the walking engine is under way, as a defender's line point
// does when the ball moves: 4 m ahead first; after iJump cycles (mid-walk)
// the point jumps to (dAhead, dLeft) from where the robot then is; from 3
// cycles later on to (dAhead2, dLeft2) if that is not zero. The trial runs
// for its whole time: the skill is called again after it reports
// completion, as the decision does.
Trial WalkCut(const char* name, const char* what, double dAhead, double dLeft, double dAhead2,
              double dLeft2, int iJump = 100) {
  return Trial{name, what, [=](int iCycle) {
                 static Vector vTarget;
                 if (iCycle == 0) vTarget = PointFromHere(4, 0);
                 if (iCycle == iJump) vTarget = PointFromHere(dAhead, dLeft);
                 if (iCycle == iJump + 3 && (dAhead2 != 0 || dLeft2 != 0))
                   vTarget = PointFromHere(dAhead2, dLeft2);
                 if (iCycle == 0 || iCycle == iJump || iCycle == iJump + 3)
                   std::printf("cut target %.2f %.2f at cycle %d\n", vTarget.Vx, vTarget.Vy, iCycle);
                 if (skill.WalkTo(vTarget, false)) std::printf("cut walk done at cycle %d\n", iCycle);
                 Trace();
                 return false;
               }};
}

const TrialRegistration kCuts[] = {
    // Arrives mid-step (within 0.15 m), then the point is 0.5 m to the side.
    TrialRegistration{WalkCut("cutturn", "walk, arrive mid-step, then a point 0.5 m to the right",
                              0.1, 0, 0, -0.5)},
    // The point comes within the small steps' reach mid-walk.
    TrialRegistration{WalkCut("cutsmall", "walk, then a point 0.25 m ahead (small steps)", 0.25, 0, 0, 0)},
    // The point jumps behind the robot, within the backward walk's reach.
    TrialRegistration{WalkCut("cutback", "walk, then a point 0.35 m behind (backward walk)", -0.35, 0, 0, 0)},
    // After 5 s of walking (the gait at its steady speed) the point comes
    // within the small steps' reach square to one side: the engine stops,
    // and the small-step walk turns on the spot toward it.
    TrialRegistration{WalkCut("stopturnleft", "walk 5 s, then a point 0.25 m to the left (stop, turn)",
                              0, 0.25, 0, 0, 250)},
    TrialRegistration{WalkCut("stopturnright", "walk 5 s, then a point 0.25 m to the right (stop, turn)",
                              0, -0.25, 0, 0, 250)},
};

}  // namespace

namespace {

// The decision's stop of a walk under way (its situation changed): the
// walking skill toward the point 4 m ahead for 5 s, then the skill's
// WalkStop until it reports completion, then marking time.
const TrialRegistration kWalkStop{
    Trial{"walkstop", "walk 5 s, then the decision's stop of the walk, then mark time",
          [](int iCycle) {
            static Vector vTarget;
            static int iStage = 0;  // 0 walking, 1 stopping, 2 marking time
            if (iCycle == 0) vTarget = PointFromHere(4, 0);
            if (iCycle == 250) iStage = 1;
            if (iStage == 0) {
              skill.WalkTo(vTarget, false);
            } else if (iStage == 1) {
              if (skill.WalkStop(false)) {
                std::printf("walk stopped at cycle %d\n", iCycle);
                iStage = 2;
              }
            } else {
              ACT.StaticWalk();
            }
            Trace();
            return false;
          }}};

}  // namespace

namespace {

// A free man whose situation changes mid-walk: the decision clears every
// skill and motion and walks to the new situation's point at once. The
// walking skill toward the point 4 m ahead for 5 s, then the clearing and
// the walking skill toward (dAhead, dLeft) from where the robot then is.
Trial WalkSwitch(const char* name, const char* what, double dAhead, double dLeft) {
  return Trial{name, what, [=](int iCycle) {
                 static Vector vTarget;
                 if (iCycle == 0) vTarget = PointFromHere(4, 0);
                 if (iCycle == 250) {
                   skill.ClearAll();
                   ACT.ClearAll();
                   vTarget = PointFromHere(dAhead, dLeft);
                   std::printf("switch to %.2f %.2f at cycle %d\n", vTarget.Vx, vTarget.Vy, iCycle);
                 }
                 skill.WalkTo(vTarget, false);
                 Trace();
                 return false;
               }};
}

const TrialRegistration kSwitches[] = {
    TrialRegistration{WalkSwitch("switchturn", "walk 5 s, then a new point 2 m at 60 degrees right",
                                 1, -1.73)},
    TrialRegistration{WalkSwitch("switchon", "walk 5 s, then a new point 3 m ahead", 3, 0)},
};

}  // namespace

namespace {

// Whether a robot that holds still can set off again: the walking skill
// toward the point 4 m ahead for 5 s, the decision's stop of the walk, the
// walking engine's start posture held for 3 s, then the walking skill
// toward the point 2 m ahead.
const TrialRegistration kStopHold{
    Trial{"stophold", "walk 5 s, stop, hold the start posture 3 s, walk 2 m on",
          [](int iCycle) {
            static Vector vTarget;
            static int iStage = 0;  // 0 walking, 1 stopping, 2 holding, 3 walking on
            static int iHeld = 0;
            if (iCycle == 0) vTarget = PointFromHere(4, 0);
            if (iCycle == 250) iStage = 1;
            if (iStage == 0) {
              skill.WalkTo(vTarget, false);
            } else if (iStage == 1) {
              if (skill.WalkStop(false)) iStage = 2;
            } else if (iStage == 2) {
              naowalk.ExecutePrepare();
              if (++iHeld == 150) {
                skill.ClearAll();
                ACT.ClearAll();
                vTarget = PointFromHere(2, 0);
                std::printf("walk on at cycle %d\n", iCycle);
                iStage = 3;
              }
            } else {
              skill.WalkTo(vTarget, false);
            }
            Trace();
            return false;
          }}};

}  // namespace
