// Leg inverse kinematics of both legs over the poses of a walk: the start
// step and a normal step of the walking engine's own trajectory, sampled
// every cycle.

#include <benchmark/benchmark.h>

#include <vector>

#include "alloc_count.h"
#include "walk/nao.h"
#include "walk/naowalk.h"

namespace bench {

namespace {

// One sample for both legs: hold is the target of the leg that leftHold names, move that of the
// other leg.
struct WalkPose {
  salt::Matrix torso, hold, move;
  bool leftHold;
};

std::vector<WalkPose> WalkPoses() {
  std::vector<WalkPose> poses;
  naowalk.SetParam();
  Trajectory& t = naowalk.mTrajectory;
  for (float s = 0; s <= t.GetTs(); s += 0.02f) {
    WalkPose p;
    p.leftHold = false;
    t.GetStartTrajectoryMatrix(s, p.torso, p.hold, p.move, p.leftHold);
    poses.push_back(p);
  }
  for (int step = 0; step < 2; ++step) {
    // Each normal step is sampled from Tc to 2 * Tc, first with the right leg holding, then with
    // the left.
    for (float s = t.GetTc(); s <= 2 * t.GetTc(); s += 0.02f) {
      WalkPose p;
      p.leftHold = step == 1;
      t.GetTrajectoryMatrix(s, p.torso, p.hold, p.move, p.leftHold);
      poses.push_back(p);
    }
  }
  return poses;
}

void BM_IK_BothLegs_Walk(benchmark::State& state) {
  // Built before the counter is read, so the growth of this vector stays out of the allocs figure.
  const std::vector<WalkPose> poses = WalkPoses();
  std::size_t k = 0;
  int failed = 0;
  const std::uint64_t allocs = AllocationCount();
  for (auto _ : state) {
    const WalkPose& p = poses[k];
    if (!gNao.IK_leg(p.torso, p.hold, p.leftHold)) ++failed;
    if (!gNao.IK_leg(p.torso, p.move, !p.leftHold)) ++failed;
    // Makes the compiler assume that memory is read here, so the solver's stores cannot be
    // dropped.
    benchmark::ClobberMemory();
    if (++k == poses.size()) k = 0;
  }
  state.counters["poses"] = static_cast<double>(poses.size());
  state.counters["allocs"] = static_cast<double>(AllocationCount() - allocs) / static_cast<double>(state.iterations());
  // Failures are only counted inside the loop; a single one marks the whole run as an error.
  if (failed > 0) state.SkipWithError("a walk pose could not be solved");
}
BENCHMARK(BM_IK_BothLegs_Walk)->Name("IK/both-legs-walk-pose");

}  // namespace

}  // namespace bench
