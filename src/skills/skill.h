#pragma once
// Mid-level behaviours built from motions: getting up, marking time, turning
// to a body direction, walking to a point, stopping a walk, approaching the
// ball and kicking it, dribbling and fine positioning on a point.
//
// Every skill is called once per agent cycle and returns at once: false while
// it is under way, true in the call that completes it. Its progress lives in
// function-local statics, which it resets itself when it completes; nearly
// every skill takes a last bool argument that, when true, only resets it
// (commands nothing and returns true). A skill abandoned without a reset
// resumes from its flags at its next call. Positions and directions are read
// afresh from the world model at every call.

#include "geometry/geometry.h"

class Skill {
 public:
  // Walking mode the player is in, read by WalkStop: 0 none, 1 small forward
  // steps, -1 small backward steps, 2 forward walk, -2 backward walk.
  int m_iWalkType = 0;

  // Brings a into -180 .. 180 in place and returns it.
  static double NormalizeAng(double& a);

  // ---- movement ----
  // Get up after a fall, then one gait cycle of marking time. No reset form.
  bool Climb();
  // Marks time for iNum gait cycles.
  bool StaticWalk(int iNum, bool bClear);
  // Turns the body to field direction dBodyAngle, then marks time twice.
  bool TurnTo(double dBodyAngle, bool bClear);
  // Turning on the spot in gait cycles, large ones first for wide turns.
  bool TurnToLite(double dBodyAngle, bool bClear);
  // Ends a forward keyframe walk (two slowing cycles, one marking time).
  bool WalkForwardStop(bool bClear);
  // Ends a backward walk (three slowing cycles, one marking time).
  bool StopWalkBack(bool bClear);
  // Walks backward to the point.
  bool WalkToBack(Vector vTargetPos, bool bClear);
  // Walks forward to the point with the walking engine (or the keyframe
  // walk when the world model's iNaoWalkType is 2).
  bool WalkToForward(Vector vTargetPos, bool bClear);
  // Walks to the point, choosing forward, backward or small steps.
  bool WalkTo(Vector vTargetPos, bool bClear);
  // Small steps for the last 0.3 m: 0 under way, 1 done, -1 done because
  // the target is farther than 1.
  int WalkToSlow(Vector vTargetPos, bool bClear);
  // Brings the walk of m_iWalkType to rest; true at the call after its last
  // motion call (at once when m_iWalkType is 0). m_iWalkType is left as is.
  bool WalkStop(bool bClear);
  // Resets every skill except MicroAdjust and MicroAdjustForFreeKick, and
  // puts the walking engine back into its prepare phase.
  void ClearAll();

  // ---- kick approach and kicking ----
  // Approach the ball and kick it toward vTarget. stop ends a begun
  // approach with one marking-time cycle; clear resets it.
  bool MicroAdjustForShoot(Vector vTarget, bool stop, bool clear);
  // Used in its stop form only; every call returns true at once and
  // commands nothing.
  bool MicroAdjustForFreeKick(Vector vTarget, bool stop, bool clear);
  // Kicks with the foot laterally nearer the ball, then back into the
  // walking engine's start posture.
  bool KickBall(bool bClear);
  // Turns the body to the ball-to-target direction.
  bool TurnToKick(Vector vTarget, bool bClear);
  // Side steps until 0.3 m to the side of the ball-to-target line.
  bool MoveOutBall(Vector vTarget, bool bClear);
  // Side steps until a foot is level with the ball (vTarget unused).
  bool MoveToKick(Vector vTarget, bool bClear);
  // Forward steps until the ball is at kicking distance (vTarget unused).
  bool StepToKick(Vector vTarget, bool bClear);

  // ---- dribbling ----
  // Turns the body to face the ball.
  bool TurnToDQ(bool bClear);
  // Walks through the ball when in line with the gate, else first behind it.
  bool DaiQiu3(bool bClear);

  // ---- fine positioning ----
  // Places the player on vTarget facing direction 0. stop ends a begun
  // positioning with one marking-time cycle; clear resets it.
  bool MicroAdjust(Vector vTarget, bool stop, bool clear);
  // Side steps until the y difference is under 0.02.
  bool MoveToPos(Vector vTarget, bool bClear);
  // Small forward or backward steps until x and y are within 0.02.
  bool StepToPos(Vector vTarget, bool bClear);
};

extern Skill skill;
