#pragma once
// A connection to the server's monitor port: reads frames, keeps the scene,
// and sends trainer commands (framed the same way) on the same connection.
#include <cstdio>
#include <string>
#include <string_view>

#include "monitor/frames.h"
#include "monitor/scene.h"
#include "monitor/truth.h"

namespace realmonitor {

class MonitorClient {
 public:
  enum class Status { kFrame, kTimeout, kClosed, kError };

  MonitorClient() = default;
  ~MonitorClient();
  MonitorClient(const MonitorClient&) = delete;
  MonitorClient& operator=(const MonitorClient&) = delete;

  // Connects, retrying until `seconds` have passed. False when it could not.
  bool Connect(const std::string& host, int port, double seconds);
  bool Connected() const { return fd_ >= 0; }
  void Close();
  // Waits up to `seconds` for the next frame and applies it; on kFrame
  // `truth` holds the scene after it. A damaged frame is kError (the
  // connection stays usable while the framing holds).
  Status Next(Truth& truth, double seconds);
  // Sends one trainer command, e.g. "(kickOff Left)".
  bool Send(std::string_view command);
  // Every byte received is also written here (a raw recording).
  void RecordTo(std::FILE* raw) { raw_ = raw; }
  const std::string& Error() const { return error_; }
  // The framing itself broke: nothing more can be read from this connection.
  bool StreamDamaged() const { return damaged_; }
  const Scene& GetScene() const { return scene_; }

 private:
  int fd_ = -1;
  FrameSplitter splitter_;
  Scene scene_;
  std::string frame_;
  std::string error_;
  std::FILE* raw_ = nullptr;
  bool damaged_ = false;
};

}  // namespace realmonitor
