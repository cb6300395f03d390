// Getting up: rolling off a side (handact), standing up from the back or
// the front, and the dispatcher choosing by the fall flags.
#include <cmath>
#include <initializer_list>
#include <iostream>

#include "motion/acthandle.h"
#include "motion/keyframes.h"
#include "runtime/timer.h"
#include "worldmodel/worldmodel.h"

using namespace keyframes;

namespace {

// Both sides of one joint level to the same target and gain.
KeyCmds Both(int iLeft, double dTarget, double dGain, double dAccuracy) {
  return {J(iLeft, dTarget, dGain, dAccuracy), J(iLeft + 1, dTarget, dGain, dAccuracy)};
}

KeyCmds Join(std::initializer_list<KeyCmds> parts) {
  KeyCmds out;
  for (const KeyCmds& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const KeyTable kHandAct = {
    {0, 9, WholeBody(0.2, 2, {})},
    {10, 19, WholeBody(0.2, 2, {J(JID_LARM_2, 90, 0.2, 2), J(JID_RARM_2, -90, 0.2, 2)})},
};
constexpr long kHandActLast = 15;

// Standing pose that ends both get-ups, at one gain.
KeyCmds StandingPose(double dGain) {
  return {J(JID_LARM_1, -90, dGain),    J(JID_RARM_1, -90, dGain),
          J(JID_LARM_2, 0, dGain),      J(JID_RARM_2, 0, dGain),
          J(JID_LARM_3, -90, dGain),    J(JID_RARM_3, 90, dGain),
          J(JID_LARM_4, -90, dGain),    J(JID_RARM_4, 90, dGain),
          J(JID_LLEG_1, 0, dGain),      J(JID_RLEG_1, 0, dGain),
          J(JID_LLEG_2, 0, dGain),      J(JID_RLEG_2, 0, dGain),
          J(JID_LLEG_3, 37.77, dGain),  J(JID_RLEG_3, 37.77, dGain),
          J(JID_LLEG_4, -82.81, dGain), J(JID_RLEG_4, -82.81, dGain),
          J(JID_LLEG_5, 52.53, dGain),  J(JID_RLEG_5, 52.53, dGain),
          J(JID_LLEG_6, 0, dGain),      J(JID_RLEG_6, 0, dGain)};
}
const KeyCmds kStandingPose = StandingPose(0.1);

const KeyTable kFaceToSky = {
    {kFromStart, 39, WholeBody(0.4, 2, Both(JID_LARM_1, -90, 0.4, 2))},
    {40, 89, WholeBody(0.2, 2, Both(JID_LLEG_3, 90, 0.2, 2))},
    {90, 119,
     WholeBody(0.2, 2,
               Join({Both(JID_LLEG_1, -90, 0.2, 2), Both(JID_LLEG_3, 100, 0.2, 2),
                     Both(JID_LLEG_4, -130, 0.3, 2), Both(JID_LLEG_5, -30, 0.3, 2)}))},
    {120, 149,
     WholeBody(0.2, 2,
               Join({Both(JID_LARM_1, -45, 0.2, 2), Both(JID_LLEG_1, -90, 0.2, 2),
                     Both(JID_LLEG_3, 100, 0.4, 2), Both(JID_LLEG_4, -130, 0.4, 2),
                     Both(JID_LLEG_5, 0, 0.4, 2)}))},
    {150, 179,
     WholeBody(0.05, 2,
               Join({Both(JID_LARM_1, -90, 0.05, 2), Both(JID_LLEG_2, 0, 0.03, 2),
                     Both(JID_LLEG_3, 60, 0.04, 2), Both(JID_LLEG_5, -10, 0.05, 2)}))},
    // Rising slowly: faster, the torso swings past upright and the robot
    // falls onto its back again; the long hold lets the body come to rest
    // before the marking time that follows a get-up.
    {180, 269, StandingPose(0.035)},
};
constexpr long kFaceToSkySteps = 270;
constexpr long kFaceToSkyRiseFrom = 180;

// Before the rise the robot squats on its heels with the torso about 40
// degrees forward; it then tips forward onto its whole soles (55-80 degrees).
// Rising from the heels carries it over backward, so the rise waits for the
// tip, with the hips bending further to bring the torso forward, at most
// kOverFeetWaitMax steps.
constexpr double kOnHeelsLeanMin = 25;   // degrees forward: sitting on the heels ...
constexpr double kOverFeetLean = 48;     // ... until this far forward
constexpr long kOverFeetWaitMax = 40;
constexpr long kLeanSmoothFrom = 150;   // the lean is smoothed from this step on
constexpr double kLeanSmoothing = 0.25;
const KeyCmds kLeanOverFeet =
    WholeBody(0.05, 2,
              Join({Both(JID_LARM_1, -90, 0.05, 2), Both(JID_LLEG_2, 0, 0.03, 2),
                    Both(JID_LLEG_3, 90, 0.1, 2), Both(JID_LLEG_5, -10, 0.05, 2)}));

const KeyTable kFaceToGround = {
    {kFromStart, 29,
     WholeBody(0.2, 2,
               {J(JID_LARM_1, -90, 0.2, 2), J(JID_RARM_1, -90, 0.2, 2),
                J(JID_LARM_2, 90, 0.2, 2), J(JID_RARM_2, -90, 0.2, 2),
                J(JID_LLEG_5, 20, 0.2, 2), J(JID_RLEG_5, 20, 0.2, 2)})},
    {30, 89,
     WholeBody(0.2, 2,
               Join({Both(JID_LLEG_1, -75, 0.05, 2), Both(JID_LLEG_2, 0, 0.05, 2),
                     Both(JID_LLEG_3, 100, 0.05, 2), Both(JID_LLEG_4, -130, 0.05, 2),
                     Both(JID_LLEG_5, 30, 0.1, 2), Both(JID_LLEG_6, 0, 0.1, 2)}))},
    {90, 139,
     WholeBody(0.2, 2,
               Join({Both(JID_LARM_1, -45, 0.2, 2), Both(JID_LLEG_1, -90, 0.2, 2),
                     Both(JID_LLEG_3, 100, 0.2, 2), Both(JID_LLEG_4, -130, 0.2, 2)}))},
    {140, 169,
     WholeBody(0.05, 2,
               Join({Both(JID_LARM_1, -90, 0.05, 2), Both(JID_LLEG_2, 0, 0.03, 2),
                     Both(JID_LLEG_3, 60, 0.05, 2), Both(JID_LLEG_5, -10, 0.05, 2)}))},
    {170, 199, kStandingPose},
};
constexpr long kFaceToGroundSteps = 200;
constexpr long kFaceToGroundPoseFrom = 170;

}  // namespace

bool ActHandle::handact() {
  const long t = StartStep();
  PlayAt(kHandAct, t);
  if (t < kHandActLast) return false;
  StopTimer();
  return true;
}

bool ActHandle::StandUpforFacetoSky() {
  std::cout << "StandUpforFacetoSky()\n";
  const long t = StartStep();
  // Torso lean forward from the accelerometer (gravity's reaction along the
  // torso's forward and up axes), smoothed: a foot or the seat striking the
  // ground makes single readings 30 degrees off, and a reading taken while
  // the body bounces (next to no gravity) says nothing and is left out.
  if (t < kLeanSmoothFrom) m_bLeanKnown = false;
  if (t >= kLeanSmoothFrom && std::hypot(wm.m_Acc.ay, wm.m_Acc.az) > 6) {
    const double dLean = std::atan2(-wm.m_Acc.ay, wm.m_Acc.az) * 180 / M_PI;
    m_dSkyLean = m_bLeanKnown ? m_dSkyLean + kLeanSmoothing * (dLean - m_dSkyLean) : dLean;
    m_bLeanKnown = true;
  }
  if (t < kFaceToSkyRiseFrom) {
    m_bSkyRising = false;
    m_iOverFeetWait = 0;
  } else if (!m_bSkyRising) {
    const bool bOnHeels =
        m_bLeanKnown && m_dSkyLean >= kOnHeelsLeanMin && m_dSkyLean < kOverFeetLean;
    if (bOnHeels && m_iOverFeetWait < kOverFeetWaitMax) {
      ++m_iOverFeetWait;
      timer.SetTimer(kFaceToSkyRiseFrom - 1);  // the rise starts from step 180 again
      Play(kLeanOverFeet);
      return false;
    }
    m_bSkyRising = true;
  }
  if (t >= kFaceToSkySteps) {
    StopTimer();
    wm.m_GYRIsCouch = false;
    wm.m_FRPIsGrovel = false;
    wm.m_FRPIsCouch = false;
    wm.m_GYRIsLeftfall = false;
    wm.m_GYRIsRightfall = false;
    // The sideways pressure cues too: IsFallOver() reads them, and a robot
    // standing again must not start another get-up for an old side cue.
    wm.m_FRPIsLeftfall = false;
    wm.m_FRPIsRightfall = false;
    wm.m_cIsCouch = false;
    wm.m_cIsGrovel = false;
    wm.bHaveFallUp = false;
    wm.bHaveFallDown = false;
    wm.bHaveLeftfall = false;
    wm.bHaveRightfall = false;
    return true;
  }
  PlayAt(kFaceToSky, t);
  return false;
}

bool ActHandle::StandUpforFacetoGround() {
  const long t = StartStep();
  if (t >= kFaceToGroundSteps) {
    StopTimer();
    wm.m_GYRIsGrovel = false;
    wm.m_FRPIsGrovel = false;
    wm.m_FRPIsCouch = false;
    wm.m_GYRIsLeftfall = false;
    wm.m_GYRIsRightfall = false;
    wm.m_FRPIsLeftfall = false;
    wm.m_FRPIsRightfall = false;
    wm.m_cIsCouch = false;
    wm.m_cIsGrovel = false;
    return true;
  }
  if (t >= kFaceToGroundPoseFrom) std::cout << "5\n";
  PlayAt(kFaceToGround, t);
  return false;
}

bool ActHandle::StandUp() {
  static bool IsFirst = false;
  static int j = 0;

  // A get-up episode starts from a stopped timer whatever ran before.
  if (!IsFirst) {
    timer.ClearTimer();
    IsFirst = true;
  }
  const bool bOnSide = wm.m_FRPIsLeftfall || wm.m_FRPIsRightfall ||
                       wm.m_GYRIsLeftfall || wm.m_GYRIsRightfall;
  // A side cue raised again after the roll, with neither the back nor the
  // front cue up, means the robot still lies on its side: the roll ran while
  // it was still falling and it landed on its side after. It rolls again;
  // otherwise it would wait for a back or front cue that never comes, lying
  // still until the referee carries it off.
  if (bOnSide && j == 1 && !wm.m_cIsCouch && !wm.m_cIsGrovel) j = 0;
  if (bOnSide && j == 0 && handact()) {
    std::cout << "handact\n";
    j = 1;
    wm.m_FRPIsLeftfall = false;
    wm.m_FRPIsRightfall = false;
    wm.m_GYRIsLeftfall = false;
    wm.m_GYRIsRightfall = false;
    return true;
  }
  if (wm.m_cIsCouch) {
    std::cout << "StandUpforFacetoSky\n";
    if (StandUpforFacetoSky()) {
      j = 0;
      IsFirst = false;
      return true;
    }
  }
  if (wm.m_cIsGrovel) {
    std::cout << "StandUpforFacetoGround\n";
    if (StandUpforFacetoGround()) {
      std::cout << "success\n";
      j = 0;
      IsFirst = false;
      return true;
    }
  }
  return false;
}
