// Dead reckoning of the own pose between landmark fixes.

#include "worldmodel/dead_reckoning.h"

#include <cmath>

namespace {

const double kPi = 3.141592653589793;

}  // namespace

void DeadReckoning::Step(const Body& b, double bodyAng) {
  // A stalled or restarted clock says nothing of the motion.
  if (!(b.dt > 0 && b.dt <= 0.1)) return;
  sincePos_ += b.dt;
  sinceFacing_ += b.dt;
  const bool left = b.leftLoad >= b.rightLoad;
  if (!b.upright || (left ? b.leftLoad : b.rightLoad) < kSupportLoad) {
    // Lying, falling or in the air: neither the gyroscope's yaw nor the feet
    // tell the motion over the ground.
    haveFoot_ = false;
    return;
  }
  // Damaged sensor numbers (inf, NaN) would stay in the reckoning until the
  // next fix: such a cycle counts as no motion.
  const Vector& support = left ? b.leftAnkle : b.rightAnkle;
  if (!std::isfinite(b.yawRate) || !std::isfinite(support.Vx) || !std::isfinite(support.Vy)) {
    haveFoot_ = false;
    return;
  }
  turn_ += b.yawRate * b.dt;

  // The supporting ankle relative to the torso, turned into the field frame
  // by the facing reckoned here (the one believed jumps when the reckoned
  // facing takes over, which is no motion of the foot).
  const double h = (haveFacing_ ? BodyAngle() : bodyAng) * kPi / 180;
  const double c = std::cos(h);
  const double s = std::sin(h);
  // Right is (s, -c), forward is (c, s).
  const Vector foot(s * support.Vx + c * support.Vy, -c * support.Vx + s * support.Vy, 0);
  if (haveFoot_ && leftSupport_ == left) {
    travel_ = travel_ - (foot - lastFoot_);
    if (travel_.GetMod() > kMaxTravel) travel_.SetMod(kMaxTravel);
  }
  haveFoot_ = true;
  leftSupport_ = left;
  lastFoot_ = foot;
}

void DeadReckoning::FixPosition(const Vector& pos) {
  havePos_ = true;
  posFix_ = pos;
  sincePos_ = 0;
  travel_ = Vector(0, 0, 0);
}

void DeadReckoning::FixFacing(double bodyAng) {
  haveFacing_ = true;
  facingFix_ = bodyAng;
  sinceFacing_ = 0;
  turn_ = 0;
}

bool DeadReckoning::PositionBlind() const { return havePos_ && sincePos_ > kGap && sincePos_ <= kMaxBlind; }

bool DeadReckoning::FacingBlind() const {
  return haveFacing_ && sinceFacing_ > kGap && sinceFacing_ <= kMaxBlind;
}

Vector DeadReckoning::Position() const {
  Vector p = posFix_ + travel_;
  p.SetVz(posFix_.Vz);
  return p;
}

double DeadReckoning::BodyAngle() const {
  double a = facingFix_ + turn_;
  a = std::fmod(a, 360.0);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}
