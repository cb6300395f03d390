#pragma once
// Pieces shared by the keyframe gaits.
#include "motion/keyframes.h"

namespace gaits {

// Gait cycle length in steps.
constexpr long kCycleSteps = 12;

// Arm postures held while stepping, issued at every call of a gait.
keyframes::KeyCmds ArmSet(double dShoulderPitch, double dElbowYaw, double dElbowRoll,
                          double dGain);

// Walking arms (shoulders at -125 degrees) with the usual gain.
const keyframes::KeyCmds& WalkingArms();

// One window of the knee-and-ankle pattern: targets of LLEG_3, RLEG_3,
// LLEG_4, RLEG_4, LLEG_5, RLEG_5 in that order, gains dGain times the slot
// values iLeftSlot (left joints) and iRightSlot (right joints).
keyframes::KeyWindow LegWindow(long lFrom, long lTo, const double (&targets)[6],
                               double dGain, int iLeftSlot, int iRightSlot);

}  // namespace gaits
