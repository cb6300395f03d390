/*
 * Runs the practice game over TCP: accepts players, sends each active one its perceptor message,
 * passes their replies to the world and steps it. Start must succeed before Run, which repeats
 * SyncCycle or RealtimeCycle until ShouldStop gives a reason. Everything goes through PollOnce,
 * which reads from known connections before accepting new ones. Close only marks a connection with
 * fd -1 and DropClosed removes it later, so loops over conns_ stay valid while connections fail. A
 * connection's awaiting flag, set after a send and cleared by an answer, holds back the step in
 * synchronised mode.
 */
#include "practice/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "practice/picture.h"

namespace practice {

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock keeps time limits unaffected by changes to the system time. Fractions of a
// millisecond are cut off.
long MsSince(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// Longest a stalled player may block one send of ours.
constexpr int kSendTimeoutMs = 1000;
// Cycles of GameOver after which the server stops even if players stay.
constexpr long kGameOverCycles = 50;
// Gives 50 cycles a second.
constexpr int kRealtimeCycleMs = 20;
// How long the players' logs must stay unchanged before the last picture is
// drawn, and the longest wait for that.
constexpr long kQuietLogMs = 300;
constexpr long kQuietLogWaitMs = 2000;

}  // namespace

Server::Server(const ServerOptions& options, std::ostream& log)
    : options_(options), log_(log), world_(options.scenario, log, recorder_) {}

// Connections already closed have fd -1 and are skipped, so no descriptor is closed twice. The
// world isn't told here.
Server::~Server() {
  for (auto& c : conns_)
    if (c->fd >= 0) ::close(c->fd);
  if (listenFd_ >= 0) ::close(listenFd_);
}

// Call once, and go on to Run only if it returned true. The record file is opened first, so a bad
// path fails before a port is taken. After a failure the destructor closes the socket.
bool Server::Start() {
  if (!options_.recordPath.empty()) {
    recordFile_.open(options_.recordPath, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!recordFile_) {
      log_ << "cannot write the record file " << options_.recordPath << std::endl;
      return false;
    }
    recorder_.Attach(&recordFile_);
  }
  // Non-blocking, because AcceptAll calls accept until it fails; a blocking socket would hang
  // there once the queue was empty.
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) {
    log_ << "socket: " << std::strerror(errno) << std::endl;
    return false;
  }
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(options_.port));
  // inet_pton takes numeric IPv4 addresses only, so a host such as "localhost" ends here too.
  if (::inet_pton(AF_INET, options_.host.c_str(), &addr.sin_addr) != 1 ||
      ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 32) != 0) {
    log_ << "cannot listen on " << options_.host << ":" << options_.port << ": " << std::strerror(errno)
         << std::endl;
    return false;
  }
  // With port 0 the system picks the port during bind; asking the socket is the way to learn which
  // one.
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  log_ << "practice server listening on " << options_.host << ":" << port_ << " ("
       << (options_.realtime ? "real time" : "synchronised") << ")" << std::endl;
  return true;
}

void Server::AcceptAll() {
  while (true) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    // Turns off the merging of small packets, which could hold back a short message until earlier
    // data was acknowledged.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto c = std::make_unique<Conn>();
    c->fd = fd;
    c->id = nextId_++;
    // The world learns the id before any message carrying it can reach Receive.
    world_.Connect(c->id);
    conns_.push_back(std::move(c));
  }
}

// Repeated calls do nothing, so Disconnect runs once for a connection. Clearing awaiting keeps
// SyncCycle from waiting for a player who has gone. The entry stays in conns_ because callers may
// be looping over it.
void Server::Close(Conn& c, const std::string& why) {
  if (c.fd < 0) return;
  ::close(c.fd);
  c.fd = -1;
  c.awaiting = false;
  world_.Disconnect(c.id, why);
}

// Call only outside loops over conns_. After an erase the next entry moves into slot i, so i stays
// where it is.
void Server::DropClosed() {
  for (std::size_t i = 0; i < conns_.size();) {
    if (conns_[i]->fd < 0) conns_.erase(conns_.begin() + static_cast<long>(i));
    else ++i;
  }
}

