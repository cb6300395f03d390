#pragma once
// The network side: listens for players, runs the cycle loop over the world,
// and writes the record and the picture.
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <poll.h>
#include <ostream>
#include <string>
#include <vector>

#include "practice/framing.h"
#include "practice/options.h"
#include "practice/world.h"

namespace practice {

class Server {
 public:
  Server(const ServerOptions& options, std::ostream& log);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Opens the record file and the listening socket; false (with a log line)
  // when either fails.
  bool Start();
  int Port() const { return port_; }
  // Runs cycles until a stop condition; returns the process exit status.
  int Run();
  // May be called from a signal handler or another thread.
  void RequestStop() { stop_ = true; }

  const World& GetWorld() const { return world_; }

 private:
  struct Conn {
    int fd = -1;
    int id = 0;
    FrameReader reader;
    bool awaiting = false;  // owes an answer to the current cycle
  };

  void AcceptAll();
  // Reads what is available on a connection and hands whole messages to the
  // world; closes the connection on end of stream or a refusal. Stops after
  // a read that leaves the socket empty, unless the peer `closing` (then it
  // reads on until it sees the end of the stream).
  void ReadFrom(Conn& c, bool closing);
  void Close(Conn& c, const std::string& why);
  void DropClosed();
  // Waits up to `ms` for input on any socket and handles it: reads the
  // connections that have some, then accepts new ones and reads theirs.
  void PollOnce(int ms);
  bool SendTo(Conn& c, const std::string& text);
  void SyncCycle();
  void RealtimeCycle();
  bool ShouldStop(std::string& why);
  void AwaitQuietLogs();
  void WritePicture();

  ServerOptions options_;
  std::ostream& log_;
  std::ofstream recordFile_;
  Recorder recorder_;
  World world_;
  int listenFd_ = -1;
  int port_ = 0;
  int nextId_ = 1;
  std::vector<std::unique_ptr<Conn>> conns_;
  std::vector<pollfd> pollFds_;  // kept between polls to reuse the storage
  std::atomic<bool> stop_{false};
  long gameOverCycles_ = 0;
  std::chrono::steady_clock::time_point wallStart_;
};

}  // namespace practice
