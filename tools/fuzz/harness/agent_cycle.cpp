/*
 * Turns fuzz bytes into a role, a side and a list of texts, feeds the texts one by one to the
 * player's global objects, and after each one empties the other end of a socket pair and checks
 * the frames found there. DecodeCycleInput fills the CycleRun that RunAgentCycles plays. A run
 * resets the globals, attaches a new socket and stops at the first bad message, so why names the
 * cycle that sent it.
 */
#include "harness/agent_cycle.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include "decision/decision.h"
#include "harness/command_text.h"
#include "harness/player_reset.h"
#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "runtime/connection.h"
#include "runtime/robot.h"
#include "worldmodel/worldmodel.h"

namespace fuzzharness {

namespace {

const int kRoles[] = {1, 3, 7, 0};

// The server's end of the player's connection.
int gServerEnd = -1;

void Attach() {
  // The connection takes fds[0] and fds[1] stays here, so just the server's end of the previous
  // run is closed; -1 means there is none.
  if (gServerEnd >= 0) close(gServerEnd);
  int fds[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
    gServerEnd = -1;
    return;
  }
  const int room = 1 << 20;
  setsockopt(fds[0], SOL_SOCKET, SO_SNDBUF, &room, sizeof(room));
  setsockopt(fds[1], SOL_SOCKET, SO_RCVBUF, &room, sizeof(room));
  connection.AttachSocket(fds[0]);
  gServerEnd = fds[1];
}

// Reads every frame the player has sent so far and checks each one.
bool CheckSent(std::size_t cycle, std::string* why) {
  std::string bytes;
  char buf[65536];
  while (true) {
    const ssize_t n = recv(gServerEnd, buf, sizeof(buf), MSG_DONTWAIT);
    // With MSG_DONTWAIT an empty queue gives -1 instead of blocking, so a cycle that sent nothing
    // leaves bytes empty and passes.
    if (n <= 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < 4) {
      if (why) *why = "cycle " + std::to_string(cycle) + ": frame prefix cut off";
      return false;
    }
    uint32_t len = 0;
    // Big-endian: bytes 0 0 1 2 make 258. The cast stops a byte above 0x7f from being
    // sign-extended over the higher bits.
    for (int i = 0; i < 4; ++i) len = (len << 8) | static_cast<unsigned char>(bytes[at + i]);
    at += 4;
    if (bytes.size() - at < len) {
      if (why) *why = "cycle " + std::to_string(cycle) + ": frame text cut off";
      return false;
    }
    const std::string msg = bytes.substr(at, len);
    at += len;
    std::string problem;
    if (!IsWellFormedCycleMessage(msg, &problem)) {
      if (why) *why = "cycle " + std::to_string(cycle) + ": " + problem + "\nin: " + msg;
      return false;
    }
  }
  return true;
}

std::string IdentityMessage(int unum, bool left) {
  return "(time (now 0.00))(GS (unum " + std::to_string(unum) + ") (team " +
         (left ? "left" : "right") + ") (t 0.00) (pm BeforeKickOff))";
}

}  // namespace

bool DecodeCycleInput(const std::string& data, CycleRun& run) {
  if (data.empty()) return false;
  if (data.find("GameOver") != std::string::npos) return false;
  const unsigned char head = static_cast<unsigned char>(data[0]);
  // Head byte 6 gives index 2, uniform 7, and 6 / 4 = 1, the right side.
  run.unum = kRoles[head % 4];
  run.left = (head / 4) % 2 == 0;
  run.messages.clear();
  std::size_t at = 1;
  // at may equal data.size(): a lone head byte, or a trailing zero byte, still yields one last
  // empty text.
  while (at <= data.size()) {
    std::size_t end = data.find('\0', at);
    if (end == std::string::npos) end = data.size();
    run.messages.push_back(data.substr(at, end - at));
    if (run.messages.size() > kMaxCycles) return false;
    at = end + 1;
  }
  return true;
}

bool RunAgentCycles(const CycleRun& run, std::string* why) {
  ResetPlayer();
  Attach();
  if (gServerEnd < 0) return true;  // no socket to be had: nothing to test

  std::vector<std::string> messages;
  if (run.unum != 0) messages.push_back(IdentityMessage(run.unum, run.left));
  messages.insert(messages.end(), run.messages.begin(), run.messages.end());

  for (std::size_t i = 0; i < messages.size(); ++i) {
    // An identity message takes index 0, so the first fuzz text then already goes through
    // robot.Run().
    if (i == 0) {
      SenseParse.Parse(messages[0]);
      wm.UpdateAll();
      decision.Do();
      robot.SendCommand();
    } else {
      wm.MsgFromServer = messages[i];
      SenseParse.Parse(messages[i]);
      robot.Run();
    }
    if (!CheckSent(i, why)) return false;
  }
  return true;
}

}  // namespace fuzzharness
