// Fuzz target: one player (goalie, defender, attacker or unannounced) living
// through a list of arbitrary perceptor texts; every message it sends must be
// one the server can read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/agent_cycle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzharness::CycleRun run;
  if (!fuzzharness::DecodeCycleInput(std::string(reinterpret_cast<const char*>(data), size), run))
    return -1;
  std::string why;
  if (!fuzzharness::RunAgentCycles(run, &why)) {
    std::fprintf(stderr, "malformed message sent: %s\n", why.c_str());
    std::abort();
  }
  return 0;
}
