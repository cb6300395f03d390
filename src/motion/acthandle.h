#pragma once
// Joint control table of the robot and the motions that fill it.
//
// Every cycle starts with ClearControl(); motions and skills then ask for
// joint targets through AdjustHJ() (the walking engine may write velocities
// into HJControl directly); MakeCommand() finally adds the head's ball
// tracking and turns the table into the effector command text.
#include <cstdint>
#include <string>

#include "geometry/geometry.h"

// Index of a joint in every joint table of the player. Arms and legs
// alternate left, right for each joint level.
enum JointID {
  JID_HEAD_1 = 0,  // neck yaw
  JID_HEAD_2,      // neck pitch
  JID_LARM_1,
  JID_RARM_1,
  JID_LARM_2,
  JID_RARM_2,
  JID_LARM_3,
  JID_RARM_3,
  JID_LARM_4,
  JID_RARM_4,
  JID_LLEG_1,
  JID_RLEG_1,
  JID_LLEG_2,
  JID_RLEG_2,
  JID_LLEG_3,
  JID_RLEG_3,
  JID_LLEG_4,
  JID_RLEG_4,
  JID_LLEG_5,
  JID_RLEG_5,
  JID_LLEG_6,
  JID_RLEG_6,
  JID_ROOT,
  JID_NULL,
  JID_UNKNOW
};

// Number of hinge joints (JID_HEAD_1 … JID_RLEG_6).
constexpr int kJointCount = 22;

// Effector key of a hinge joint ("he1", "lle2", …); empty for any other id.
const char* JointEffectorKey(int iID);
// Perceptor key of a hinge joint ("hj1", "llj2", …); empty for any other id.
const char* JointPerceptorKey(int iID);

// One joint control slot.
struct HJCtrl {
  double fAngle = 0;      // velocity requested for this cycle
  std::string sName;      // effector key
  bool bCtrled = false;   // commanded in this cycle
  bool bChanged = false;  // a velocity item went out and no stop item since
};

class ActHandle {
 public:
  ActHandle();

  HJCtrl HJControl[kJointCount];

  // --- joint control table and command text ---
  // True when joint iID is already within dAccurate degrees of dNewAng
  // (nothing commanded); otherwise commands a proportional velocity.
  bool AdjustHJ(int iID, double dNewAng, double dSpeed, double dAccurate);
  // Uncommands every slot; bChanged is kept.
  void ClearControl();
  // Head tracking, the joint items, stop items and the say item of this cycle.
  std::string MakeCommand();
  // The same, written into sCmd (its storage is reused from cycle to cycle).
  void MakeCommand(std::string& sCmd);
  // Velocity text: two decimals, shortest form, at most 6 significant digits.
  std::string DealWithDouble(double dValue);
  // The decision walks to a point this cycle (standing short of it
  // included): for the next second the neck keeps the way ahead in view.
  void LookAlongTheWay();

  // --- beams ---
  // Sends "(beam x y z)" at once as a message of its own.
  bool Beam(Vector vPos);
  // Beam sequence: one beam per call, true on the BeamNum-th call.
  bool Beam(Vector vPos, int BeamNum, bool Clear);
  // Waits DelayTime hundredths of a second of server time, then runs the
  // beam sequence.
  bool BeamAfterDelay(Vector vPos, int DelayTime, int BeamNum, bool Clear);

  // --- timed motions (true in the call that finishes them) ---
  bool Zero();
  bool Squat();
  bool KickRight();
  bool KickLeft();
  bool CatchBall(int itype, int iDelay);
  bool handact();
  bool StandUpforFacetoSky();
  bool StandUpforFacetoGround();
  bool StandUp();

  // --- keyframe gaits (true at the end of a gait cycle) ---
  bool Walk(int iWalkType, bool bClear);
  bool StopWalk(bool bClear);
  bool WalkBack(bool bClear);
  bool StopWalkBack(bool bClear);
  bool WalkSmall(bool bClear);
  bool WalkBackSmall(bool bClear);
  bool TurnLeft(int itype);
  bool TurnRight(int itype);
  bool StaticWalk();
  bool Step(int k);
  bool Move(int itype);
  // Abandons the running timed motion and restarts every gait's speed ramp.
  void ClearAll();

 private:
  // Face-up get-up: the rise has begun, and the steps spent waiting for the
  // torso to come over the feet before it.
  bool m_bSkyRising = false;
  long m_iOverFeetWait = 0;
  // Its smoothed torso lean (degrees forward), from step 150 on, once read.
  bool m_bLeanKnown = false;
  double m_dSkyLean = 0;
  int64_t m_iWayCycle = -1000;  // cycle of the last LookAlongTheWay()
};

extern ActHandle ACT;
