#pragma once
// Splits a byte stream into frames: a 4-byte big-endian length, then that
// many bytes. Bytes may arrive in any pieces; a length beyond the limit
// means the stream is damaged and nothing after it can be trusted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace realmonitor {

class FrameSplitter {
 public:
  enum class Result { kFrame, kNeedMore, kDamaged };

  explicit FrameSplitter(size_t maxFrame = kDefaultMaxFrame) : maxFrame_(maxFrame) {}
  void Append(const char* data, size_t size) { buffer_.append(data, size); }
  // The next whole frame's body into `frame`. kDamaged is final.
  Result Next(std::string& frame);
  size_t Pending() const { return buffer_.size() - start_; }

  static constexpr size_t kDefaultMaxFrame = 16u << 20;

 private:
  std::string buffer_;
  size_t start_ = 0;
  size_t maxFrame_;
  bool damaged_ = false;
};

// The frame as sent: length prefix and body.
std::string EncodeFrame(std::string_view body);

}  // namespace realmonitor
