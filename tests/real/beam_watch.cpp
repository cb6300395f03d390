/*
 * Keeps one running record per robot, keyed by side and number, which Frame updates and the other
 * methods only read. The first sighting sets the spawn point, so feeding must begin before a
 * robot's beam for that beam to be noticed.
 */
#include "real/beam_watch.h"

#include <cmath>
#include <cstdio>

namespace realtest {

void BeamWatch::Frame(const realmonitor::Truth& truth) {
  for (const realmonitor::RobotTruth& r : truth.robots) {
    const auto key = std::make_pair(r.side, r.unum);
    auto found = robots_.find(key);
    if (found == robots_.end()) {
      RobotWatch w;
      w.spawn[0] = r.pos[0];
      w.spawn[1] = r.pos[1];
      found = robots_.emplace(key, w).first;
    }
    RobotWatch& w = found->second;
    w.uprightNow = r.upright;
    // Checked until it first holds, so later walking leaves beamPos alone. From spawn (0, 0), a
    // robot at (0.4, 0.4) is about 0.57 m away and counts as beamed.
    if (!w.beamed && std::hypot(r.pos[0] - w.spawn[0], r.pos[1] - w.spawn[1]) > kBeamDistance) {
      w.beamed = true;
      for (int k = 0; k < 3; ++k) w.beamPos[k] = r.pos[k];
    }
    if (!w.beamed) continue;
    // The beam's own frame counts too.
    ++w.framesSinceBeam;
    if (!r.upright) {
      ++w.framesDown;
      if (!w.downSeen) {
        w.downSeen = true;
        w.firstDownTime = truth.time;
        for (int k = 0; k < 3; ++k) w.firstDownPos[k] = r.pos[k];
      }
    }
  }
}

const RobotWatch* BeamWatch::Find(const std::string& side, int unum) const {
  const auto found = robots_.find(std::make_pair(side, unum));
  // Entries are never erased and map nodes do not move, so the pointer survives later Frame calls.
  return found == robots_.end() ? nullptr : &found->second;
}

int BeamWatch::Beamed() const {
  int n = 0;
  for (const auto& entry : robots_) n += entry.second.beamed ? 1 : 0;
  return n;
}

std::string BeamWatch::Report() const {
  std::string out;
  char line[256];
  for (const auto& entry : robots_) {
    const RobotWatch& w = entry.second;
    std::snprintf(line, sizeof line, "%s %2d: spawn (%.2f %.2f) beamed %s to (%.2f %.2f) | down in %d of %d frames since",
                  entry.first.first.c_str(), entry.first.second, w.spawn[0], w.spawn[1], w.beamed ? "yes" : "no",
                  w.beamPos[0], w.beamPos[1], w.framesDown, w.framesSinceBeam);
    out += line;
    if (w.downSeen) {
      std::snprintf(line, sizeof line, "; first down at game time %.2f at (%.2f %.2f %.2f)", w.firstDownTime,
                    w.firstDownPos[0], w.firstDownPos[1], w.firstDownPos[2]);
      out += line;
    }
    // This reflects the last frame that listed the robot.
    out += w.uprightNow ? "; upright at the end\n" : "; DOWN at the end\n";
  }
  return out;
}

}  // namespace realtest
