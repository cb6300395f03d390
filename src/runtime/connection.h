#pragma once
// The TCP link to the simulation server. Every message in both directions is
// a 4-byte big-endian length followed by the text.

#include <netinet/in.h>

#include <string>

class Connection {
 public:
  // Largest text a received frame may carry: prefix, text and terminating
  // zero byte must fit the buffer.
  static constexpr unsigned kMaxTextLen = 16379;

  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool Connect();
  // Sends one frame carrying msg, completing partial writes.
  bool SendMsg(const std::string& msg);
  // Receives exactly one frame into the buffer.
  bool ReceiveMsg();
  // As above; on success out gets the text up to its first zero byte.
  bool ReceiveMsg(std::string& out);
  // Waits until the socket is readable, at most the select time-out.
  bool SelectInput();
  void CloseConnection();

  void SetHostIP(std::string ip) { sHostIP = ip; }
  void SetHostPort(int port) { iPlayerPort = port; }
  std::string GetHostIP() const { return sHostIP; }
  int GetHostPort() const { return iPlayerPort; }

  // How long SelectInput waits, in milliseconds (10 s by default).
  void SetSelectTimeoutMs(int ms) { iSelectTimeoutMs = ms; }
  int GetSelectTimeoutMs() const { return iSelectTimeoutMs; }
  // True once a read has found the end of the stream: the server has gone.
  bool IsClosedByPeer() const { return bClosedByPeer; }

  // Adopts an already connected socket (the old one, if any, is closed):
  // lets the fuzz harnesses feed the frame reader through a local socket pair.
  void AttachSocket(int fd);
  int GetSocket() const { return socket_fd; }

 private:
  // Reads up to len bytes, waiting for input when there is none (or first,
  // with waitFirst); returns what read returned, or kWaitFailed when the
  // wait failed (it has printed its own message). Notes the end of the stream.
  static constexpr long kWaitFailed = -2;
  long ReadSome(char* dst, unsigned len, bool waitFirst = false);
  // Reads and drops n bytes of text so the next frame starts in step.
  bool DiscardText(unsigned long n);

  char mBuffer[16384];
  int socket_fd = -1;
  sockaddr_in server_addr{};
  std::string sHostIP;
  int iPlayerPort;
  int iSelectTimeoutMs = 10000;
  bool bClosedByPeer = false;
};

extern Connection connection;
