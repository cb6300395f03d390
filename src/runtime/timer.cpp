#include "runtime/timer.h"

#include <climits>
#include <cmath>

Timer timer;

int Timer::StepsBetween(double dPrevTime, double dNowTime) {
  const double steps = (dNowTime - dPrevTime) * 50 + 0.0001;
  // A damaged clock value must not overflow the conversion.
  if (!std::isfinite(steps) || steps >= INT_MAX || steps <= INT_MIN) return 0;
  return static_cast<int>(steps);
}
