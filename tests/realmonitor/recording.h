#pragma once
// The recorded monitor stream of tests/data/monitor, split into frames by a
// plain reading of the length prefixes (independent of the library's own
// splitter), and replayed through a Scene.
#include <string>
#include <vector>

#include "monitor/scene.h"
#include "monitor/truth.h"

namespace realmonitortest {

// The whole recording as received: length-prefixed frames.
std::string RecordingBytes();
// Its frame bodies, in order.
std::vector<std::string> RecordingFrames();

struct Replayed {
  realmonitor::Scene::Applied applied;
  realmonitor::Truth truth;
};
// Every frame of the recording applied in order to one scene.
std::vector<Replayed> ReplayRecording();

}  // namespace realmonitortest
