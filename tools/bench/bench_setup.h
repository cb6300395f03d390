#pragma once
// Shared pieces of the benchmarks.

#include <string>
#include <vector>

namespace bench {

// Registers the benchmarks that depend on data read at start (fixtures).
void RegisterAll();
void RegisterParseBenchmarks();
void RegisterCycleBenchmarks();

// The captured server messages, (file name, text), in name order.
std::vector<std::pair<std::string, std::string>> Fixtures();

// Makes the robot Alpha number `unum`, left side, identity known, as after
// the first message; allocates the team-situation record once.
void BecomeRobot(int unum);

}  // namespace bench
