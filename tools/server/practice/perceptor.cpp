#include "practice/perceptor.h"

#include <cstdio>

namespace practice {

namespace {

std::string Pol(const char* name, const Polar& p) {
  return std::string("(") + name + " (pol " + Fixed2(p.dist) + " " + Fixed2(p.hor) + " " + Fixed2(p.ver) + "))";
}

std::string Triple(const Vec3& v) { return Fixed2(v.x) + " " + Fixed2(v.y) + " " + Fixed2(v.z); }

void AppendSeen(std::string& out, const Camera& camera, const char* name, const Vec3& point,
                SensorNoise& noise) {
  const Polar p = SeePoint(camera, point);
  if (!InView(p)) return;
  out += " ";
  out += Pol(name, noise.Vision(p));
}

}  // namespace

std::string Fixed2(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string SeeItem(const Camera& camera, const Vec3& ball, const std::vector<SeenBody>& bodies,
                    SensorNoise& noise, bool landmarks) {
  std::string out = "(See";
  if (landmarks)
    for (const auto& lm : Landmarks()) AppendSeen(out, camera, lm.name, lm.pos, noise);
  AppendSeen(out, camera, "B", ball, noise);
  for (const auto& body : bodies) {
    std::string parts;
    if (!body.self) AppendSeen(parts, camera, "head", body.parts.head, noise);
    AppendSeen(parts, camera, "rlowerarm", body.parts.rlowerarm, noise);
    AppendSeen(parts, camera, "llowerarm", body.parts.llowerarm, noise);
    AppendSeen(parts, camera, "rfoot", body.parts.rfoot, noise);
    AppendSeen(parts, camera, "lfoot", body.parts.lfoot, noise);
    if (parts.empty()) continue;
    out += " (P (team " + body.team + ") (id " + std::to_string(body.id) + ")" + parts + ")";
  }
  // Nothing in view still gives "(See)": the camera looked.
  out += ")";
  return out;
}

std::string HearItem(const std::string& team, double time, bool self, double direction,
                     const std::string& text) {
  std::string out = "(hear ";
  if (!team.empty()) out += team + " ";
  out += Fixed2(time) + " " + (self ? std::string("self") : Fixed2(direction)) + " " + text + ")";
  return out;
}

std::string BuildPerceptorMessage(const RobotReport& r) {
  const auto& table = JointTable();
  std::string out;
  out.reserve(2048 + r.see.size());
  out += "(time (now " + Fixed2(r.now) + "))";
  out += "(GS ";
  if (r.identity) out += "(unum " + std::to_string(r.unum) + ") (team " + SideName(r.side) + ") ";
  out += "(t " + Fixed2(r.gameTime) + ") (pm " + r.playMode + "))";
  out += "(GYR (n torso) (rt " + Triple(r.gyro) + "))";
  out += "(ACC (n torso) (a " + Triple(r.acc) + "))";
  auto joint = [&](int j) {
    out += std::string("(HJ (n ") + table[j].perceptor + ") (ax " + Fixed2(r.joints[j]) + "))";
  };
  auto foot = [&](const char* name) {
    if (!r.feetOnGround) return;
    out += std::string("(FRP (n ") + name + ") (c " + Triple(r.footCentre) + ") (f " + Triple(r.footForce) + "))";
  };
  for (int j = 0; j < kJointCount; ++j) {
    // Foot pressure comes just before the last joint of each leg.
    if (std::string(table[j].perceptor) == "rlj6") foot("rf");
    if (std::string(table[j].perceptor) == "llj6") foot("lf");
    joint(j);
    if (j == kHeadPitch) out += r.see;
  }
  for (const auto& h : r.hears) out += h;
  return out;
}

}  // namespace practice
