/*
 * Gives out folder paths fixed at compile time by macros, and loads fixture text from one of them.
 */
#include "support/test_paths.h"

#include <fstream>
#include <sstream>

namespace testsupport {

std::string FixturesDir() { return AGENT_FIXTURES_DIR; }
std::string TestDataDir() { return AGENT_TEST_DATA_DIR; }
std::string BinaryDir() { return AGENT_BINARY_DIR; }

std::string ReadFixture(const std::string& name) {
  std::ifstream in(FixturesDir() + "/" + name, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  // All trailing line ends go, so "abc\r\n\n" becomes "abc".
  std::string text = ss.str();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace testsupport
