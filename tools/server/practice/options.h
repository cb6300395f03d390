#pragma once
// The practice server's command line.
#include <string>
#include <vector>

#include "practice/world.h"

namespace practice {

struct BeliefSource {
  Side side = Side::None;
  int unum = 0;
  std::string path;  // the player's console log
};

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 3100;  // 0: any free port (the log says which)
  bool realtime = false;
  int replyTimeoutMs = 1000;
  Scenario scenario;
  double duration = -1;   // scenario seconds; negative: no limit
  double wallLimit = -1;  // wall-clock seconds; negative: no limit
  std::string recordPath;
  std::string svgPath;
  int svgEvery = 0;
  std::vector<BeliefSource> beliefs;
  bool help = false;
};

// Reads the arguments after the program name. On failure, explains why in
// `error` and leaves `options` partly filled.
bool ParseOptions(const std::vector<std::string>& args, ServerOptions& options, std::string& error);

std::string UsageText();

}  // namespace practice
