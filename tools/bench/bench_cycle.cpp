// The whole agent cycle without the network, as the entry point's loop runs
// it: the receive copy, Parse, UpdateAll, ClearControl, the timer, the
// decision, MakeCommand. The messages are recorded first: the player runs
// closed-loop against the kinematic stand-in of scene.h for a warm-up and a
// recording stretch, then the recorded texts are replayed (their server
// times restamped to keep running forward) in the timed loop.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "alloc_count.h"
#include "bench_setup.h"
#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "runtime/timer.h"
#include "scene.h"
#include "walk/naowalk.h"
#include "worldmodel/worldmodel.h"

namespace bench {

namespace {

// What stands in the decision's place for one benchmarked player.
struct Role {
  const char* name;
  int unum;
  double x, y, facing;  // start pose
  double ballX, ballY;
  void (*decide)();
  bool walks;  // the body moves forward while it runs
};

void WalkStraight() { naowalk.ExecuteWalk(0); }

const Role kRoles[] = {
    {"walker", 7, -4, 0.5, 0, 3, -1, WalkStraight, true},
};

std::string gCommand;

// One cycle of the main loop after the receive; `text` stands for the
// receive buffer, `msg` for the loop's string.
void RunCycle(const Role& role, const std::string& text, std::string& msg) {
  msg.assign(text.c_str());
  wm.MsgFromServer = msg;
  SenseParse.Parse(msg);
  msg.clear();
  const double prev = wm.GetServerTime();
  wm.UpdateAll();
  ACT.ClearControl();
  timer.Update(Timer::StepsBetween(prev, wm.GetServerTime()));
  if (wm.GetCmdType() == CMD_NONE) role.decide();
  gCommand = ACT.MakeCommand();
}

// Replaces the server time at the head of a message.
void Restamp(std::string& m, double now) {
  const std::size_t close = m.find("))");
  char head[48];
  std::snprintf(head, sizeof head, "(time (now %.2f", now);
  m.replace(0, close, head);
}

const Role* gRoleOfProcess = nullptr;

void BM_Cycle(benchmark::State& state, const Role* role) {
  // Function-local state of the player lives for the process: one role each.
  if (gRoleOfProcess != nullptr && gRoleOfProcess != role) {
    state.SkipWithError("one player role per process: select it with --benchmark_filter (see run.sh)");
    return;
  }
  static std::vector<std::string> recorded;
  static double nextTime = 0;
  std::string msg;
  if (gRoleOfProcess == nullptr) {
    gRoleOfProcess = role;
    Scene scene(role->unum, role->x, role->y, role->facing, role->ballX, role->ballY);
    // The first message carries the identity; the entry point digests it
    // and answers without a timer step.
    scene.percept.unum = role->unum;
    const std::string first = scene.NextMessage();
    scene.percept.unum = 0;
    wm.SetTeamName("Alpha");
    BecomeRobot(0);
    SenseParse.Parse(first);
    wm.UpdateAll();
    gCommand = ACT.MakeCommand();
    scene.TakeCommands(0);
    const int warmUp = 300, length = 600;
    for (int i = 0; i < warmUp + length; ++i) {
      const std::string text = scene.NextMessage();
      RunCycle(*role, text, msg);
      scene.TakeCommands(role->walks && naowalk.mPhase == NORMAL_STEP ? 0.1 : 0);
      if (i >= warmUp) recorded.push_back(text);
    }
    nextTime = scene.percept.now + 0.02;
  }

  std::size_t k = recorded.size();
  std::uint64_t uncounted = 0;
  const std::uint64_t allocs = AllocationCount();
  for (auto _ : state) {
    if (k == recorded.size()) {
      state.PauseTiming();
      const std::uint64_t before = AllocationCount();
      for (std::string& m : recorded) {
        Restamp(m, nextTime);
        nextTime += 0.02;
      }
      k = 0;
      uncounted += AllocationCount() - before;
      state.ResumeTiming();
    }
    RunCycle(*role, recorded[k++], msg);
    benchmark::DoNotOptimize(gCommand.data());
  }
  state.counters["allocs"] =
      static_cast<double>(AllocationCount() - allocs - uncounted) / static_cast<double>(state.iterations());
  state.counters["cmd_bytes"] = static_cast<double>(gCommand.size());
}

}  // namespace

void RegisterCycleBenchmarks() {
  for (const Role& r : kRoles) {
    benchmark::RegisterBenchmark((std::string("Cycle/") + r.name).c_str(), BM_Cycle, &r);
  }
}

}  // namespace bench