// Reads what has arrived and hands each complete message to the world. With `closing` set the peer
// has hung up, so reading goes on past a short read until the end of the stream or an error shows;
// this way its last messages are still handled before the close.
void Server::ReadFrom(Conn& c, bool closing) {
  char buf[65536];
  std::string message;
  while (c.fd >= 0) {
    const ssize_t n = ::read(c.fd, buf, sizeof buf);
    if (n == 0) {
      Close(c, "closed the connection");
      return;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) Close(c, std::string("read failed: ") + std::strerror(errno));
      return;
    }
    c.reader.Feed(buf, static_cast<std::size_t>(n));
    // Receive can lead to a close, so fd is tested again before each message; frames still waiting
    // from a refused connection are not passed on.
    while (c.fd >= 0 && c.reader.Next(message)) {
      const World::Outcome out = world_.Receive(c.id, message);
      // Other messages leave the flag alone, so the player is still waited for.
      if (out.answers) c.awaiting = false;
      if (out.close) Close(c, "refused");
    }
    if (c.fd >= 0 && c.reader.Broken())
      Close(c, "announced a frame of " + std::to_string(c.reader.BadLength()) + " bytes");
    // A read that did not fill the buffer took everything there was; the
    // next poll reports what arrives later.
    if (static_cast<std::size_t>(n) < sizeof buf && !closing) return;
  }
}

void Server::PollOnce(int ms) {
  // The listener takes slot 0 and connection i slot i + 1. poll ignores negative descriptors, so
  // entries closed but not yet dropped do no harm.
  pollFds_.clear();
  pollFds_.push_back({listenFd_, POLLIN, 0});
  for (auto& c : conns_) pollFds_.push_back({c->fd, POLLIN | POLLRDHUP, 0});
  const int n = ::poll(pollFds_.data(), pollFds_.size(), ms < 0 ? 0 : ms);
  if (n <= 0) return;
  // Fixes the count before accepting, since new connections have no slot in pollFds_.
  const std::size_t known = conns_.size();
  for (std::size_t i = 0; i < known; ++i) {
    const short events = pollFds_[i + 1].revents;
    if (events && conns_[i]->fd >= 0) ReadFrom(*conns_[i], (events & (POLLRDHUP | POLLHUP | POLLERR)) != 0);
  }
  if (!(pollFds_[0].revents & POLLIN)) return;
  AcceptAll();
  // A new player's first message may be there already.
  for (std::size_t i = known; i < conns_.size(); ++i) ReadFrom(*conns_[i], false);
}

// Sends the whole frame or closes the connection; true means every byte was handed to the system.
// The time limit covers the whole frame and isn't restarted by partial progress.
bool Server::SendTo(Conn& c, const std::string& text) {
  // The length prefix and the text go out together without being copied
  // into one buffer.
  const auto header = FrameHeader(static_cast<std::uint32_t>(text.size()));
  const std::size_t total = header.size() + text.size();
  std::size_t sent = 0;
  const auto start = Clock::now();
  while (sent < total && c.fd >= 0) {
    iovec parts[2];
    int count = 0;
    // A send may stop anywhere, so both parts are worked out afresh from `sent`. With a 4-byte
    // header and 100 bytes of text, sent = 10 skips the header, gives textSent = 6 and leaves 94
    // bytes.
    if (sent < header.size()) parts[count++] = {const_cast<char*>(header.data()) + sent, header.size() - sent};
    const std::size_t textSent = sent < header.size() ? 0 : sent - header.size();
    parts[count++] = {const_cast<char*>(text.data()) + textSent, text.size() - textSent};
    msghdr m{};
    m.msg_iov = parts;
    m.msg_iovlen = static_cast<std::size_t>(count);
    // MSG_NOSIGNAL turns a write to a broken connection into an error; otherwise SIGPIPE would by
    // default end the server.
    const ssize_t n = ::sendmsg(c.fd, &m, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A full socket buffer is waited on in steps of at most 50 ms until the limit is used up.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && MsSince(start) < kSendTimeoutMs) {
      pollfd p{c.fd, POLLOUT, 0};
      ::poll(&p, 1, 50);
      continue;
    }
    // After a partial frame the connection can't be kept: the player would take the start of the
    // next frame for the rest of this one.
    Close(c, "send failed");
    return false;
  }
  return c.fd >= 0;
}

