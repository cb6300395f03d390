// Fuzz target: the connection's frame reader on arbitrary byte streams. The
// frames it returns must be exactly those a correct reader finds, and it
// must notice the end of the stream instead of failing forever.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "harness/frame_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > fuzzharness::kMaxStream) return -1;
  const std::string stream(reinterpret_cast<const char*>(data), size);
  const fuzzharness::FrameReadResult got = fuzzharness::ReadFramesFrom(stream);
  if (got.written != stream.size()) return 0;  // the socket would not take it all
  if (!got.endSeen) {
    std::fprintf(stderr, "end of stream not noticed after %d failed receives\n", got.failures);
    std::abort();
  }
  if (got.frames != fuzzharness::ReferenceFrames(stream)) {
    std::fprintf(stderr, "frames differ from the reference framing\n");
    std::abort();
  }
  return 0;
}
