// Keyframe walking: forward and stopping walks, backward and small steps,
// each with a speed that ramps from one gait cycle to the next, and the
// reset of all of them.
#include "motion/gaits.h"

#include <algorithm>
#include <cmath>

#include "motion/acthandle.h"
#include "runtime/timer.h"

using namespace keyframes;

namespace gaits {

KeyCmds ArmSet(double dShoulderPitch, double dElbowYaw, double dElbowRoll,
               double dGain) {
  return {J(JID_LARM_1, dShoulderPitch, dGain), J(JID_RARM_1, dShoulderPitch, dGain),
          J(JID_LARM_2, 0, dGain),              J(JID_RARM_2, 0, dGain),
          J(JID_LARM_3, -dElbowYaw, dGain),     J(JID_RARM_3, dElbowYaw, dGain),
          J(JID_LARM_4, -dElbowRoll, dGain),    J(JID_RARM_4, dElbowRoll, dGain)};
}

const KeyCmds& WalkingArms() {
  static const KeyCmds arms = ArmSet(-125, 90, 75, 0.37);
  return arms;
}

KeyWindow LegWindow(long lFrom, long lTo, const double (&targets)[6], double dGain,
                    int iLeftSlot, int iRightSlot) {
  KeyCmds cmds;
  for (int i = 0; i < 6; ++i) {
    const int joint = JID_LLEG_3 + i;  // LLEG_3, RLEG_3, LLEG_4, … RLEG_5
    cmds.push_back(JGain(joint, targets[i], dGain, i % 2 == 0 ? iLeftSlot : iRightSlot));
  }
  return KeyWindow{lFrom, lTo, cmds};
}

namespace {
bool bLegSpeedLimit = true;
}  // namespace

void SetLegSpeedLimit(bool bOn) { bLegSpeedLimit = bOn; }

void LimitLegSpeeds() {
  if (!bLegSpeedLimit) return;
  for (int iFirst : {JID_LLEG_1, JID_RLEG_1}) {  // the left leg's joints, then the right's
    double dFastest = 0;
    for (int j = iFirst; j <= JID_RLEG_6; j += 2) {
      const HJCtrl& c = ACT.HJControl[j];
      if (c.bCtrled) dFastest = std::max(dFastest, std::fabs(c.fAngle));
    }
    if (dFastest <= kJointSpeedCap) continue;
    const double dScale = kJointSpeedCap / dFastest;
    for (int j = iFirst; j <= JID_RLEG_6; j += 2) {
      HJCtrl& c = ACT.HJControl[j];
      if (c.bCtrled) c.fAngle *= dScale;
    }
  }
}

}  // namespace gaits

using namespace gaits;

