// Get-up trials: the robot throws itself to the ground with its own joints
// (the trainer cannot lay a robot down), then gets up as a field player does
// after a fall (the fall cues, then skill.Climb until it reports done). The
// goalie's dive runs the dive and then the goalie's get-up. Every cycle
// writes a trace line to stderr: server time, phase, accelerometer, foot
// forces and the fall cues.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <thread>

#include "decision/decision.h"
#include "motion/acthandle.h"
#include "runtime/timer.h"
#include "skills/skill.h"
#include "trial.h"
#include "worldmodel/worldmodel.h"

namespace {

struct Target {
  int iJoint;
  double dAngle;
};

// Joint targets that tip a standing robot over one way.
const std::initializer_list<Target> kLeanBack = {
    {JID_LLEG_5, -45}, {JID_RLEG_5, -45}, {JID_LLEG_3, -20}, {JID_RLEG_3, -20}};
const std::initializer_list<Target> kLeanFront = {
    {JID_LLEG_5, 45}, {JID_RLEG_5, 45}, {JID_LLEG_3, 60}, {JID_RLEG_3, 60}};
const std::initializer_list<Target> kLeanLeft = {
    {JID_LLEG_2, 30}, {JID_RLEG_2, 30}, {JID_LLEG_6, -30}, {JID_RLEG_6, -30},
    {JID_RLEG_3, 50}, {JID_RLEG_4, -90}, {JID_LARM_2, 0}, {JID_RARM_2, 0}};
const std::initializer_list<Target> kLeanRight = {
    {JID_LLEG_2, -30}, {JID_RLEG_2, -30}, {JID_LLEG_6, 30}, {JID_RLEG_6, 30},
    {JID_LLEG_3, 50}, {JID_LLEG_4, -90}, {JID_LARM_2, 0}, {JID_RARM_2, 0}};

void Trace(const char* phase) {
  std::fprintf(stderr,
               "t=%.2f %s acc=%.2f,%.2f,%.2f lf=%.2f,%.2f,%.1f rf=%.2f,%.2f,%.1f gyr=%.0f,%.0f "
               "cues=%d%d%d%d%d%d up=%d step=%ld leg=%.0f,%.0f,%.0f,%.0f arm=%.0f\n",
               wm.GetServerTime(), phase, wm.m_Acc.ax, wm.m_Acc.ay, wm.m_Acc.az, wm.m_frp_lf.cx,
               wm.m_frp_lf.cy, wm.m_frp_lf.dz, wm.m_frp_rf.cx, wm.m_frp_rf.cy, wm.m_frp_rf.dz,
               wm.m_Gyro.dx, wm.m_Gyro.dy, wm.m_cIsCouch, wm.m_cIsGrovel, wm.m_FRPIsLeftfall,
               wm.m_FRPIsRightfall, wm.m_GYRIsLeftfall, wm.m_GYRIsRightfall, wm.IsUpright(),
               timer.IsTimerRun() ? timer.GetTime() : -1L, wm.m_HJ[JID_LLEG_1].fAngle,
               wm.m_HJ[JID_LLEG_3].fAngle, wm.m_HJ[JID_LLEG_4].fAngle, wm.m_HJ[JID_LLEG_5].fAngle,
               wm.m_HJ[JID_LARM_1].fAngle);
}

// The game clock, which the judge reads, runs only in PlayOn, so the fall
// waits for it. Meanwhile each cycle takes 20 ms of wall time: a
// synchronised server would otherwise run the whole trial before the
// trainer's PlayOn arrives.
void WaitForPlayOn() {
  Trace("wait");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Falls with the given lean (until a fall cue is up, at most 3 s), waits for
// the fall cues, then climbs as the field players do. One state machine per trial.
struct GetUpRun {
  std::initializer_list<Target> lean;
  // Cycles the lean lasts at least before a fall cue starts the get-up; 0
  // starts it at the first cue, while the robot may still be falling, as a
  // player's frame does when it falls in the middle of a walk or a kick.
  int iMinLean = 50;
  // Plays the roll off a side (and its marking time) while still standing,
  // before the lean: the state a player is in when a fall cue raised in mid
  // fall has had the roll played before the robot came to lie on its side.
  bool bRollFirst = false;
  bool bRolled = false;
  int iRollCycles = 0;
  // Once up, walks to the point 3 m ahead with the decision's walking skill,
  // as a player sets off again after getting up.
  bool bWalkAfter = false;
  bool bTargetSet = false;
  Vector vTarget = Vector(0, 0, 0);
  int iPhase = 0;  // 0 leaning, 1 waiting for the cues, 2 climbing, 3 done
  int iLeanCycles = 0;
  int iWait = 0;

  bool Step() {
    switch (iPhase) {
      case 0:
        if (!wm.IsPlayOn()) {
          WaitForPlayOn();
          return false;
        }
        if (bRollFirst && !bRolled) {
          Trace("roll");
          // The roll clears the cue it was started by.
          if (iRollCycles++ == 0) wm.m_GYRIsLeftfall = true;
          bRolled = skill.Climb();
          return false;
        }
        Trace("lean");
        for (const Target& t : lean) ACT.AdjustHJ(t.iJoint, t.dAngle, 1.0, 1);
        // The get-up starts as soon as a fall cue is up (the lean lasts
        // iMinLean cycles at least and 3 s at most).
        if (++iLeanCycles > 150 || (iLeanCycles > iMinLean && wm.IsFallOver())) iPhase = 1;
        return false;
      case 1:
        Trace("lying");
        if (wm.IsFallOver()) {
          skill.ClearAll();
          ACT.ClearAll();
          iPhase = 2;
        } else if (++iWait > 500) {
          std::fprintf(stderr, "no fall cue raised\n");
          iPhase = 3;
        }
        return false;
      case 2:
        Trace("climb");
        if (skill.Climb()) {
          std::fprintf(stderr, "climb done t=%.2f\n", wm.GetServerTime());
          skill.ClearAll();
          ACT.ClearAll();
          // A get-up that ended on a side cue (rolled over) goes on lying.
          iPhase = wm.IsFallOver() || !wm.IsUpright() ? 1 : 3;
          iWait = 0;
        }
        return false;
      default:
        // Standing: the fall check goes on, as in the player's frame.
        Trace("done");
        if (decision.HasFallen()) {
          skill.ClearAll();
          ACT.ClearAll();
          iPhase = 2;
        } else if (bWalkAfter) {
          if (!bTargetSet) {
            const double a = wm.m_dBodyAng * M_PI / 180;
            vTarget = Vector(wm.m_vSelfPos.Vx + 3 * std::cos(a), wm.m_vSelfPos.Vy + 3 * std::sin(a), 0);
            bTargetSet = true;
          }
          skill.WalkTo(vTarget, false);
        }
        return false;  // keep tracing until the time is up
    }
  }
};

GetUpRun gBack{kLeanBack};
GetUpRun gFront{kLeanFront};
GetUpRun gLeft{kLeanLeft};
GetUpRun gRight{kLeanRight};
GetUpRun gLeftAtCue{kLeanLeft, 0};
GetUpRun gRightAtCue{kLeanRight, 0};
GetUpRun gLeftRolled{kLeanLeft, 0, true};
GetUpRun gBackWalk{kLeanBack, 50, false, false, 0, true};

const TrialRegistration kBack{
    {"getup_back", "fall on the back, then get up", [](int) { return gBack.Step(); }}};
const TrialRegistration kFront{
    {"getup_front", "fall on the front, then get up", [](int) { return gFront.Step(); }}};
const TrialRegistration kLeft{
    {"getup_left", "fall to the left, then get up", [](int) { return gLeft.Step(); }}};
const TrialRegistration kRight{
    {"getup_right", "fall to the right, then get up", [](int) { return gRight.Step(); }}};
const TrialRegistration kBackWalk{{"getup_back_walk",
                                   "fall on the back, get up, then walk 3 m ahead",
                                   [](int) { return gBackWalk.Step(); }}};
const TrialRegistration kLeftAtCue{{"getup_left_at_cue",
                                    "fall to the left, get up from the first fall cue on",
                                    [](int) { return gLeftAtCue.Step(); }}};
const TrialRegistration kRightAtCue{{"getup_right_at_cue",
                                     "fall to the right, get up from the first fall cue on",
                                     [](int) { return gRightAtCue.Step(); }}};
const TrialRegistration kLeftRolled{{"getup_left_rolled",
                                     "the roll played standing, then a fall to the left and the get-up",
                                     [](int) { return gLeftRolled.Step(); }}};

// The goalie's dive to the left with the delay the goalie uses, then the
// goalie's own fall check and get-up step, as Goalie_Do runs them.
struct DiveRun {
  int iDelay;
  int iPhase = 0;  // 0 diving, 1 fall check and get-up

  bool Step() {
    if (iPhase == 0 && !wm.IsPlayOn()) {
      WaitForPlayOn();
      return false;
    }
    if (iPhase == 0) {
      Trace("dive");
      if (ACT.CatchBall(CATCH_LEFT, iDelay)) {
        decision.Motion_State = CLIMB_PERIOD;
        iPhase = 1;
      }
      return false;
    }
    const bool bClimb = (decision.Motion_State == CLIMB_PERIOD || wm.MustFallDown ||
                         decision.HasFallen()) &&
                        wm.m_bNeedCheckFall;
    Trace(bClimb ? "climb" : "done");
    if (bClimb) decision.Goalie_Climb();
    return false;
  }
};

DiveRun gDive{kGoalieDiveDelay};

const TrialRegistration kDive{{"goalie_dive", "the goalie's dive to the left, then its get-up",
                               [](int) { return gDive.Step(); }}};

}  // namespace
