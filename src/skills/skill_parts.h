#pragma once
// Helpers shared by the skills: where a target point lies from the player,
// the camera's view of the own feet relative to the ball, and the progress
// flags of the skills that repeat one stepping motion until a goal is met.

#include "geometry/geometry.h"

namespace skillparts {

// A target point seen from the player, in the ground plane.
struct Bearing {
  double dist = 0;  // metres
  double dir = 0;   // field direction of the target, degrees
  double err = 0;   // dir minus the body direction, in -180 .. 180
};
Bearing BearingTo(const Vector& vTarget);

// Where to walk on the way to vTarget, given the robots seen lately: with a
// robot standing on the target (within 0.35 m of it), a point 0.55 m short
// of that robot on the line from the player (the player's own position when
// it is nearer already), which then ends the walk (bShort); else, when a
// robot stands in the straight way within 1.5 m, a point 0.6 m beside that
// robot, to head for on the way; else vTarget.
struct Way {
  Vector point;
  bool bShort = false;
};
Way WayAround(const Vector& vTarget);

// Field direction of b - a, heights ignored.
double DirectionXY(const Vector& a, const Vector& b);

// The own feet relative to the ball as the camera sees them (degrees):
// raw horizontal (x) and vertical (y) angle differences, and the same turned
// by the neck yaw into a lateral offset (near 0: the ball is straight in
// front of that foot) and a forward offset (about -20 .. -15: kicking
// distance).
struct FeetView {
  double Rx = 0, Lx = 0, Ry = 0, Ly = 0;
  double RLateral = 0, LLateral = 0, RForward = 0, LForward = 0;
};
// All zero while the own uniform number is not known (no own-feet record).
FeetView SeeFeet();

// Progress of a stepping skill: it repeats one gait cycle of its chosen
// motion until its goal holds, and never cuts a gait cycle short.
struct StepProgress {
  bool bFirstCheck = false;  // the first call found something to do
  bool bLastAct = false;     // the goal was reached; the running cycle is being finished
  bool bDone = false;        // the last motion call completed a gait cycle
  int iMoveType = 0;         // the chosen motion

  // True when, at the first call, the goal already holds (nothing changes).
  bool AlreadyThere(bool bGoal);
  // The goal is reached: true when the last gait cycle has just completed
  // (the skill is finished); otherwise the running cycle becomes the last.
  bool Reached(bool bGoal);
  // The last gait cycle has completed.
  bool LastActDone() const { return bLastAct && bDone; }
};

// One gait cycle call of a side step: move type 1 steps with Move(1), any
// other with Move(-1).
bool SideStep(int iMoveType);

}  // namespace skillparts
