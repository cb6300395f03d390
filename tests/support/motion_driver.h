#pragma once
// Drives keyframe motions cycle by cycle as the agent cycle does (clear the
// joint control table, advance the shared timer, call the motion) and reads
// what the motion left in the control table.
#include <functional>
#include <map>

namespace testsupport {

// What one call asked of a joint, recovered from the control table.
struct JointRequest {
  double dTarget;
  double dGain;
};

class MotionDriver {
 public:
  using Motion = std::function<bool()>;

  // Every joint angle the world model holds for this cycle.
  static void SetAllJoints(double dAngle);
  static void SetJoint(int iID, double dAngle);

  // One cycle: ACT.ClearControl(), timer.Update(iSteps), the motion.
  static bool Cycle(const Motion& motion, int iSteps = 1);
  // Calls the motion once per cycle until it returns true; the number of
  // calls made, or -1 when it has not finished after iLimit calls.
  static int CallsUntilDone(const Motion& motion, int iLimit = 5000);

  static bool Commanded(int iID);
  static double Velocity(int iID);
  static int CommandedCount();

  // Target and gain of every joint the motion commands at step lStep of a
  // running timer. The motion is called twice at that step, with all joints
  // far below and far above any target, so each request is in force both
  // times; the timer is left at lStep.
  static std::map<int, JointRequest> Probe(const Motion& motion, long lStep);
};

}  // namespace testsupport
