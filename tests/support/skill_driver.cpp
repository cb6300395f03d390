/*
 * Calls a skill once per simulated cycle and names the motion it played. Call clears the joint
 * commands, sets the scene, runs the skill with its output captured and copies what it commanded
 * into a CallRecord. Recognise then compares those velocities with values worked out from the
 * motion tables, which holds for joints perceived at 0. RunUntilDone repeats Call, and Begun picks
 * out the calls in which a motion started.
 */
#include "skill_driver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "motion/acthandle.h"
#include "motion/gaits.h"
#include "perception/msgparse.h"
#include "player_tables.h"
#include "runtime/timer.h"
#include "skills/skill.h"
#include "walk/naowalk.h"
#include "worldmodel/worldmodel.h"

namespace testsupport {

namespace {

const double kRadToDeg = 57.29577951308232;

// The tolerance is relative to the expected value `b`, but never below 1e-6, so values near 0 can
// match too.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-6 * std::max(1.0, std::fabs(b)); }

// Velocity AdjustHJ asks for when the joint is perceived at 0.
double AdjustVelocity(double target, double gain) { return target * gain * 0.85; }

}  // namespace

const char* Name(Played p) {
  switch (p) {
    case Played::None: return "None";
    case Played::StaticWalk: return "StaticWalk";
    case Played::TurnLeftSmall: return "TurnLeftSmall";
    case Played::TurnLeftLarge: return "TurnLeftLarge";
    case Played::TurnRightSmall: return "TurnRightSmall";
    case Played::TurnRightLarge: return "TurnRightLarge";
    case Played::Walk: return "Walk";
    case Played::StopWalk: return "StopWalk";
    case Played::WalkBack: return "WalkBack";
    case Played::StopWalkBack: return "StopWalkBack";
    case Played::WalkSmall: return "WalkSmall";
    case Played::WalkBackSmall: return "WalkBackSmall";
    case Played::MoveOne: return "MoveOne";
    case Played::MoveOther: return "MoveOther";
    case Played::Step: return "Step";
    case Played::Kick: return "Kick";
    case Played::WalkEngine: return "WalkEngine";
    case Played::Unknown: return "Unknown";
  }
  return "?";
}

std::string Names(const std::vector<Played>& v) {
  std::string s;
  for (Played p : v) s += std::string(Name(p)) + " ";
  return s;
}

// GoogleTest finds this through the argument's namespace and prints the name in failure messages.
void PrintTo(Played p, std::ostream* os) { *os << Name(p); }

SkillDriver::SkillDriver() : scene(9, true) {
  // Keeps the output of the resets out of the test log. GoogleTest allows one capture of standard
  // output at a time, so it is closed again before Call opens its own.
  testing::internal::CaptureStdout();
  skill.ClearAll();
  skill.MicroAdjust(Vector(0, 0, 0), false, true);
  skill.m_iWalkType = 0;
  ACT.ClearAll();
  naowalk = NaoWalk();
  testing::internal::GetCapturedStdout();
  wm.iNaoWalkType = 1;
  // Motions are recognised by the velocities their tables ask from a known
  // pose, so the stepping patterns' common scaling of fast legs is left out.
  gaits::SetLegSpeedLimit(false);
  for (int i = 0; i < kJointCount; ++i) wm.m_HJ[i].fAngle = SenseParse.m_HJ[i].fAngle = 0;
  // Keeps the pose and ball set below as the world model's belief, with no update from sightings.
  scene.updateWorld = false;
  scene.SetPlayMode("PlayOn");
  scene.SetPose(0, 0, 0);
  scene.SetBall(5, 5);
}

void SkillDriver::SeeFeet(const Polar& ball, const Polar& rfoot, const Polar& lfoot, bool seen) {
  // Stays in force for later calls; until SeeFeet is used, Call marks the ball as unseen.
  feet_ = true;
  ballSeen_ = seen;
  ball_ = ball;
  rfoot_ = rfoot;
  lfoot_ = lfoot;
}

CallRecord SkillDriver::Call(const SkillCall& call) {
  CallRecord rec;
  scene.Cycle([&] {
    // Without this, joints commanded in an earlier call would be taken for this one's.
    ACT.ClearControl();
    if (!followJoints) {
      // Starts at 1 because joint 0 carries the head yaw that Scenario::SetPose writes.
      for (int i = 1; i < kJointCount; ++i) wm.m_HJ[i].fAngle = SenseParse.m_HJ[i].fAngle = 0;
    }
    if (feet_) {
      SeeOwnFeet(wm.m_iUnum, ball_, ballSeen_, rfoot_, lfoot_);
    } else {
      SenseParse.m_PolBallPos.bCanSee = false;
    }
    testing::internal::CaptureStdout();
    rec.result = call();
    rec.out = testing::internal::GetCapturedStdout();
  });
  // Cycle has already moved the timer on before the skill runs, so a time of 0 means that this
  // very call started it.
  rec.started = timer.IsTimerRun() && timer.GetTime() == 0;
  for (int i = 0; i < kJointCount; ++i) {
    rec.commanded[i] = ACT.HJControl[i].bCtrled;
    rec.velocity[i] = rec.commanded[i] ? ACT.HJControl[i].fAngle : 0;
  }
  if (followJoints) {
    for (int i = 1; i < kJointCount; ++i)
      if (rec.commanded[i]) {
        // Radians per second over one 0.02 s cycle, in degrees: a velocity of 1 turns the joint by
        // about 1.15 degrees.
        wm.m_HJ[i].fAngle += rec.velocity[i] * 0.02 * kRadToDeg;
        SenseParse.m_HJ[i].fAngle = wm.m_HJ[i].fAngle;
      }
  }
  rec.played = Recognise(rec);
  return rec;
}

std::vector<CallRecord> SkillDriver::RunUntilDone(const SkillCall& call, int limit,
                                                  const std::function<void(const CallRecord&)>& between) {
  std::vector<CallRecord> out;
  for (int i = 0; i < limit; ++i) {
    out.push_back(Call(call));
    if (between) between(out.back());
    // A non-zero result ends the run. If `limit` is reached first, the last record still holds 0.
    if (out.back().result != 0) break;
  }
  return out;
}

std::vector<Played> SkillDriver::Begun(const std::vector<CallRecord>& calls) {
  std::vector<Played> out;
  for (const CallRecord& rec : calls)
    if (rec.started) out.push_back(rec.played);
  return out;
}

Played SkillDriver::Recognise(const CallRecord& rec) {
  const auto& c = rec.commanded;
  const auto& v = rec.velocity;
  bool any = false;
  for (bool b : c) any = any || b;
  if (!any) return Played::None;

  // Leg patterns of a first step that no other motion shares; checked first,
  // since a motion ending in the same call may have left its arms.
  auto is = [&](int id, double target, double gain) { return c[id] && Near(v[id], AdjustVelocity(target, gain)); };
  // Both legs must match: target 10 at gain 0.05 gives 10 * 0.05 * 0.85 = 0.425.
  if (is(JID_LLEG_3, 10, 0.05) && is(JID_RLEG_3, 10, 0.05)) return Played::Kick;
  if (is(JID_LLEG_2, 6, 0.22) && is(JID_LLEG_3, 40, 0.22)) return Played::MoveOne;
  if (is(JID_RLEG_2, -6, 0.22) && is(JID_RLEG_3, 40, 0.22)) return Played::MoveOther;
  // Shares the target of 40 with MoveOne, but the gain tells them apart: 10.2 here against 7.48
  // there.
  if (is(JID_LLEG_3, 40, 0.3) && is(JID_LLEG_4, -80, 0.3)) return Played::Step;

  if (c[JID_LARM_1]) {
    const double arm = v[JID_LARM_1];
    if (Near(arm, AdjustVelocity(-125, 0.07))) return Played::StaticWalk;
    // The walking engine limits an arm's error to 20 degrees, times 10.
    if (Near(arm, -20 / kRadToDeg * 10)) return Played::WalkEngine;
    // The two stops ask the same of this joint, -18.87; the third arm joint is driven in StopWalk
    // alone.
    if (Near(arm, AdjustVelocity(-60, 0.37))) return c[JID_LARM_3] ? Played::StopWalk : Played::StopWalkBack;
    if (Near(arm, AdjustVelocity(-105, 0.37))) {
      // Same arms; the first window's hip and ankle targets differ.
      if (!c[JID_LLEG_3] || !c[JID_LLEG_5]) return Played::Unknown;
      // A ratio cancels the gain common to both joints, leaving that of the targets: about 1.493
      // for WalkBack and 1.556 for WalkSmall.
      const double ratio = v[JID_LLEG_5] / v[JID_LLEG_3];
      if (Near(ratio, 53 / 35.5)) return Played::WalkBack;
      if (Near(ratio, 35 / 22.5)) return Played::WalkSmall;
      return Played::Unknown;
    }
    if (Near(arm, AdjustVelocity(-125, 0.37))) {
      // Turns, Walk and WalkBackSmall share this arm velocity. A command on the first joint of
      // either leg marks a turn, and which leg has it gives the direction.
      if (c[JID_LLEG_1] || c[JID_RLEG_1]) {
        // Dividing by the velocity for one degree, 0.238, gives back the target: -1.785 means 7.5,
        // a large turn, and -1.19 means 5, a small one.
        const double yaw = -(c[JID_LLEG_1] ? v[JID_LLEG_1] : v[JID_RLEG_1]) / AdjustVelocity(1, 0.28);
        const bool large = Near(yaw, 7.5);
        if (!large && !Near(yaw, 5)) return Played::Unknown;
        if (c[JID_LLEG_1]) return large ? Played::TurnLeftLarge : Played::TurnLeftSmall;
        return large ? Played::TurnRightLarge : Played::TurnRightSmall;
      }
      if (!c[JID_LLEG_3] || !c[JID_RLEG_3]) return Played::Unknown;
      // Right leg against left: about 1.167 for Walk and 1.1 for WalkBackSmall.
      const double ratio = v[JID_RLEG_3] / v[JID_LLEG_3];
      if (Near(ratio, 35.0 / 30)) return Played::Walk;
      if (Near(ratio, 33.0 / 30)) return Played::WalkBackSmall;
      return Played::Unknown;
    }
    return Played::Unknown;
  }
  // Joints were commanded, but neither a leg pattern nor the left arm identifies the motion.
  return Played::Unknown;
}

}  // namespace testsupport
