/*
 * Prepares what the benchmarks share: it registers the parse and cycle groups, loads the captured
 * messages from a directory fixed at build time, and sets the player's global state to a known
 * identity. That identity is written to both the world model and the parser, which hold their own
 * copies.
 */
#include "bench_setup.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "perception/msgparse.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

namespace bench {

void RegisterAll() {
  RegisterParseBenchmarks();
  RegisterCycleBenchmarks();
}

std::vector<std::pair<std::string, std::string>> Fixtures() {
  std::vector<std::pair<std::string, std::string>> out;
  const std::string dir = BENCH_FIXTURES_DIR;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      // At least one character must precede the suffix; the length test also keeps size() - 4 from
      // wrapping.
      if (name.size() < 5 || name.compare(name.size() - 4, 4, ".txt") != 0) continue;
      std::ifstream in(dir + "/" + name, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      std::string s = text.str();
      while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
      out.emplace_back(name, s);
    }
    closedir(d);
  }
  std::sort(out.begin(), out.end());
  return out;
}

void BecomeRobot(int unum) {
  static Strategy_Context context;
  // The static object outlives every call, and a container already set is kept.
  if (wm.strategy_container == nullptr) wm.strategy_container = &context;
  wm.SetTeamName("Alpha");
  wm.m_iUnum = unum;
  wm.m_bIsLeft = true;
  wm.InitFlagPos();
  SenseParse.m_iUnum = unum;
  SenseParse.m_bIsLeft = true;
}

}  // namespace bench