namespace {

// The forward walk's speed: it starts at kWalkStartSpeed and rises by
// kWalkSpeedStep after each gait cycle up to kWalkTopSpeed. (Faster, at 40,
// the robot fell within 20 s in most trials on the simulation server.)
constexpr double kWalkStartSpeed = 10;
constexpr double kWalkSpeedStep = 10;
constexpr double kWalkTopSpeed = 30;

// The backward walk's speed rises by 0.05 a gait cycle from 0.1 to this.
// At 0.3 the robot fell within its first 2 s whenever the server carried out
// its commands one cycle later than usual (5 of 5 such runs): each cycle then
// corrects a joint error seen a cycle older, and the legs overshoot.
constexpr double kWalkBackTopSpeed = 0.25;

// Speed slots: the forward walks have one speed per side, the others one.
constexpr int kSpeedL = 0;
constexpr int kSpeedR = 1;
constexpr int kSpeed = 0;

KeyTable FourWindows(const double (&w0)[6], const double (&w1)[6], const double (&w2)[6],
                     const double (&w3)[6], double dGain, int iLeftSlot, int iRightSlot) {
  return {LegWindow(0, 2, w0, dGain, iLeftSlot, iRightSlot),
          LegWindow(3, 5, w1, dGain, iLeftSlot, iRightSlot),
          LegWindow(6, 8, w2, dGain, iLeftSlot, iRightSlot),
          LegWindow(9, 11, w3, dGain, iLeftSlot, iRightSlot)};
}

// --- forward family ---

KeyCmds ForwardEveryCall(const KeyCmds& arms) {
  KeyCmds cmds = arms;
  const KeyCmds legs = {
      JGain(JID_LLEG_2, 0, 0.005, kSpeedL), JGain(JID_RLEG_2, 0, 0.005, kSpeedR),
      JGain(JID_LLEG_6, 0, 0.005, kSpeedL), JGain(JID_RLEG_6, 0, 0.005, kSpeedR),
      JGain(JID_LLEG_1, 0, 0.005, kSpeedL), JGain(JID_RLEG_1, 0, 0.005, kSpeedR)};
  cmds.insert(cmds.end(), legs.begin(), legs.end());
  return cmds;
}

const KeyCmds kWalkEveryCall = ForwardEveryCall(WalkingArms());
const KeyCmds kStopWalkEveryCall = ForwardEveryCall(ArmSet(-60, 90, 75, 0.37));

// Ankle lean steering the forward walk.
const KeyCmds kWalkLeanPositive = {J(JID_LLEG_6, 2.3, 0.04), J(JID_RLEG_6, 2.3, 0.04)};
const KeyCmds kWalkLeanNegative = {J(JID_LLEG_6, -2.3, 0.04), J(JID_RLEG_6, -2.3, 0.04)};

const KeyTable kWalk = FourWindows({30, 35, -90, -65, 55, 38}, {50, 26, -70, -70, 35, 47},
                                   {35, 30, -65, -90, 38, 55}, {26, 50, -70, -70, 47, 35},
                                   0.01, kSpeedL, kSpeedR);
const KeyTable kStopWalk = FourWindows({30, 35, -90, -70, 55, 38}, {55, 33, -88, -75, 42, 47},
                                       {35, 30, -70, -90, 38, 55}, {33, 55, -75, -88, 47, 42},
                                       0.01, kSpeedL, kSpeedR);

// --- backward and small-step family ---

const KeyCmds kBackArms = ArmSet(-105, 90, 45, 0.37);
const KeyCmds kStopBackArms = ArmSet(-60, 0, 75, 0.37);

KeyCmds WithLegs(const KeyCmds& arms, const KeyCmds& legs) {
  KeyCmds cmds = arms;
  cmds.insert(cmds.end(), legs.begin(), legs.end());
  return cmds;
}

const KeyCmds kBackLegs = {
    JGain(JID_LLEG_1, 0, 0.5, kSpeed),   JGain(JID_RLEG_1, 0, 0.5, kSpeed),
    JGain(JID_LLEG_6, 2.1, 0.5, kSpeed), JGain(JID_RLEG_6, 0, 0.5, kSpeed),
    JGain(JID_LLEG_2, 0, 0.5, kSpeed),   JGain(JID_RLEG_2, 0, 0.5, kSpeed)};
const KeyCmds kNeutralLegs = {
    JGain(JID_LLEG_1, 0, 0.5, kSpeed), JGain(JID_RLEG_1, 0, 0.5, kSpeed),
    JGain(JID_LLEG_2, 0, 0.5, kSpeed), JGain(JID_RLEG_2, 0, 0.5, kSpeed),
    JGain(JID_LLEG_6, 0, 0.5, kSpeed), JGain(JID_RLEG_6, 0, 0.5, kSpeed)};

const KeyCmds kWalkBackEveryCall = WithLegs(kBackArms, kBackLegs);
const KeyCmds kWalkSmallEveryCall = WithLegs(kBackArms, kBackLegs);
const KeyCmds kStopWalkBackEveryCall = WithLegs(kStopBackArms, kNeutralLegs);
const KeyCmds kWalkBackSmallEveryCall = WithLegs(WalkingArms(), kNeutralLegs);

const double kBackKey0[6] = {35.5, 4.5, -85, -55, 53, 43};
const double kBackKey1[6] = {3, 22.5, -75, -60, 64, 35};
const double kBackKey2[6] = {4.5, 35.5, -55, -85, 43, 53};
const double kBackKey3[6] = {22.5, 3, -60, -75, 35, 64};

const KeyTable kWalkBack =
    FourWindows(kBackKey0, kBackKey1, kBackKey2, kBackKey3, 0.95, kSpeed, kSpeed);
// Small forward steps: the backward keyframes in reverse order.
const KeyTable kWalkSmall =
    FourWindows(kBackKey3, kBackKey2, kBackKey1, kBackKey0, 0.95, kSpeed, kSpeed);
const KeyTable kStopWalkBack =
    FourWindows({35, 15, -85, -55, 53, 45}, {10, 23, -75, -60, 55, 35},
                {15, 35, -55, -85, 45, 53}, {23, 10, -60, -75, 35, 55}, 0.95, kSpeed, kSpeed);
const KeyTable kWalkBackSmall =
    FourWindows({30, 33, -90, -70, 56, 40}, {20, 36, -70, -70, 45, 35},
                {33, 30, -70, -90, 40, 56}, {36, 20, -70, -70, 35, 45}, 0.95, kSpeed, kSpeed);

// One call of a gait: the every-call requests, the optional extra ones,
// then the window of this step. True when the gait cycle is over (the
// timer is stopped then; the caller applies its speed change).
bool PlayGaitCycle(const KeyCmds& everyCall, const KeyCmds* extra, const KeyTable& table,
                   const KeyParams& params) {
  const long t = StartStep();
  Play(everyCall, params);
  if (extra != nullptr) Play(*extra, params);
  PlayAt(table, t, params);
  if (t < kCycleSteps) return false;
  StopTimer();
  return true;
}

KeyParams Speeds(double dLeft, double dRight) {
  KeyParams p;
  p.v[kSpeedL] = dLeft;
  p.v[kSpeedR] = dRight;
  return p;
}

KeyParams Speed(double dSpeed) {
  KeyParams p;
  p.v[kSpeed] = dSpeed;
  return p;
}

}  // namespace

