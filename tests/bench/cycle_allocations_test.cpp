// Heap allocations of the agent cycle in the steady state. Once the player
// has settled, a cycle may allocate only the receive copy (Parse takes its
// text by value); anything more is paid by every player in every cycle.
//
// The messages come from the benchmarks' kinematic stand-in, closed-loop
// with the player's own joint commands, so the walker and the defender walk
// with the model-based walk. This binary counts allocations with the
// benchmarks' replaced global operator new.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "agent_cycle.h"
#include "alloc_count.h"
#include "motion/acthandle.h"
#include "scene.h"
#include "walk/naowalk.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

namespace {

struct Role {
  const char* name;
  int unum;
  bool walks;
  bool hearsOpponent;  // an opponent speaks every cycle (uniform 3 replays it)
};

class CycleAllocations : public ::testing::TestWithParam<Role> {};

TEST_P(CycleAllocations, OnlyTheReceiveCopyOnceSettled) {
  constexpr int kSettle = 600;   // start posture, first steps, first broadcasts
  constexpr int kCounted = 300;  // six seconds of play

  const Role role = GetParam();
  Strategy_Context context{};
  wm.strategy_container = &context;
  wm.SetTeamName("Alpha");
  wm.SetCmdUnum(role.unum);

  bench::Scene scene(role.unum, role.unum == 1 ? -10 : -4, role.unum == 2 ? -3 : 0.5, 0, 5, 1);
  scene.percept.unum = role.unum;
  if (role.hearsOpponent) scene.percept.hearItems = {"(hear 3.00 -35.20 Opp3x-0123456789abcd)"};
  std::string msg, command;
  bench::FirstCycle(scene.NextMessage(), command);
  scene.percept.unum = 0;

  std::uint64_t allocations = 0;
  int legCycles = 0;
  int sayCycles = 0;
  for (int i = 0; i < kSettle + kCounted; ++i) {
    const std::string text = scene.NextMessage();
    const std::uint64_t before = bench::AllocationCount();
    bench::RunCycle(text, msg, command);
    if (i >= kSettle) {
      allocations += bench::AllocationCount() - before;
      legCycles += ACT.HJControl[JID_LLEG_4].bCtrled ? 1 : 0;
      sayCycles += command.find("(say ") != std::string::npos ? 1 : 0;
    }
    scene.TakeCommands(naowalk.mPhase == NORMAL_STEP ? 0.1 : 0);
  }
  wm.strategy_container = nullptr;

  EXPECT_LE(allocations, static_cast<std::uint64_t>(kCounted)) << role.name;
  // The counted cycles must have gone through the walk (and its leg solver).
  if (role.walks) {
    EXPECT_GT(legCycles, kCounted / 4) << role.name;
  }
  // Uniform 3 replays what it hears one cycle in seven.
  if (role.hearsOpponent) {
    EXPECT_GE(sayCycles, kCounted / 7) << role.name;
  }
  EXPECT_FALSE(command.empty());
}

INSTANTIATE_TEST_SUITE_P(Roles, CycleAllocations,
                         ::testing::Values(Role{"walker", 7, true, false}, Role{"defender", 2, true, false},
                                           Role{"goalie", 1, false, false}, Role{"replaying", 3, true, true}),
                         [](const ::testing::TestParamInfo<Role>& info) { return std::string(info.param.name); });

}  // namespace
