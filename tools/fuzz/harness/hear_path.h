#pragma once
// The hear path on arbitrary text: the goalie broadcast search, the opponent
// message search, the replay of a damaged opponent message and the decoding
// of a broadcast, each checked against what its callers rely on.

#include <string>

namespace fuzzharness {

// Byte 0 of data chooses the side and the uniform number; the rest is the
// perceptor text. True when every check holds; otherwise why says which.
bool RunHearPath(const std::string& data, std::string* why);

}  // namespace fuzzharness
