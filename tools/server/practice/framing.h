#pragma once
// Wire framing of the server link: every message is a 4-byte big-endian length
// followed by that many bytes of text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace practice {

// Longest text a player may send us; a longer announced length means the
// stream is garbage and the connection is dropped.
constexpr std::size_t kMaxIncomingFrame = 1u << 20;

// The 4-byte length prefix of a frame holding `length` bytes of text.
std::array<char, 4> FrameHeader(std::uint32_t length);
std::string EncodeFrame(const std::string& text);

// Collects bytes as they arrive and hands out whole frames.
class FrameReader {
 public:
  explicit FrameReader(std::size_t maxLength = kMaxIncomingFrame) : max_(maxLength) {}

  void Feed(const char* data, std::size_t n);
  // Takes the next complete frame; false when none is complete (or the stream
  // is broken).
  bool Next(std::string& text);
  // True once a prefix announced more than the maximum length.
  bool Broken() const { return broken_; }
  std::uint32_t BadLength() const { return badLength_; }
  // Bytes received but not yet handed out.
  std::size_t Pending() const { return buf_.size() - pos_; }

 private:
  std::string buf_;
  std::size_t pos_ = 0;
  std::size_t max_;
  bool broken_ = false;
  std::uint32_t badLength_ = 0;
};

}  // namespace practice
