#pragma once
// The field as the server sees it: one global frame with the left team's goal
// at negative x, y to the left of +x, z up; metres and degrees.
#include <array>
#include <string>

namespace practice {

constexpr double kFieldLength = 21.0;
constexpr double kFieldWidth = 14.0;
constexpr double kGoalPostY = 1.05;  // goals are 2.1 m wide
constexpr double kGoalHeight = 0.8;
constexpr double kGoalDepth = 0.6;
constexpr double kBallRadius = 0.042;
constexpr double kCycleSeconds = 0.02;
constexpr int kMaxUnum = 11;

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

// A robot's place on the ground: position and the direction its body faces
// (degrees, counter-clockwise from +x).
struct Pose {
  double x = 0, y = 0, angle = 0;
};

enum class Side { None, Left, Right };

const char* SideName(Side side);  // "left", "right" or ""
bool ParseSide(const std::string& text, Side& side);

// Each team describes positions in its own frame, own goal at negative x; the
// right team's frame is the global one turned by 180 degrees.
Pose OwnToGlobal(const Pose& own, Side side);
Pose GlobalToOwn(const Pose& global, Side side);

double NormalizeDeg(double a);  // into (-180, 180]

struct Landmark {
  const char* name;
  Vec3 pos;
};

// Corner flags and goal posts, in the order a See item lists them.
const std::array<Landmark, 8>& Landmarks();

}  // namespace practice
