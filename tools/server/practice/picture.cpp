/*
 * Draws a snapshot of the field as SVG text and reads players' beliefs out of their console logs.
 * ReadBeliefFile loads a log and ReadBelief searches it backwards for the latest usable positions;
 * RenderSvg then paints field, robots, ball and beliefs in that order, since later SVG elements
 * cover earlier ones. World coordinates are in metres with y upwards, and Px and Py alone turn
 * them into pixels with y downwards. Beliefs are in the player's team frame and are converted just
 * before drawing.
 */
#include "practice/picture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "practice/perceptor.h"

namespace practice {

namespace {

// Reads "(x y z)" starting at the first "(" at or after pos.
bool ReadTriple(const std::string& text, std::size_t pos, Vec3& v) {
  // The bracket must come before the next line break, so a key without a position doesn't pick up
  // one from a later line.
  const std::size_t open = text.find('(', pos);
  const std::size_t eol = text.find('\n', pos);
  if (open == std::string::npos || (eol != std::string::npos && open > eol)) return false;
  const char* p = text.c_str() + open + 1;
  double values[3];
  // strtod skips leading blanks and leaves end at p when it finds no number, so "(1 2)" fails on
  // the third value. It also accepts "nan" and "inf", which the finite test rejects. v is written
  // only after all three succeed.
  for (double& value : values) {
    char* end = nullptr;
    value = std::strtod(p, &end);
    if (end == p || !std::isfinite(value)) return false;
    p = end;
  }
  v = {values[0], values[1], values[2]};
  return true;
}

// Searches from the end of the log, stepping back to an earlier match when the latest one has no
// readable triple after it. On failure v keeps its value.
bool LastTriple(const std::string& text, const std::string& key, Vec3& v) {
  std::size_t pos = text.rfind(key);
  while (pos != std::string::npos) {
    if (ReadTriple(text, pos + key.size(), v)) return true;
    // At position 0 the subtraction below would wrap round to npos and restart the search from the
    // end, for ever.
    if (pos == 0) break;
    pos = text.rfind(key, pos - 1);
  }
  return false;
}

const double kScale = 40;  // pixels per metre
const double kMargin = 1.5;

// The margin shifts the origin: the left goal line, x = -kFieldLength / 2, lands at 1.5 * 40 = 60
// pixels.
double Px(double x) { return (x + kFieldLength / 2 + kMargin) * kScale; }
// The sign of y is turned because SVG counts downwards: the upper touch line, y = kFieldWidth / 2,
// also lands at 60.
double Py(double y) { return (kFieldWidth / 2 + kMargin - y) * kScale; }

std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// For text between tags only: quotes pass unchanged, so the result doesn't fit inside an
// attribute. Control characters and bytes outside ASCII are dropped.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7f) out.push_back(c);
  }
  return out;
}

// Every side other than Left, None included, gets the second colour.
const char* Colour(Side side) { return side == Side::Left ? "#1f5fd0" : "#d02f1f"; }

void Field(std::ostringstream& o) {
  const double hx = kFieldLength / 2, hy = kFieldWidth / 2;
  o << "<rect x=\"0\" y=\"0\" width=\"" << Num(Px(hx + kMargin)) << "\" height=\"" << Num(Py(-hy - kMargin))
    << "\" fill=\"#2e7d32\"/>\n";
  o << "<g stroke=\"white\" stroke-width=\"2\" fill=\"none\">\n";
  o << "<rect x=\"" << Num(Px(-hx)) << "\" y=\"" << Num(Py(hy)) << "\" width=\"" << Num(kFieldLength * kScale)
    << "\" height=\"" << Num(kFieldWidth * kScale) << "\"/>\n";
  o << "<line x1=\"" << Num(Px(0)) << "\" y1=\"" << Num(Py(hy)) << "\" x2=\"" << Num(Px(0)) << "\" y2=\""
    << Num(Py(-hy)) << "\"/>\n";
  o << "<circle cx=\"" << Num(Px(0)) << "\" cy=\"" << Num(Py(0)) << "\" r=\"" << Num(2 * kScale) << "\"/>\n";
  // One pass per goal. The polyline runs from one post to the back of the goal, across and out to
  // the other post, and stays open along the goal line.
  for (double sx : {-1.0, 1.0}) {
    const double x0 = sx * hx, x1 = sx * (hx + kGoalDepth);
    o << "<polyline points=\"" << Num(Px(x0)) << "," << Num(Py(kGoalPostY)) << " " << Num(Px(x1)) << ","
      << Num(Py(kGoalPostY)) << " " << Num(Px(x1)) << "," << Num(Py(-kGoalPostY)) << " " << Num(Px(x0)) << ","
      << Num(Py(-kGoalPostY)) << "\"/>\n";
  }
  o << "</g>\n";
}

