/*
 * Holds the field's geometry: side names, the conversion between a team's frame and the global
 * one, and the fixed landmark positions.
 */
#include "practice/field.h"

#include <cmath>

namespace practice {

const char* SideName(Side side) {
  switch (side) {
    case Side::Left: return "left";
    case Side::Right: return "right";
    default: return "";
  }
}

bool ParseSide(const std::string& text, Side& side) {
  if (text == "left" || text == "l") {
    side = Side::Left;
    return true;
  }
  if (text == "right" || text == "r") {
    side = Side::Right;
    return true;
  }
  return false;
}

double NormalizeDeg(double a) {
  if (!std::isfinite(a)) return 0;
  // fmod keeps the sign and leaves a value within (-360, 360), so one correction is enough: 270
  // becomes -90, and -180 becomes 180.
  a = std::fmod(a, 360.0);
  if (a > 180) a -= 360;
  if (a <= -180) a += 360;
  return a;
}

Pose OwnToGlobal(const Pose& own, Side side) {
  if (side != Side::Right) return {own.x, own.y, NormalizeDeg(own.angle)};
  // For the right team, own (-5, 1, 0) becomes global (5, -1, 180).
  return {-own.x, -own.y, NormalizeDeg(own.angle + 180)};
}

// A half turn undoes itself, so the same function serves both directions.
Pose GlobalToOwn(const Pose& global, Side side) { return OwnToGlobal(global, side); }

const std::array<Landmark, 8>& Landmarks() {
  constexpr double hx = kFieldLength / 2, hy = kFieldWidth / 2;
  static const std::array<Landmark, 8> table = {{
      {"G1L", {-hx, kGoalPostY, kGoalHeight}},
      {"G2L", {-hx, -kGoalPostY, kGoalHeight}},
      {"G2R", {hx, -kGoalPostY, kGoalHeight}},
      {"G1R", {hx, kGoalPostY, kGoalHeight}},
      {"F1L", {-hx, hy, 0}},
      {"F2L", {-hx, -hy, 0}},
      {"F1R", {hx, hy, 0}},
      {"F2R", {hx, -hy, 0}},
  }};
  return table;
}

}  // namespace practice
