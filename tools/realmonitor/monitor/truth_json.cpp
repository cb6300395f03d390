/*
 * Builds one JSON object by appending to a single string, field by field in a fixed order. The
 * helpers write numbers, escaped strings and three-element arrays straight onto that string, so
 * TruthJson places the commas and keys between them itself. Escaping control characters keeps the
 * result on one line.
 */
#include "monitor/truth_json.h"

#include <cmath>
#include <cstdio>

namespace realmonitor {

namespace {

void Number(std::string& out, double v, int decimals) {
  // JSON has no NaN or infinity, so such a value goes out as 0.
  if (!std::isfinite(v)) v = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  out += buf;
}

void Text(std::string& out, const std::string& s) {
  out += '"';
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  out += '"';
}

void Vector(std::string& out, const double v[3], int decimals) {
  out += '[';
  for (int k = 0; k < 3; ++k) {
    if (k > 0) out += ',';
    Number(out, v[k], decimals);
  }
  out += ']';
}

}  // namespace

std::string TruthJson(const Truth& truth, double wall) {
  std::string out;
  out.reserve(256 + 96 * truth.robots.size());
  out += "{\"wall\":";
  Number(out, wall, 3);
  out += ",\"time\":";
  Number(out, truth.time, 3);
  out += ",\"half\":" + std::to_string(truth.half);
  out += ",\"pm\":";
  Text(out, truth.playMode);
  out += ",\"score\":[" + std::to_string(truth.scoreLeft) + "," + std::to_string(truth.scoreRight) + "]";
  out += ",\"teams\":[";
  Text(out, truth.teamLeft);
  out += ',';
  Text(out, truth.teamRight);
  out += "],\"ball\":";
  // An unknown ball is null, so a reader can tell it from a ball at the origin.
  if (truth.ballKnown)
    Vector(out, truth.ball, 4);
  else
    out += "null";
  out += ",\"robots\":[";
  for (size_t i = 0; i < truth.robots.size(); ++i) {
    const RobotTruth& r = truth.robots[i];
    if (i > 0) out += ',';
    out += "{\"side\":";
    Text(out, r.side);
    out += ",\"unum\":" + std::to_string(r.unum) + ",\"pos\":";
    Vector(out, r.pos, 4);
    out += ",\"up\":";
    Vector(out, r.up, 4);
    out += ",\"fwd\":";
    Vector(out, r.fwd, 4);
    out += r.upright ? ",\"upright\":true}" : ",\"upright\":false}";
  }
  out += "]}";
  return out;
}

}  // namespace realmonitor
