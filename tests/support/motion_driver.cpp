/*
 * Runs a motion against joint angles and a timer that the test controls, then reads the shared
 * control table. Probe works backwards from the velocities of two calls to the target and gain
 * behind them. All state lives in the agent's globals, so it carries over between calls.
 */
#include "motion_driver.h"

#include "motion/acthandle.h"
#include "motion/gaits.h"
#include "runtime/timer.h"
#include "worldmodel/worldmodel.h"

namespace testsupport {

void MotionDriver::SetAllJoints(double dAngle) {
  for (int i = 0; i < kJointCount; ++i) wm.m_HJ[i].fAngle = dAngle;
}

void MotionDriver::SetJoint(int iID, double dAngle) { wm.m_HJ[iID].fAngle = dAngle; }

bool MotionDriver::Cycle(const Motion& motion, int iSteps) {
  ACT.ClearControl();
  timer.Update(iSteps);
  return motion();
}

int MotionDriver::CallsUntilDone(const Motion& motion, int iLimit) {
  for (int i = 1; i <= iLimit; ++i)
    if (Cycle(motion)) return i;
  return -1;
}

bool MotionDriver::Commanded(int iID) { return ACT.HJControl[iID].bCtrled; }

double MotionDriver::Velocity(int iID) { return ACT.HJControl[iID].fAngle; }

int MotionDriver::CommandedCount() {
  int n = 0;
  for (const HJCtrl& slot : ACT.HJControl) n += slot.bCtrled ? 1 : 0;
  return n;
}

std::map<int, JointRequest> MotionDriver::Probe(const Motion& motion, long lStep) {
  const double kLow = -1000, kHigh = 1000;
  HJCtrl low[kJointCount];
  // The table values are read back from the velocities, so the common
  // scaling of fast legs is left out while probing.
  gaits::SetLegSpeedLimit(false);

  SetAllJoints(kLow);
  timer.SetTimer(lStep);
  ACT.ClearControl();
  motion();
  // Copied out because the next ClearControl wipes the table.
  for (int i = 0; i < kJointCount; ++i) low[i] = ACT.HJControl[i];

  SetAllJoints(kHigh);
  // Set again so that both calls see the same step, even if the first one changed the timer.
  timer.SetTimer(lStep);
  ACT.ClearControl();
  motion();

  std::map<int, JointRequest> out;
  for (int i = 0; i < kJointCount; ++i) {
    if (!low[i].bCtrled || !ACT.HJControl[i].bCtrled) continue;
    // v = (target - current) * gain * 0.85 at both currents.
    const double dGain = (low[i].fAngle - ACT.HJControl[i].fAngle) / ((kHigh - kLow) * 0.85);
    // Two points fix the line. With gain 2 and target 30 the velocities are 1751 at -1000 and
    // -1649 at 1000; 3400 / 1700 gives the gain 2, and -1000 + 1751 / 1.7 gives the target 30.
    const double dTarget = kLow + low[i].fAngle / (dGain * 0.85);
    out[i] = JointRequest{dTarget, dGain};
  }
  timer.SetTimer(lStep);
  gaits::SetLegSpeedLimit(true);
  return out;
}

}  // namespace testsupport