// One cycle in step with the players: sends to all active ones, waits until each has answered,
// closed or run out of time, then steps the world. Messages that came in earlier are read before
// the sends, so they can't count as answers to this cycle.
void Server::SyncCycle() {
  PollOnce(0);  // new players and what arrived since the last cycle
  DropClosed();
  if (world_.ActiveCount() == 0) {
    // Nobody to play with: the clock waits.
    PollOnce(100);
    DropClosed();
    return;
  }
  for (auto& c : conns_)
    if (world_.Active(c->id)) c->awaiting = SendTo(*c, world_.PerceptorFor(c->id));
  // Started after the last send, so all players share one deadline and slow sends don't use it up.
  const auto start = Clock::now();
  auto anyAwaiting = [&] {
    for (auto& c : conns_)
      if (c->awaiting) return true;
    return false;
  };
  while (anyAwaiting() && !stop_) {
    // Waits are cut into slices of at most 100 ms so that stop_ is looked at regularly.
    const long left = options_.replyTimeoutMs - MsSince(start);
    if (left <= 0) break;
    PollOnce(static_cast<int>(left < 100 ? left : 100));
  }
  if (stop_) return;  // an interrupted cycle is not stepped
  // Whoever is still awaited has missed the deadline. This is logged and recorded, but the player
  // stays connected and the world steps without its answer.
  for (auto& c : conns_) {
    if (!c->awaiting) continue;
    c->awaiting = false;
    if (const Robot* r = world_.FindConn(c->id)) {
      const std::string who = r->initDone ? std::string("player ") + SideName(r->side) + " " + std::to_string(r->unum)
                                          : "connection " + std::to_string(c->id);
      world_.Log(who + " did not answer within " + std::to_string(options_.replyTimeoutMs) + " ms");
      JsonLine line;
      line.Add("cycle", world_.Cycle()).Add("time", world_.Now()).Add("event", "timeout").Add("conn", c->id);
      line.Add("team", r->team).Add("side", SideName(r->side)).Add("unum", r->unum);
      recorder_.Write(line);
    }
  }
  DropClosed();
  world_.Step();
}

// Steps on the clock, whether or not players have answered. The 20 ms count from the start of the
// cycle: if sending took 7, 13 are left for reading. A cycle that overruns steps at once, and the
// lost time isn't made up.
void Server::RealtimeCycle() {
  const auto start = Clock::now();
  PollOnce(0);  // new players and what arrived since the last cycle
  DropClosed();
  for (auto& c : conns_)
    if (world_.Active(c->id)) SendTo(*c, world_.PerceptorFor(c->id));
  while (!stop_) {
    const long left = kRealtimeCycleMs - MsSince(start);
    if (left <= 0) break;
    PollOnce(static_cast<int>(left));
  }
  DropClosed();
  world_.Step();
}

// The first condition that holds supplies the reason, so an interruption takes precedence over the
// limits.
bool Server::ShouldStop(std::string& why) {
  if (stop_) {
    why = "interrupted";
    return true;
  }
  // The limit is in seconds and MsSince in milliseconds. Zero counts as no limit, like a negative
  // value.
  if (options_.wallLimit > 0 && MsSince(wallStart_) >= options_.wallLimit * 1000) {
    why = "wall-clock limit reached";
    return true;
  }
  const double t = world_.ScenarioTime();
  // The tolerance absorbs rounding: a time of 9.9999999999 counts as having reached 10.
  if (world_.Started() && options_.duration > 0 && t >= options_.duration - 1e-9) {
    why = "duration reached";
    return true;
  }
  // A timeline whose end is 0 sets no limit.
  const double end = options_.scenario.timeline.End();
  if (world_.Started() && end > 0 && t >= end - 1e-9) {
    why = "timeline finished";
    return true;
  }
  // The second test is needed in synchronised mode: with no active player the world isn't stepped,
  // so gameOverCycles_ would stop growing.
  if (world_.PlayMode() == "GameOver" && (gameOverCycles_ >= kGameOverCycles || world_.ActiveCount() == 0)) {
    why = "game over";
    return true;
  }
  // At least one player is expected even when the scenario says 0; otherwise an empty server would
  // stop before anyone had joined.
  const int expected = options_.scenario.players > 0 ? options_.scenario.players : 1;
  if (world_.JoinedCount() >= expected && conns_.empty()) {
    why = "all players left";
    return true;
  }
  return false;
}

