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

// Fastest joint velocity the server carries out, rad/s; it cuts faster
// requests to this.
constexpr double kJointSpeedCap = 6.14;

// Scales each leg's requested velocities down together so that none is
// above kJointSpeedCap. The server would cut only the fast joints: a leg
// bending out of a straight pose would then tilt its foot on the way (the
// knee lagging behind hip and ankle) and the robot topples. Scaled
// together, every joint of the leg covers the same share of its way in each
// cycle. Does nothing while switched off.
void LimitLegSpeeds();

// Switches LimitLegSpeeds on (the default) or off. Off is for reading the
// table values back from the velocities a gait requests.
void SetLegSpeedLimit(bool bOn);

}  // namespace gaits
