#pragma once
// A TCP connection speaking the server's framing: every message is a 4-byte
// big-endian length followed by the text.
#include <cstdint>
#include <string>

namespace standin {

class Link {
 public:
  Link() = default;
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;
  ~Link();

  bool Connect(const std::string& host, int port);
  void Close();
  bool Open() const { return mFd >= 0; }
  int Fd() const { return mFd; }

  bool Send(const std::string& text);
  // Reads what has arrived (call when the socket is readable); false when the
  // peer closed the connection, on an error, or on a frame too long to be real.
  bool ReadSome();
  // Takes the next whole frame out of what was read; false when none is
  // complete yet.
  bool NextFrame(std::string& text);
  bool Broken() const { return mBroken; }

 private:
  int mFd = -1;
  std::string mBuffer;
  bool mBroken = false;
};

}  // namespace standin