void Server::AwaitQuietLogs() {
  // Players buffer their console output; what they last printed about their
  // position reaches the log when they exit, soon after the connection
  // closes. Wait until the logs have stopped growing for a moment.
  if (options_.svgPath.empty() || options_.beliefs.empty()) return;
  // A log that can't be opened counts as -1, so its appearing later is seen as a change.
  auto sizes = [&] {
    std::vector<long> out;
    for (const auto& b : options_.beliefs) {
      std::ifstream in(b.path, std::ios::binary | std::ios::ate);
      out.push_back(in ? static_cast<long>(in.tellg()) : -1);
    }
    return out;
  };
  const auto start = Clock::now();
  auto last = sizes();
  auto quietSince = Clock::now();
  // Ends after 300 ms without a change in size, or after 2000 ms even if the logs are still
  // growing.
  while (MsSince(start) < kQuietLogWaitMs && MsSince(quietSince) < kQuietLogMs) {
    ::poll(nullptr, 0, 50);
    const auto now = sizes();
    if (now != last) {
      last = now;
      quietSince = Clock::now();
    }
  }
}

// Called every svgEvery cycles and once at the end. A player whose log can't be read is left out,
// and the picture is drawn without it.
void Server::WritePicture() {
  if (options_.svgPath.empty()) return;
  std::vector<Belief> beliefs;
  for (const auto& src : options_.beliefs) {
    Belief b;
    b.side = src.side;
    b.unum = src.unum;
    if (ReadBeliefFile(src.path, b)) beliefs.push_back(b);
  }
  // Written aside and renamed, so a viewer never sees half a picture.
  const std::string tmp = options_.svgPath + ".tmp";
  {
    // The inner block closes the stream before the rename, so buffered text is in the file by
    // then.
    std::ofstream out(tmp, std::ios::out | std::ios::trunc);
    out << RenderSvg(world_.Snap(), beliefs);
    if (!out) {
      log_ << "cannot write the picture " << tmp << std::endl;
      return;
    }
  }
  // Both names are in the same directory, so the rename replaces the old picture in one step.
  std::rename(tmp.c_str(), options_.svgPath.c_str());
}

// Returns 1 without a listening socket, otherwise 0 once the game has stopped for whatever reason.
int Server::Run() {
  if (listenFd_ < 0) return 1;
  wallStart_ = Clock::now();
  std::string why;
  while (!ShouldStop(why)) {
    const long before = world_.Cycle();
    if (options_.realtime) RealtimeCycle();
    else SyncCycle();
    // The cycle number stays the same when nobody was active or the cycle was interrupted;
    // counting or drawing it again would repeat the previous one.
    if (world_.Cycle() == before) continue;
    if (world_.PlayMode() == "GameOver") ++gameOverCycles_;
    if (options_.svgEvery > 0 && world_.Cycle() % options_.svgEvery == 0) WritePicture();
    recorder_.Flush();
  }
  world_.Log("stopping: " + why);
  JsonLine line;
  line.Add("cycle", world_.Cycle()).Add("time", world_.Now()).Add("event", "stop").Add("why", why);
  recorder_.Write(line);
  // Players learn that the game is over from the closed connection.
  for (auto& c : conns_) Close(*c, "server stopped");
  conns_.clear();
  // Flushed after the closes, so that anything recorded during them is written too. The picture
  // comes last because players' final output appears only after their connections close.
  recorder_.Flush();
  AwaitQuietLogs();
  WritePicture();
  return 0;
}

}  // namespace practice
