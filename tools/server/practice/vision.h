#pragma once
// What a camera sees: polar triples (distance in metres, horizontal and
// vertical angle in degrees) relative to the camera's optical axis.
#include "practice/field.h"

namespace practice {

struct Polar {
  double dist = 0, hor = 0, ver = 0;
};

// yaw: direction of the optical axis in the ground plane (degrees, global);
// pitch: its elevation above the horizontal (degrees, up positive).
struct Camera {
  Vec3 pos;
  double yaw = 0, pitch = 0;
};

// The camera sees 120 degrees horizontally and vertically.
constexpr double kHalfFieldOfView = 60.0;

// A camera with the sines and cosines of its angles worked out once, for
// seeing many points.
struct CameraView {
  explicit CameraView(const Camera& camera);
  Vec3 pos;
  double cosYaw, sinYaw, cosPitch, sinPitch;
};

Polar SeePoint(const CameraView& view, const Vec3& point);
// Whether the point lies so far outside the field of view that SeePoint
// need not be asked: behind the camera, or more than about 63 degrees to a
// side or up or down. False near the edges, where only InView decides.
bool ClearlyOutOfView(const CameraView& view, const Vec3& point);
Polar SeePoint(const Camera& camera, const Vec3& point);
bool InView(const Polar& p);

// The robot's body as others see it, and where its camera is.
enum class Posture { Standing, OnBack, OnFront };

struct BodyParts {
  Vec3 head, rlowerarm, llowerarm, rfoot, lfoot;
};

// Body points of a robot at a global pose. Standing robots use offsets
// measured from the real server's messages (camera 0.55 m above the ground,
// lower arms 0.19 m in front of and below it); a lying robot's parts lie
// close to the ground along its facing direction.
BodyParts PartsOf(const Pose& pose, Posture posture);
Camera CameraOf(const Pose& pose, Posture posture, double headYawDeg, double headPitchDeg);

}  // namespace practice
