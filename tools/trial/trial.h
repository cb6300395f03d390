#pragma once
// Motion trials against a real server: one robot connects, beams, waits
// until it has landed and settled, then runs one motion or skill every
// cycle. Whether it stayed up, walked or kicked is judged from the server's
// truth by whoever starts the trial; the program only drives the robot.
#include <functional>
#include <string>
#include <vector>

struct Trial {
  std::string name;
  std::string what;
  // Called once per cycle from the first cycle after settling (0, 1, …);
  // returns true when the trial has nothing more to do (the robot is then
  // left standing until the time is up).
  std::function<bool(int iCycle)> step;
};

// Trials register themselves from their own source files.
std::vector<Trial>& TrialTable();

struct TrialRegistration {
  explicit TrialRegistration(Trial t) { TrialTable().push_back(std::move(t)); }
};
