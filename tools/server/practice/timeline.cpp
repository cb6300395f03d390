/*
 * Turns a scenario's text of play modes into timed entries and tells which mode holds at a given
 * scenario time. Parse checks the names and durations and fills the list; ModeAt and End then add
 * the durations up on each call, since entries store lengths and not start times. Both take a
 * negative duration as endless, which Parse accepts only in the last entry.
 */
#include "practice/timeline.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace practice {

namespace {

const char* const kModes[] = {
    "BeforeKickOff",    "KickOff_Left",      "KickOff_Right",  "PlayOn",
    "KickIn_Left",      "KickIn_Right",      "corner_kick_left", "corner_kick_right",
    "goal_kick_left",   "goal_kick_right",   "offside_left",   "offside_right",
    "free_kick_left",   "free_kick_right",   "Goal_Left",      "Goal_Right",
    "GameOver",
};

}  // namespace

bool IsKnownPlayMode(const std::string& mode) {
  for (const char* m : kModes)
    if (mode == m) return true;
  return false;
}

bool BeamAllowed(const std::string& mode) {
  return mode == "BeforeKickOff" || mode == "Goal_Left" || mode == "Goal_Right";
}

bool GameClockRuns(const std::string& mode) { return mode != "BeforeKickOff" && mode != "GameOver"; }

Timeline::Timeline() : entries_{{"BeforeKickOff", -1}} {}

bool Timeline::Parse(const std::string& text, std::string& error) {
  std::vector<TimelineEntry> entries;
  std::size_t start = 0;
  // The <= lets an empty text or a trailing comma through as an empty part, which is then
  // rejected.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    const std::string part = text.substr(start, comma - start);
    start = comma + 1;
    if (!entries.empty() && entries.back().seconds < 0) {
      error = "only the last play mode may go without a duration";
      return false;
    }
    const std::size_t colon = part.find(':');
    TimelineEntry e{part.substr(0, colon), -1};
    if (!IsKnownPlayMode(e.mode)) {
      error = "unknown play mode '" + e.mode + "'";
      return false;
    }
    if (colon != std::string::npos) {
      const std::string number = part.substr(colon + 1);
      char* end = nullptr;
      errno = 0;
      e.seconds = std::strtod(number.c_str(), &end);
      // strtod stops at the first character it cannot use, so "5s" fails the end check. Zero and
      // negatives are refused because a negative length means endless.
      if (number.empty() || errno || end != number.c_str() + number.size() || !std::isfinite(e.seconds) ||
          e.seconds <= 0) {
        error = "bad duration '" + number + "' for " + e.mode;
        return false;
      }
    }
    entries.push_back(e);
    if (comma == text.size()) break;
  }
  entries_ = entries;
  return true;
}

// With "BeforeKickOff:2,PlayOn:3", time 1.98 gives BeforeKickOff, 2.0 gives PlayOn, and so does
// any time after 5. The list is never empty, so back() is valid.
const std::string& Timeline::ModeAt(double t) const {
  double end = 0;
  for (const auto& e : entries_) {
    if (e.seconds < 0) return e.mode;
    end += e.seconds;
    // A small margin keeps a mode from losing its last cycle to rounding.
    if (t < end - 1e-9) return e.mode;
  }
  return entries_.back().mode;
}

double Timeline::End() const {
  double end = 0;
  for (const auto& e : entries_) {
    if (e.seconds < 0) return -1;
    end += e.seconds;
  }
  return end;
}

}  // namespace practice
