#pragma once
// The frame reader of the connection fed an arbitrary byte stream: the bytes
// are written into one end of a local socket pair, the write side is shut,
// and the connection reads frames from the other end until the stream ends.

#include <string>
#include <vector>

namespace fuzzharness {

struct FrameReadResult {
  std::vector<std::string> frames;  // texts of the frames received, in order
  int failures = 0;                 // receives that returned false
  bool endSeen = false;             // the connection noticed the end of the stream
  std::size_t written = 0;          // bytes of the stream that went into the socket
};

// Receives frames from the stream with a Connection until it reports the end
// of the stream (or, should it never do so, after a bounded number of failed
// receives). At most kMaxStream bytes are used.
FrameReadResult ReadFramesFrom(const std::string& stream);

// What a correct reader yields from a stream: each 4-byte big-endian length
// followed by that many bytes is one frame, whose text ends at its first
// zero byte; a frame announcing more than the longest text is dropped whole;
// a frame cut off by the end of the stream yields nothing.
std::vector<std::string> ReferenceFrames(const std::string& stream);

constexpr std::size_t kMaxStream = 1 << 16;

}  // namespace fuzzharness
