// Fuzz target: the hear path (goalie broadcast, opponent messages, damaged
// replay, decoding) on arbitrary perceptor text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "harness/hear_path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  if (!fuzzharness::RunHearPath(std::string(reinterpret_cast<const char*>(data), size), &why)) {
    std::fprintf(stderr, "hear path: %s\n", why.c_str());
    std::abort();
  }
  return 0;
}
