/*
 * Cuts length-prefixed frames out of a growing buffer and builds such frames for sending. start_
 * marks the first unread byte, so taking a frame only moves an offset, and consumed bytes are
 * dropped when the buffer runs empty or more input is needed.
 */
#include "monitor/frames.h"

namespace realmonitor {

FrameSplitter::Result FrameSplitter::Next(std::string& frame) {
  if (damaged_) return Result::kDamaged;
  const size_t avail = buffer_.size() - start_;
  if (avail < 4) {
    if (start_ > 0) {
      buffer_.erase(0, start_);
      start_ = 0;
    }
    return Result::kNeedMore;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(buffer_.data() + start_);
  // The bytes are read as unsigned so values above 127 do not turn negative; 0, 0, 1, 2 gives 256
  // + 2 = 258.
  const size_t length = (size_t{p[0]} << 24) | (size_t{p[1]} << 16) | (size_t{p[2]} << 8) | size_t{p[3]};
  if (length > maxFrame_) {
    damaged_ = true;
    return Result::kDamaged;
  }
  // The prefix stays unread here, so the next call decodes it again once more bytes are in.
  if (avail - 4 < length) {
    // Keep only the unread part so the buffer does not grow without end.
    if (start_ > 0) {
      buffer_.erase(0, start_);
      start_ = 0;
    }
    return Result::kNeedMore;
  }
  frame.assign(buffer_, start_ + 4, length);
  start_ += 4 + length;
  if (start_ == buffer_.size()) {
    buffer_.clear();
    start_ = 0;
  }
  return Result::kFrame;
}

std::string EncodeFrame(std::string_view body) {
  std::string out;
  const auto n = static_cast<uint32_t>(body.size());
  out.push_back(static_cast<char>((n >> 24) & 0xff));
  out.push_back(static_cast<char>((n >> 16) & 0xff));
  out.push_back(static_cast<char>((n >> 8) & 0xff));
  out.push_back(static_cast<char>(n & 0xff));
  out.append(body);
  return out;
}

}  // namespace realmonitor