bool ActHandle::Walk(int iWalkType, bool bClear) {
  static double speedL = kWalkStartSpeed, speedR = kWalkStartSpeed;
  if (bClear) {
    speedL = speedR = kWalkStartSpeed;
    return true;
  }
  const KeyCmds* lean = iWalkType > 0   ? &kWalkLeanPositive
                        : iWalkType < 0 ? &kWalkLeanNegative
                                        : nullptr;
  // Begun from straight legs, the cycles of the speed ramp ask the knees for
  // more than the server carries out; the knee then lags behind hip and
  // ankle and the robot tips over backward. While ramping, each leg's
  // velocities are kept under the cap together. At top speed the pattern
  // is left as it is.
  const bool bCycleOver = PlayGaitCycle(kWalkEveryCall, lean, kWalk, Speeds(speedL, speedR));
  if (speedL < kWalkTopSpeed || speedR < kWalkTopSpeed) LimitLegSpeeds();
  if (!bCycleOver) return false;
  speedL = std::min(speedL + kWalkSpeedStep, kWalkTopSpeed);
  speedR = std::min(speedR + kWalkSpeedStep, kWalkTopSpeed);
  return true;
}

bool ActHandle::StopWalk(bool bClear) {
  static double speedL = 30, speedR = 30;
  if (bClear) {
    speedL = speedR = 30;
    return true;
  }
  if (!PlayGaitCycle(kStopWalkEveryCall, nullptr, kStopWalk, Speeds(speedL, speedR)))
    return false;
  if (speedL >= 10) speedL -= 15;
  if (speedR >= 10) speedR -= 15;
  return speedL == 0 && speedR == 0;
}

bool ActHandle::WalkBack(bool bClear) {
  static double speed = 0.1;
  if (bClear) {
    speed = 0.1;
    return true;
  }
  if (!PlayGaitCycle(kWalkBackEveryCall, nullptr, kWalkBack, Speed(speed))) return false;
  speed = std::min(speed + 0.05, kWalkBackTopSpeed);
  return true;
}

bool ActHandle::StopWalkBack(bool bClear) {
  static double speed = 0.3;
  if (bClear) {
    speed = 0.3;
    return true;
  }
  if (!PlayGaitCycle(kStopWalkBackEveryCall, nullptr, kStopWalkBack, Speed(speed)))
    return false;
  if (speed >= 0.1) speed -= 0.08;
  if (speed < 0.08) {
    speed = 0.3;
    return true;
  }
  return false;
}

bool ActHandle::WalkSmall(bool bClear) {
  static double speed = 0.05;
  if (bClear) {
    speed = 0.05;
    return true;
  }
  if (!PlayGaitCycle(kWalkSmallEveryCall, nullptr, kWalkSmall, Speed(speed))) return false;
  speed = speed < 0.15 ? speed + 0.05 : 0.15;
  return true;
}

bool ActHandle::WalkBackSmall(bool bClear) {
  static double speed = 0.1;
  if (bClear) {
    speed = 0.1;
    return false;
  }
  if (!PlayGaitCycle(kWalkBackSmallEveryCall, nullptr, kWalkBackSmall, Speed(speed)))
    return false;
  if (speed < 0.15) speed += 0.05;
  return true;
}

void ActHandle::ClearAll() {
  const Vector zero(0, 0, 0);
  Beam(zero, 0, true);
  BeamAfterDelay(zero, 0, 0, true);
  Walk(0, true);
  WalkSmall(true);
  WalkBackSmall(true);
  timer.ClearTimer();
  WalkBack(true);
  StopWalkBack(true);
  StopWalk(true);
}
