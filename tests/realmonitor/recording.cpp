/*
 * Reads the captured monitor stream from the test data, cuts it at its length prefixes and feeds
 * the bodies to a single Scene, copying out the truth after each.
 */
#include "realmonitor/recording.h"

#include "support/process.h"
#include "support/test_paths.h"

namespace realmonitortest {

std::string RecordingBytes() {
  return testsupport::ReadWholeFile(testsupport::TestDataDir() + "/monitor/kickoff_falls_join.bin");
}

std::vector<std::string> RecordingFrames() {
  const std::string bytes = RecordingBytes();
  std::vector<std::string> frames;
  size_t at = 0;
  while (at + 4 <= bytes.size()) {
    size_t length = 0;
    // Without the cast a byte of 0x80 or more could be negative and spoil the big-endian length.
    for (int k = 0; k < 4; ++k) length = length * 256 + static_cast<unsigned char>(bytes[at + static_cast<size_t>(k)]);
    // A tail shorter than its announced length is dropped without an error.
    if (at + 4 + length > bytes.size()) break;
    frames.push_back(bytes.substr(at + 4, length));
    at += 4 + length;
  }
  return frames;
}

std::vector<Replayed> ReplayRecording() {
  realmonitor::Scene scene;
  std::vector<Replayed> out;
  for (const std::string& frame : RecordingFrames()) {
    Replayed r;
    r.applied = scene.Apply(frame);
    scene.Fill(r.truth);
    out.push_back(r);
  }
  return out;
}

}  // namespace realmonitortest
