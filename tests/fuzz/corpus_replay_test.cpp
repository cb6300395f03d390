// Every input of the fuzz corpora, replayed through the fuzz harnesses in
// the ordinary and the sanitizer builds: the seeds and every input that once
// made a target fail stay checked without a fuzzing run.
#include <dirent.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/agent_cycle.h"
#include "harness/frame_stream.h"
#include "harness/hear_path.h"

namespace {

// Feeds stored fuzz inputs to the harnesses as ordinary tests, one corpus directory per target.
// Each test lists its directory, reads every file whole and hands the bytes to its harness, naming
// the path when a check fails. A directory that cannot be opened yields an empty list, which the
// tests treat as a failure, so a wrong corpus path cannot pass unnoticed.
std::vector<std::string> CorpusFiles(const std::string& target) {
  std::vector<std::string> files;
  const std::string dir = std::string(AGENT_FUZZ_CORPUS_DIR) + "/" + target;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return files;
  while (dirent* e = readdir(d)) {
    // Skipping names with a leading dot drops the "." and ".." entries along with hidden files.
    if (e->d_name[0] != '.') files.push_back(dir + "/" + e->d_name);
  }
  closedir(d);
  return files;
}

std::string ReadAll(const std::string& path) {
  // Binary mode keeps the bytes exactly as stored, with no newline translation.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(CorpusReplay, FrameReaderFindsExactlyTheFrames) {
  const std::vector<std::string> files = CorpusFiles("frames");
  ASSERT_FALSE(files.empty());
  for (const std::string& path : files) {
    const std::string stream = ReadAll(path);
    const fuzzharness::FrameReadResult got = fuzzharness::ReadFramesFrom(stream);
    ASSERT_EQ(got.written, stream.size()) << path;
    EXPECT_TRUE(got.endSeen) << path;
    EXPECT_EQ(got.frames, fuzzharness::ReferenceFrames(stream)) << path;
  }
}

TEST(CorpusReplay, HearPath) {
  const std::vector<std::string> files = CorpusFiles("hear");
  ASSERT_FALSE(files.empty());
  for (const std::string& path : files) {
    std::string why;
    EXPECT_TRUE(fuzzharness::RunHearPath(ReadAll(path), &why)) << path << ": " << why;
  }
}

TEST(CorpusReplay, AgentCycleSendsOnlyReadableMessages) {
  const std::vector<std::string> files = CorpusFiles("cycle");
  ASSERT_FALSE(files.empty());
  for (const std::string& path : files) {
    fuzzharness::CycleRun run;
    // Input that does not decode into a run is passed over, not counted as a failure.
    if (!fuzzharness::DecodeCycleInput(ReadAll(path), run)) continue;
    std::string why;
    EXPECT_TRUE(fuzzharness::RunAgentCycles(run, &why)) << path << ": " << why;
  }
}

}  // namespace
