/*
 * Adds Gaussian errors to readings, or returns them unchanged when noise is off.
 */
#include "practice/noise.h"

namespace practice {

double SensorNoise::Gauss(double sigma) {
  // Rebuilt per call, so the generator is the only random state.
  std::normal_distribution<double> d(0.0, sigma);
  return d(rng_);
}

Polar SensorNoise::Vision(const Polar& p) {
  if (!on_) return p;
  return {p.dist * (1 + Gauss(0.001)), p.hor + Gauss(0.12), p.ver + Gauss(0.12)};
}

double SensorNoise::GyroRate(double v) { return on_ ? v + Gauss(0.2) : v; }
double SensorNoise::JointAngle(double v) { return on_ ? v + Gauss(0.05) : v; }

}  // namespace practice
