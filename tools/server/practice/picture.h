#pragma once
// An SVG picture of the field: every robot's true pose, the ball, and where
// players believe they and the ball are, read from their own console logs.
#include <string>
#include <vector>

#include "practice/world.h"

namespace practice {

// What a player last printed about its own position and the ball's, in its
// team's frame.
struct Belief {
  Side side = Side::None;
  int unum = 0;
  bool hasSelf = false, hasBall = false;
  Vec3 self, ball;
};

// Reads the last "m_vSelfPos by ..." and "vBallPos by ..." lines of a player's
// log text; the positions are written as (x y z).
Belief ReadBelief(const std::string& logText);
bool ReadBeliefFile(const std::string& path, Belief& belief);

std::string RenderSvg(const Snapshot& snap, const std::vector<Belief>& beliefs);

}  // namespace practice