void DrawRobot(std::ostringstream& o, const RobotView& r) {
  const double a = r.pose.angle * M_PI / 180;
  const double cx = Px(r.pose.x), cy = Py(r.pose.y);
  // A robot that isn't standing is filled grey, but its outline keeps the team colour so that it
  // can still be told apart.
  const char* fill = r.posture == Posture::Standing ? Colour(r.side) : "#777777";
  o << "<g class=\"robot\" data-side=\"" << SideName(r.side) << "\" data-unum=\"" << r.unum << "\""
    << (r.gone ? " opacity=\"0.4\"" : "") << ">";
  o << "<circle cx=\"" << Num(cx) << "\" cy=\"" << Num(cy) << "\" r=\"9\" fill=\"" << fill
    << "\" stroke=\"" << Colour(r.side) << "\" stroke-width=\"2\"/>";
  // The heading line is 16 pixels long. The sine is subtracted because pixel y grows downwards: at
  // 90 degrees the line ends 16 pixels above the centre.
  o << "<line x1=\"" << Num(cx) << "\" y1=\"" << Num(cy) << "\" x2=\"" << Num(cx + 16 * std::cos(a)) << "\" y2=\""
    << Num(cy - 16 * std::sin(a)) << "\" stroke=\"black\" stroke-width=\"2\"/>";
  o << "<text x=\"" << Num(cx) << "\" y=\"" << Num(cy + 4) << "\" font-size=\"11\" text-anchor=\"middle\" "
    << "fill=\"white\">" << r.unum << "</text></g>\n";
}

// A belief drawn as a hollow ring around where the player thinks it is,
// joined to the truth by a dashed line.
void BeliefMark(std::ostringstream& o, const char* what, Side side, int unum, const Vec3& own, const Vec3& truth,
                const char* colour, double radius) {
  // Only the position matters here, so the angle passed is 0.
  const Pose g = OwnToGlobal({own.x, own.y, 0}, side);
  o << "<g class=\"belief\" data-what=\"" << what << "\" data-side=\"" << SideName(side) << "\" data-unum=\"" << unum
    << "\">";
  o << "<line x1=\"" << Num(Px(truth.x)) << "\" y1=\"" << Num(Py(truth.y)) << "\" x2=\"" << Num(Px(g.x))
    << "\" y2=\"" << Num(Py(g.y)) << "\" stroke=\"" << colour << "\" stroke-width=\"2\" stroke-dasharray=\"4,3\"/>";
  o << "<circle cx=\"" << Num(Px(g.x)) << "\" cy=\"" << Num(Py(g.y)) << "\" r=\"" << Num(radius)
    << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\"/></g>\n";
}

}  // namespace

// Leaves side and unum at their defaults, as the log text isn't searched for them.
Belief ReadBelief(const std::string& text) {
  Belief b;
  b.hasSelf = LastTriple(text, "m_vSelfPos by ", b.self);
  b.hasBall = LastTriple(text, "vBallPos by ", b.ball);
  return b;
}

bool ReadBeliefFile(const std::string& path, Belief& belief) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  const Belief read = ReadBelief(ss.str());
  // Copied field by field because the caller has already set side and unum in belief; assigning
  // the whole struct would reset them. An unreadable file returns earlier and leaves belief
  // untouched.
  belief.hasSelf = read.hasSelf;
  belief.hasBall = read.hasBall;
  belief.self = read.self;
  belief.ball = read.ball;
  return true;
}

std::string RenderSvg(const Snapshot& snap, const std::vector<Belief>& beliefs) {
  std::ostringstream o;
  // The extra 24 pixels are a strip below the field for the caption.
  const double w = Px(kFieldLength / 2 + kMargin), h = Py(-kFieldWidth / 2 - kMargin) + 24;
  o << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Num(w) << "\" height=\"" << Num(h)
    << "\" viewBox=\"0 0 " << Num(w) << " " << Num(h) << "\">\n";
  Field(o);
  o << "<text x=\"8\" y=\"" << Num(h - 6) << "\" font-size=\"14\" font-family=\"sans-serif\">cycle " << snap.cycle
    << "  time " << Fixed2(snap.now) << "  game " << Fixed2(snap.gameTime) << "  " << Escape(snap.playMode)
    << "  left: " << Escape(snap.leftTeam) << "  right: " << Escape(snap.rightTeam)
    << "  (filled: true pose; rings: what players believe, yellow for themselves, team colour for the ball)</text>\n";
  for (const auto& r : snap.robots) DrawRobot(o, r);
  o << "<circle class=\"ball\" cx=\"" << Num(Px(snap.ball.x)) << "\" cy=\"" << Num(Py(snap.ball.y))
    << "\" r=\"5\" fill=\"orange\" stroke=\"black\"/>\n";
  for (const auto& b : beliefs) {
    // A self ring needs the robot's true pose for its dashed line, so it is left out when no robot
    // in the snapshot matches. The ball ring needs no such match.
    const RobotView* truth = nullptr;
    for (const auto& r : snap.robots)
      if (r.side == b.side && r.unum == b.unum) truth = &r;
    if (b.hasSelf && truth)
      BeliefMark(o, "self", b.side, b.unum, b.self, {truth->pose.x, truth->pose.y, 0}, "yellow", 14);
    if (b.hasBall) BeliefMark(o, "ball", b.side, b.unum, b.ball, snap.ball, Colour(b.side), 8);
  }
  o << "</svg>\n";
  return o.str();
}

}  // namespace practice
