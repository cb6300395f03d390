/*
 * Writes and reads length-prefixed frames; FrameReader takes chunks of whatever size and yields
 * texts until Next returns false.
 */
#include "practice/framing.h"

namespace practice {

std::array<char, 4> FrameHeader(std::uint32_t n) {
  return {static_cast<char>((n >> 24) & 0xff), static_cast<char>((n >> 16) & 0xff),
          static_cast<char>((n >> 8) & 0xff), static_cast<char>(n & 0xff)};
}

std::string EncodeFrame(const std::string& text) {
  const auto header = FrameHeader(static_cast<std::uint32_t>(text.size()));
  std::string frame;
  frame.reserve(4 + text.size());
  frame.append(header.data(), header.size());
  frame += text;
  return frame;
}

void FrameReader::Feed(const char* data, std::size_t n) {
  if (broken_) return;
  // Drop what has been handed out before growing the buffer.
  if (pos_ > 0 && pos_ >= buf_.size() / 2) {
    // Waiting until half the buffer is used up avoids shifting the remaining bytes on every call.
    buf_.erase(0, pos_);
    pos_ = 0;
  }
  buf_.append(data, n);
}

bool FrameReader::Next(std::string& text) {
  if (broken_ || Pending() < 4) return false;
  // Read as unsigned, since a plain char of 0x80 or more could be negative and spoil the sum.
  const auto* p = reinterpret_cast<const unsigned char*>(buf_.data() + pos_);
  const std::uint32_t n = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
                          (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
  if (n > max_) {
    broken_ = true;
    badLength_ = n;
    return false;
  }
  // The prefix stays in the buffer and is read again on the next call.
  if (Pending() - 4 < n) return false;
  text.assign(buf_, pos_ + 4, n);
  pos_ += 4 + n;
  return true;
}

}  // namespace practice
