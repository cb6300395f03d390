#pragma once
// Optional sensor noise: small Gaussian errors on what the camera sees, on
// the gyroscope and on the joint angles. Off unless asked for.
#include <random>

#include "practice/vision.h"

namespace practice {

class SensorNoise {
 public:
  SensorNoise(bool on, unsigned seed) : on_(on), rng_(seed) {}
  bool On() const { return on_; }
  // Distance error 0.1 % of the distance, 0.12 degrees on each angle.
  Polar Vision(const Polar& p);
  double GyroRate(double degPerSecond);  // 0.2 degrees per second
  double JointAngle(double deg);         // 0.05 degrees

 private:
  double Gauss(double sigma);
  bool on_;
  std::mt19937 rng_;
};

}  // namespace practice
