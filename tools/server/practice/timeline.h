#pragma once
// The scenario's sequence of play modes, each lasting a number of simulated
// seconds; the last one may last for ever.
#include <string>
#include <vector>

namespace practice {

bool IsKnownPlayMode(const std::string& mode);
// Players may beam only before a kick-off and after a goal.
bool BeamAllowed(const std::string& mode);
// The game clock stands still before the kick-off and after the game.
bool GameClockRuns(const std::string& mode);

struct TimelineEntry {
  std::string mode;
  double seconds;  // negative: until the server stops
};

class Timeline {
 public:
  Timeline();  // BeforeKickOff for ever

  // "Mode:seconds,Mode:seconds,...,Mode"; only the last entry may omit its
  // duration. Leaves the timeline unchanged and explains on failure.
  bool Parse(const std::string& text, std::string& error);

  const std::string& ModeAt(double t) const;
  // Time at which the last entry ends; negative when it never does.
  double End() const;
  const std::vector<TimelineEntry>& Entries() const { return entries_; }

 private:
  std::vector<TimelineEntry> entries_;
};

}  // namespace practice
