/*
 * Builds the expected vision item and perceptor message by plain concatenation. See turns a global
 * point into distance and angles from the camera, Seen drops it if out of view and otherwise adds
 * noise, and SeeItem collects the results; PerceptorMessage then places that finished text among
 * the other items. Noise is drawn in the order of writing, so reordering the calls changes the
 * numbers that follow.
 */
#include "perceptor_reference.h"

#include <cmath>
#include <cstdio>

using namespace practice;

namespace reference {

namespace {

constexpr double kDeg = M_PI / 180.0;

std::string F2(double v) {
  // Written with %.2f, the largest doubles need over 300 digits before the point.
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string Triple(const Vec3& v) { return F2(v.x) + " " + F2(v.y) + " " + F2(v.z); }

// The camera's view of a point, its angles turned for every point.
Polar See(const Camera& camera, const Vec3& point) {
  const double dx = point.x - camera.pos.x, dy = point.y - camera.pos.y, dz = point.z - camera.pos.z;
  // Yaw is undone first: a points forward and b sideways. With yaw 90, a point 2 m away along +y
  // gives a = 2 and b = 0.
  const double a = std::cos(camera.yaw * kDeg) * dx + std::sin(camera.yaw * kDeg) * dy;
  const double b = -std::sin(camera.yaw * kDeg) * dx + std::cos(camera.yaw * kDeg) * dy;
  // Then pitch is undone. With pitch -45, a = 1 and dz = -1 give x = 1.41 and z = 0, the middle of
  // the view.
  const double x = a * std::cos(camera.pitch * kDeg) + dz * std::sin(camera.pitch * kDeg);
  const double z = -a * std::sin(camera.pitch * kDeg) + dz * std::cos(camera.pitch * kDeg);
  Polar p;
  p.dist = std::sqrt(x * x + b * b + z * z);
  p.hor = std::atan2(b, x) / kDeg;
  p.ver = p.dist > 0 ? std::asin(z / p.dist) / kDeg : 0;
  return p;
}

std::string Seen(const Camera& camera, const std::string& name, const Vec3& point, SensorNoise& noise) {
  const Polar p = See(camera, point);
  // The test uses the true angles, before noise, and includes exactly 60 degrees. Written as a
  // negated condition it also turns away NaN.
  if (!(p.dist > 0 && std::fabs(p.hor) <= 60 && std::fabs(p.ver) <= 60)) return "";
  const Polar q = noise.Vision(p);
  return " (" + name + " (pol " + F2(q.dist) + " " + F2(q.hor) + " " + F2(q.ver) + "))";
}

}  // namespace

std::string SeeItem(const Camera& camera, const Vec3& ball, const std::vector<SeenBody>& bodies, SensorNoise& noise,
                    bool landmarks) {
  std::string out = "(See";
  if (landmarks)
    for (const auto& lm : Landmarks()) out += Seen(camera, lm.name, lm.pos, noise);
  out += Seen(camera, "B", ball, noise);
  for (const auto& body : bodies) {
    // Parts are gathered first, so a body with none in view leaves no empty block.
    std::string parts;
    if (!body.self) parts += Seen(camera, "head", body.parts.head, noise);
    parts += Seen(camera, "rlowerarm", body.parts.rlowerarm, noise);
    parts += Seen(camera, "llowerarm", body.parts.llowerarm, noise);
    parts += Seen(camera, "rfoot", body.parts.rfoot, noise);
    parts += Seen(camera, "lfoot", body.parts.lfoot, noise);
    if (!parts.empty()) out += " (P (team " + body.team + ") (id " + std::to_string(body.id) + ")" + parts + ")";
  }
  return out + ")";
}

std::string PerceptorMessage(const RobotReport& r) {
  std::string out = "(time (now " + F2(r.now) + "))(GS ";
  if (r.identity) out += "(unum " + std::to_string(r.unum) + ") (team " + SideName(r.side) + ") ";
  out += "(t " + F2(r.gameTime) + ") (pm " + r.playMode + "))";
  out += "(GYR (n torso) (rt " + Triple(r.gyro) + "))";
  out += "(ACC (n torso) (a " + Triple(r.acc) + "))";
  const std::string feet = "(c " + Triple(r.footCentre) + ") (f " + Triple(r.footForce) + "))";
  for (int j = 0; j < kJointCount; ++j) {
    const std::string key = JointTable()[j].perceptor;
    // Foot pressure goes directly before the last joint of the same leg; the shared feet text
    // carries the closing parenthesis.
    if (r.feetOnGround && key == "rlj6") out += "(FRP (n rf) " + feet;
    if (r.feetOnGround && key == "llj6") out += "(FRP (n lf) " + feet;
    out += "(HJ (n " + key + ") (ax " + F2(r.joints[j]) + "))";
    if (key == "hj2") out += r.see;
  }
  for (const auto& h : r.hears) out += h;
  return out;
}

}  // namespace reference
