/*
 * Turns a Percept into one message string by appending items in a fixed order, without changing
 * the Percept. Small helpers each write one bracketed item, and Compose opens and closes the
 * groups around them. Nothing is validated: keys, names and heard items go into the text as given.
 */
#include "perceptor_text.h"

#include <cstdio>

namespace bench {

namespace {

// Joint keys in the player's joint order, and the order the server sends
// the joints after the vision item (head joints come before it).
const char* const kKeys[22] = {"hj1",  "hj2",  "laj1", "raj1", "laj2", "raj2", "laj3", "raj3",
                               "laj4", "raj4", "llj1", "rlj1", "llj2", "rlj2", "llj3", "rlj3",
                               "llj4", "rlj4", "llj5", "rlj5", "llj6", "rlj6"};
// Indices into kKeys: right arm, left arm, right leg, left leg. 0 and 1 are absent because Compose
// writes the head joints earlier.
const int kAfterVision[20] = {3, 5, 7, 9, 2, 4, 6, 8, 11, 13, 15, 17, 19, 21, 10, 12, 14, 16, 18, 20};

// fmt must hold exactly one conversion for a double; a result over 63 characters would be cut.
void Append(std::string& s, const char* fmt, double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, a);
  s += buf;
}

void AppendTriple(std::string& s, const double* v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%.2f %.2f %.2f", v[0], v[1], v[2]);
  s += buf;
}

void AppendPol(std::string& s, const Polar& p) {
  const double v[3] = {p.Px, p.Py, p.Pz};
  s += "(pol ";
  AppendTriple(s, v);
  s += ")";
}

void AppendJoint(std::string& s, const Percept& p, int id) {
  s += "(HJ (n ";
  s += kKeys[id];
  Append(s, ") (ax %.2f))", p.joints[id]);
}

// f points to six values: the first three are the centre, the three from f + 3 the force.
void AppendFoot(std::string& s, const char* name, const double* f) {
  s += "(FRP (n ";
  s += name;
  s += ") (c ";
  AppendTriple(s, f);
  s += ") (f ";
  AppendTriple(s, f + 3);
  s += "))";
}

}  // namespace

std::string Compose(const Percept& p) {
  std::string s;
  // Reserved up front so that the many small appends seldom reallocate.
  s.reserve(8192);
  Append(s, "(time (now %.2f))", p.now);
  Append(s, "(GS (t %.2f)", p.gameTime);
  if (p.unum > 0) {
    s += " (unum " + std::to_string(p.unum) + ") (team ";
    s += p.isLeft ? "left)" : "right)";
  }
  s += " (pm " + p.playMode + "))";
  s += "(GYR (n torso) (rt ";
  AppendTriple(s, p.gyro);
  s += "))(ACC (n torso) (a ";
  AppendTriple(s, p.acc);
  s += "))";
  AppendJoint(s, p, 0);
  AppendJoint(s, p, 1);
  if (p.vision) {
    s += "(See";
    for (const LandmarkSeen& l : p.landmarks) {
      s += " (";
      s += l.key;
      s += " ";
      AppendPol(s, l.pol);
      s += ")";
    }
    if (p.ballSeen) {
      s += " (B ";
      AppendPol(s, p.ball);
      s += ")";
    }
    for (const PlayerSeen& pl : p.players) {
      s += " (P (team " + pl.team + ") (id " + std::to_string(pl.id) + ")";
      for (const PartSeen& part : pl.parts) {
        s += " (";
        s += part.name;
        s += " ";
        AppendPol(s, part.pol);
        s += ")";
      }
      s += ")";
    }
    // Takes the ends two at a time; an unpaired last one is left out, so three ends give one line.
    for (std::size_t i = 0; i + 1 < p.lineEnds.size(); i += 2) {
      s += " (L ";
      AppendPol(s, p.lineEnds[i]);
      s += " ";
      AppendPol(s, p.lineEnds[i + 1]);
      s += ")";
    }
    s += ")";
  }
  for (int id : kAfterVision) {
    AppendJoint(s, p, id);
    // 19 is rlj5 and 18 is llj5, so each foot item lands between the fifth and sixth joint of its
    // own leg.
    if (id == 19) AppendFoot(s, "rf", p.frpRight);
    if (id == 18) AppendFoot(s, "lf", p.frpLeft);
  }
  for (const std::string& h : p.hearItems) s += h;
  return s;
}

}  // namespace bench
