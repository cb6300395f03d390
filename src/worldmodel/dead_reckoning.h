#pragma once
// Dead reckoning of the robot's own pose while it sees no landmark. The
// camera reports landmarks in one message of three, and a robot facing out
// of the field sees none at all: its position and facing then froze where it
// last saw one, while it walked on. Between two landmark fixes this keeps
//  - the turn, from the gyroscope's yaw rate, and
//  - the travel, from the supporting foot: the foot that carries more weight
//    stays put on the ground, so the torso moves by the opposite of that
//    foot's motion relative to the torso.
// Both are taken only while the robot stands upright. They replace the held
// pose only after a gap longer than the camera's own, and only for a bounded
// time and distance; the next landmark fix starts them again from zero.

#include "geometry/geometry.h"

class DeadReckoning {
 public:
  // What one cycle tells of the body's motion.
  struct Body {
    double dt = 0;           // seconds since the previous cycle
    bool upright = false;    // torso upright on loaded feet
    double yawRate = 0;      // degrees per second, counter-clockwise seen from above
    double leftLoad = 0;     // foot-pressure forces (N)
    double rightLoad = 0;
    Vector leftAnkle;        // ankle positions relative to the torso, torso
    Vector rightAnkle;       // frame: x to the right, y forward
  };

  // The camera reports every third cycle (0.06 s): a fix older than this
  // means the robot sees no landmark.
  static constexpr double kGap = 0.15;
  // Dead reckoning gives up after this long without a fix (the held pose
  // stays as it was then) ...
  static constexpr double kMaxBlind = 10;
  // ... and counts at most this far from the last position fix.
  static constexpr double kMaxTravel = 3;
  // A foot under this force does not support the robot.
  static constexpr double kSupportLoad = 5;

  // Accumulates one cycle. The body faces the reckoned facing, or bodyAng
  // (degrees, field frame) before the first facing fix.
  void Step(const Body& b, double bodyAng);

  // A landmark pair placed the robot at `pos` / a landmark gave the body
  // facing `bodyAng`: the travel / the turn start again from there.
  void FixPosition(const Vector& pos);
  void FixFacing(double bodyAng);

  // True when the position / facing has gone unfixed longer than the camera's
  // gap but not beyond kMaxBlind, so that the reckoned value should be used.
  bool PositionBlind() const;
  bool FacingBlind() const;
  // The last fix moved by what was reckoned since.
  Vector Position() const;
  double BodyAngle() const;

 private:
  bool havePos_ = false, haveFacing_ = false;
  Vector posFix_;
  double facingFix_ = 0;
  double sincePos_ = 0, sinceFacing_ = 0;  // seconds since each fix
  Vector travel_;                          // field frame, since the position fix
  double turn_ = 0;                        // degrees, since the facing fix
  // The supporting foot's offset from the torso in the field frame, in the
  // previous cycle.
  bool haveFoot_ = false;
  bool leftSupport_ = false;
  Vector lastFoot_;
};
