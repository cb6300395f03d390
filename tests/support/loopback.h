#pragma once
// A tiny TCP peer on the loopback interface for tests of the wire link:
// listens on a free port, accepts one client and speaks length-prefixed frames.

#include <string>

namespace testsupport {

class LoopbackPeer {
 public:
  // Listens on 127.0.0.1 at a free port.
  LoopbackPeer();
  ~LoopbackPeer();
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  int Port() const { return port_; }
  // Waits up to timeout_ms for the client; false on time-out.
  bool Accept(int timeout_ms = 5000);
  // Writes raw bytes to the accepted client; false if not all were written.
  bool SendRaw(const std::string& bytes);
  // Writes a 4-byte big-endian length and the text.
  bool SendFrame(const std::string& text);
  // Reads exactly n bytes within timeout_ms; false on time-out or end of stream.
  bool ReadExact(size_t n, std::string& out, int timeout_ms = 5000);
  // Reads one length-prefixed frame.
  bool ReadFrame(std::string& text, int timeout_ms = 5000);
  // Closes the accepted client (the listening socket stays).
  void CloseClient();
  // Closes the listening socket so new connects are refused.
  void StopListening();

 private:
  int listen_fd_ = -1;
  int client_fd_ = -1;
  int port_ = 0;
};

// The 4-byte big-endian length prefix of a frame of n bytes.
std::string FramePrefix(unsigned long n);

}  // namespace testsupport
