#include "practice/vision.h"

#include <cmath>

namespace practice {

namespace {

constexpr double kDeg = M_PI / 180.0;

struct Offset {
  double x, y, z;  // body frame: x forward, y left, z up
};

struct BodyShape {
  Offset camera, head, rlowerarm, llowerarm, rfoot, lfoot;
  double cameraPitch;  // added to the head pitch
};

const BodyShape& ShapeOf(Posture posture) {
  static const BodyShape standing = {{0, 0, 0.55},          {0, 0, 0.57},
                                     {0.144, -0.098, 0.475}, {0.144, 0.098, 0.475},
                                     {0.02, -0.055, 0.06},   {0.02, 0.055, 0.06},
                                     0};
  // Fallen backwards: the torso lies behind the feet, the camera faces the sky.
  static const BodyShape onBack = {{-0.45, 0, 0.1},      {-0.45, 0, 0.1},   {-0.25, -0.12, 0.05},
                                   {-0.25, 0.12, 0.05},  {0.05, -0.055, 0.05}, {0.05, 0.055, 0.05},
                                   90};
  // Fallen forwards: the torso lies in front of the feet, the camera faces the ground.
  static const BodyShape onFront = {{0.45, 0, 0.1},      {0.45, 0, 0.1},    {0.25, -0.12, 0.05},
                                    {0.25, 0.12, 0.05},  {-0.05, -0.055, 0.05}, {-0.05, 0.055, 0.05},
                                    -90};
  switch (posture) {
    case Posture::OnBack: return onBack;
    case Posture::OnFront: return onFront;
    default: return standing;
  }
}

// A pose with the cosine and sine of its heading worked out once.
struct Placed {
  explicit Placed(const Pose& p) : pose(p), c(std::cos(p.angle * kDeg)), s(std::sin(p.angle * kDeg)) {}
  Vec3 ToGlobal(const Offset& o) const { return {pose.x + c * o.x - s * o.y, pose.y + s * o.x + c * o.y, o.z}; }
  Pose pose;
  double c, s;
};

}  // namespace

CameraView::CameraView(const Camera& camera)
    : pos(camera.pos),
      cosYaw(std::cos(camera.yaw * kDeg)),
      sinYaw(std::sin(camera.yaw * kDeg)),
      cosPitch(std::cos(camera.pitch * kDeg)),
      sinPitch(std::sin(camera.pitch * kDeg)) {}

namespace {

// The point in the camera's frame: x along the optical axis, y to the left,
// z up in the image.
Vec3 InCameraFrame(const CameraView& view, const Vec3& point) {
  const double dx = point.x - view.pos.x, dy = point.y - view.pos.y, dz = point.z - view.pos.z;
  const double cy = view.cosYaw, sy = view.sinYaw;
  const double a = cy * dx + sy * dy;   // along the axis in the ground plane
  const double b = -sy * dx + cy * dy;  // to the left
  const double cp = view.cosPitch, sp = view.sinPitch;
  return {a * cp + dz * sp, b, -a * sp + dz * cp};
}

}  // namespace

Polar SeePoint(const CameraView& view, const Vec3& point) {
  const Vec3 v = InCameraFrame(view, point);
  const double x = v.x, b = v.y, z = v.z;
  Polar p;
  p.dist = std::sqrt(x * x + b * b + z * z);
  p.hor = std::atan2(b, x) / kDeg;
  p.ver = p.dist > 0 ? std::asin(z / p.dist) / kDeg : 0;
  return p;
}

bool ClearlyOutOfView(const CameraView& view, const Vec3& point) {
  const Vec3 v = InCameraFrame(view, point);
  // Behind: more than 90 degrees to a side. |y| > 2x: atan(2) is 63.4
  // degrees. z^2 > 4 (x^2 + y^2): the elevation's sine exceeds 2/sqrt(5),
  // again 63.4 degrees. The margins dwarf any rounding.
  return v.x < 0 || std::fabs(v.y) > 2 * v.x || v.z * v.z > 4 * (v.x * v.x + v.y * v.y);
}

Polar SeePoint(const Camera& camera, const Vec3& point) { return SeePoint(CameraView(camera), point); }

bool InView(const Polar& p) {
  return p.dist > 0 && std::fabs(p.hor) <= kHalfFieldOfView && std::fabs(p.ver) <= kHalfFieldOfView;
}

BodyParts PartsOf(const Pose& pose, Posture posture) {
  const BodyShape& s = ShapeOf(posture);
  const Placed at(pose);
  return {at.ToGlobal(s.head), at.ToGlobal(s.rlowerarm), at.ToGlobal(s.llowerarm), at.ToGlobal(s.rfoot),
          at.ToGlobal(s.lfoot)};
}

Camera CameraOf(const Pose& pose, Posture posture, double headYawDeg, double headPitchDeg) {
  const BodyShape& s = ShapeOf(posture);
  return {Placed(pose).ToGlobal(s.camera), NormalizeDeg(pose.angle + headYawDeg), headPitchDeg + s.cameraPitch};
}

}  // namespace practice
