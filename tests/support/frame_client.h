#pragma once
// A test-side client of the server link (4-byte big-endian length, then the
// text), written apart from both the player's and the practice server's code
// so that it checks them rather than sharing their mistakes.
#include <string>

namespace testsupport {

class FrameClient {
 public:
  FrameClient() = default;
  ~FrameClient() { Close(); }
  FrameClient(const FrameClient&) = delete;
  FrameClient& operator=(const FrameClient&) = delete;

  // Connects to 127.0.0.1:port, retrying until `seconds` have passed.
  bool Connect(int port, double seconds = 5);
  bool Send(const std::string& text);
  // Writes bytes as they are (for broken frames).
  bool SendRaw(const std::string& bytes);
  // One whole frame; false on time-out or when the server closed the link.
  bool Receive(std::string& text, double seconds = 5);
  // True when the server closes the connection within `seconds` (frames
  // arriving meanwhile are skipped).
  bool WaitClosed(double seconds = 5);
  void Close();
  bool Connected() const { return fd_ >= 0; }

 private:
  bool ReadExact(char* out, std::size_t n, double seconds);
  int fd_ = -1;
};

}  // namespace testsupport
