#pragma once
// The player's agent cycle driven by a list of perceptor texts, in the order
// the entry point runs it: the first text is parsed, digested and decided on,
// then every later one runs one full cycle (world model, control table,
// timer, decision, command). Everything the player sends goes into a local
// socket and is checked there: every command and every beam must be a
// message the server can read.

#include <string>
#include <vector>

namespace fuzzharness {

struct CycleRun {
  int unum = 7;           // uniform number announced before the texts; 0: none
  bool left = true;       // side announced with it
  std::vector<std::string> messages;
};

// The fuzz input: byte 0 chooses the role (uniform 1, 3, 7, or none announced)
// and the side; the rest are perceptor texts separated by zero bytes (a
// received text never holds one). False when the input is not usable: a
// GameOver text (which ends the process by design) or too many texts.
bool DecodeCycleInput(const std::string& data, CycleRun& run);

// Runs the cycles. True when every message sent was well formed; otherwise
// why tells which message and what is wrong with it.
bool RunAgentCycles(const CycleRun& run, std::string* why);

constexpr std::size_t kMaxCycles = 300;

}  // namespace fuzzharness
