#pragma once
// One agent cycle without the network, as the entry point's loop runs it:
// the receive copy, Parse, UpdateAll, ClearControl, the timer, the decision,
// the command text. Shared by the cycle benchmark and the allocation test.

#include <string>

namespace bench {

// The entry point's digest of the first message: no control reset, no
// timer step. The command text is left in `command`.
void FirstCycle(const std::string& text, std::string& command);

// One cycle of the main loop after the receive; `text` stands for the
// receive buffer, `msg` for the loop's string.
void RunCycle(const std::string& text, std::string& msg, std::string& command);

}  // namespace bench
