/*
 * Turns one robot's state into the text of a single perceptor message, built as nested parentheses
 * by appending to one string. AppendSeeItem, HearItem and their helpers make items that the caller
 * stores in a RobotReport; BuildPerceptorMessage then places them among the time, game state,
 * gyro, accelerometer, foot and joint items. Vision noise is added while the See item is written,
 * so the report already holds the final text. Order and spacing are part of the format, which is
 * why spaces sit inside the literals.
 */
#include "practice/perceptor.h"

#include <charconv>
#include <cstring>

namespace practice {

namespace {

// to_chars writes no terminating null, so the end pointer it returns bounds the append. Sixteen
// bytes hold a 32-bit int with its sign, at most 11 characters.
void AppendInt(std::string& out, int v) {
  char buf[16];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void AppendTriple(std::string& out, const Vec3& v) {
  AppendFixed2(out, v.x);
  out += ' ';
  AppendFixed2(out, v.y);
  out += ' ';
  AppendFixed2(out, v.z);
}

// " (NAME (pol D H V))" when the point is in view.
void AppendSeen(std::string& out, const CameraView& view, const char* name, const Vec3& point, SensorNoise& noise) {
  // Visibility is decided on the exact position, and noise is drawn only for points that pass both
  // tests. A ball at 5, -10, 2 after noise becomes " (B (pol 5.00 -10.00 2.00))".
  if (ClearlyOutOfView(view, point)) return;
  const Polar seen = SeePoint(view, point);
  if (!InView(seen)) return;
  const Polar p = noise.Vision(seen);
  out += " (";
  out += name;
  out += " (pol ";
  AppendFixed2(out, p.dist);
  out += ' ';
  AppendFixed2(out, p.hor);
  out += ' ';
  AppendFixed2(out, p.ver);
  out += "))";
}

// Index of a joint in JointTable by its perceptor key.
int JointByPerceptor(const char* key) {
  const auto& table = JointTable();
  for (int j = 0; j < kJointCount; ++j)
    if (std::strcmp(table[j].perceptor, key) == 0) return j;
  // No loop index equals -1, so a key missing from the table means that foot item is never
  // written.
  return -1;
}

}  // namespace

void AppendSeeItem(std::string& out, const Camera& camera, const Vec3& ball, const std::vector<SeenBody>& bodies,
                   SensorNoise& noise, bool landmarks) {
  const CameraView view(camera);
  out += "(See";
  if (landmarks)
    for (const auto& lm : Landmarks()) AppendSeen(out, view, lm.name, lm.pos, noise);
  AppendSeen(out, view, "B", ball, noise);
  for (const auto& body : bodies) {
    // Two marks are kept: blockStart to undo the whole block, partsStart to tell whether a part
    // was added after the team and id.
    const std::size_t blockStart = out.size();
    out += " (P (team ";
    out += body.team;
    out += ") (id ";
    AppendInt(out, body.id);
    out += ')';
    const std::size_t partsStart = out.size();
    if (!body.self) AppendSeen(out, view, "head", body.parts.head, noise);
    AppendSeen(out, view, "rlowerarm", body.parts.rlowerarm, noise);
    AppendSeen(out, view, "llowerarm", body.parts.llowerarm, noise);
    AppendSeen(out, view, "rfoot", body.parts.rfoot, noise);
    AppendSeen(out, view, "lfoot", body.parts.lfoot, noise);
    // A robot with no part in view gets no block at all.
    if (out.size() == partsStart) out.resize(blockStart);
    else out += ')';
  }
  // Nothing in view still gives "(See)": the camera looked.
  out += ')';
}

std::string SeeItem(const Camera& camera, const Vec3& ball, const std::vector<SeenBody>& bodies,
                    SensorNoise& noise, bool landmarks) {
  std::string out;
  AppendSeeItem(out, camera, ball, bodies, noise, landmarks);
  return out;
}

// At time 12.3 with no team, a self message "hi" gives "(hear 12.30 self hi)"; team A from
// direction -45 gives "(hear A 12.30 -45.00 hi)". The direction is ignored when self is set, and
// the text goes in unescaped.
std::string HearItem(const std::string& team, double time, bool self, double direction,
                     const std::string& text) {
  std::string out = "(hear ";
  if (!team.empty()) out += team + " ";
  out += Fixed2(time) + " " + (self ? std::string("self") : Fixed2(direction)) + " " + text + ")";
  return out;
}

std::string BuildPerceptorMessage(const RobotReport& r) {
  // Foot pressure comes just before the last joint of each leg.
  static const int rightFootBefore = JointByPerceptor("rlj6");
  static const int leftFootBefore = JointByPerceptor("llj6");
  const auto& table = JointTable();
  std::size_t hears = 0;
  for (const auto& h : r.hears) hears += h.size();
  std::string out;
  // Room for the fixed items plus the variable parts, to spare reallocations; a longer message
  // still works.
  out.reserve(2048 + r.see.size() + hears);
  out += "(time (now ";
  AppendFixed2(out, r.now);
  out += "))(GS ";
  if (r.identity) {
    out += "(unum ";
    AppendInt(out, r.unum);
    out += ") (team ";
    out += SideName(r.side);
    out += ") ";
  }
  // These fields come with or without the identity; the "))" after the play mode closes both pm
  // and GS.
  out += "(t ";
  AppendFixed2(out, r.gameTime);
  out += ") (pm ";
  out += r.playMode;
  out += "))(GYR (n torso) (rt ";
  AppendTriple(out, r.gyro);
  out += "))(ACC (n torso) (a ";
  AppendTriple(out, r.acc);
  out += "))";
  // Writes nothing while the feet are off the ground, so the loop below can call it
  // unconditionally.
  auto foot = [&](const char* name) {
    if (!r.feetOnGround) return;
    out += "(FRP (n ";
    out += name;
    out += ") (c ";
    AppendTriple(out, r.footCentre);
    out += ") (f ";
    AppendTriple(out, r.footForce);
    out += "))";
  };
  for (int j = 0; j < kJointCount; ++j) {
    if (j == rightFootBefore) foot("rf");
    if (j == leftFootBefore) foot("lf");
    out += "(HJ (n ";
    out += table[j].perceptor;
    out += ") (ax ";
    AppendFixed2(out, r.joints[j]);
    out += "))";
    // The See item follows the head pitch joint, in the middle of the joint list. An empty one
    // adds nothing.
    if (j == kHeadPitch) out += r.see;
  }
  for (const auto& h : r.hears) out += h;
  return out;
}

}  // namespace practice
