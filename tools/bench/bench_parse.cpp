// Parse of perceptor messages: every captured server message and a message
// in which all 22 players are in view. Time per message, bytes per second,
// heap allocations per parse, and for the full-vision message the ratio to a
// memchr walk over the same bytes.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstring>

#include "alloc_count.h"
#include "bench_setup.h"
#include "perception/msgparse.h"
#include "scene.h"

namespace bench {

namespace {

// Visits every "(" of the message with memchr: the least a reader that
// looks at each item must do.
int MemchrItems(const std::string& m) {
  const char* p = m.data();
  const char* end = p + m.size();
  int items = 0;
  while ((p = static_cast<const char*>(std::memchr(p, '(', static_cast<size_t>(end - p)))) != nullptr) {
    ++items;
    ++p;
  }
  return items;
}

// One memchr over the whole message for a byte it does not hold: one pass
// at memory speed.
const void* MemchrPass(const std::string& m) { return std::memchr(m.data(), '\n', m.size()); }

// CPU time of this thread in nanoseconds: the machine is shared, so wall
// time would count other processes' turns.
double CpuNs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// CPU nanoseconds per call of f, the best of a few runs.
template <class F>
double BestNs(F f, int reps) {
  double best = 1e30;
  for (int run = 0; run < 7; ++run) {
    const double t0 = CpuNs();
    for (int i = 0; i < reps; ++i) f();
    best = std::min(best, (CpuNs() - t0) / reps);
  }
  return best;
}

// Parses msg over and over as robot `unum`; nanoseconds per parse.
double ParseLoop(benchmark::State& state, const std::string& msg, int unum) {
  BecomeRobot(unum);
  SenseParse.Parse(msg);
  const std::uint64_t allocs = AllocationCount();
  const double t0 = CpuNs();
  for (auto _ : state) {
    SenseParse.Parse(msg);
    benchmark::ClobberMemory();
  }
  const double t1 = CpuNs();
  const double n = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * msg.size()));
  state.counters["bytes"] = static_cast<double>(msg.size());
  state.counters["allocs"] = static_cast<double>(AllocationCount() - allocs) / n;
  return (t1 - t0) / n;
}

void BM_Parse_Fixture(benchmark::State& state, std::string msg) { ParseLoop(state, msg, 1); }

void BM_Parse_FullVision(benchmark::State& state) {
  const std::string msg = Scene::FullVision(7);
  const double ns = ParseLoop(state, msg, 7);
  const double items = BestNs([&] { benchmark::DoNotOptimize(MemchrItems(msg)); }, 2000);
  const double pass = BestNs([&] { benchmark::DoNotOptimize(MemchrPass(msg)); }, 2000);
  state.counters["x_memchr_items"] = ns / items;
  state.counters["x_memchr_pass"] = ns / pass;
}

void BM_MemchrItems_FullVision(benchmark::State& state) {
  const std::string msg = Scene::FullVision(7);
  for (auto _ : state) benchmark::DoNotOptimize(MemchrItems(msg));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * msg.size()));
}

void BM_MemchrPass_FullVision(benchmark::State& state) {
  const std::string msg = Scene::FullVision(7);
  for (auto _ : state) benchmark::DoNotOptimize(MemchrPass(msg));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * msg.size()));
}

}  // namespace

void RegisterParseBenchmarks() {
  for (const auto& f : Fixtures()) {
    std::string name = f.first.substr(0, f.first.size() - 4);
    benchmark::RegisterBenchmark(("Parse/" + name).c_str(), BM_Parse_Fixture, f.second);
  }
  benchmark::RegisterBenchmark("Parse/full-vision-22-players", BM_Parse_FullVision);
  benchmark::RegisterBenchmark("MemchrItems/full-vision-22-players", BM_MemchrItems_FullVision);
  benchmark::RegisterBenchmark("MemchrPass/full-vision-22-players", BM_MemchrPass_FullVision);
}

}  // namespace bench
