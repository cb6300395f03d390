#pragma once
// One JSON line per truth, the format other tools read:
// {"wall":1.234,"time":12.34,"half":1,"pm":"PlayOn","score":[0,0],
//  "teams":["A","B"],"ball":[x,y,z],"robots":[{"side":"left","unum":7,
//  "pos":[x,y,z],"up":[ux,uy,uz],"upright":true}]}
#include <string>

#include "monitor/truth.h"

namespace realmonitor {

// The line without its newline; `wall` is seconds since the client connected.
std::string TruthJson(const Truth& truth, double wall);

}  // namespace realmonitor
