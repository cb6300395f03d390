#pragma once
// The shared cycle timer: counts 20 ms simulation steps while a timed motion
// runs. There is one for the whole player, so one timed motion owns it at a time.

#include <cstdint>

class Timer {
 public:
  void SetTimer(long start) {
    count = start;
    flag = true;
  }
  void ClearTimer() {
    flag = false;
    count = 0;
  }
  long GetTime() const { return static_cast<long>(count); }
  bool IsTimerRun() const { return flag; }
  // Advances a running timer by the given number of steps.
  void Update(int steps) {
    if (flag) count += steps;
  }

  // Number of 20 ms steps between two server times (seconds), truncated;
  // the small margin keeps a 0.02 s difference from rounding down to 0.
  static int StepsBetween(double dPrevTime, double dNowTime);

 private:
  int64_t count = 0;
  bool flag = false;
};

extern Timer timer;
