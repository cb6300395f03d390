/*
 * Finds the source folder by scanning the build folder's CMake cache for the entry that records
 * it, returning the text after the key.
 */
#include "support/source_dir.h"

#include <fstream>

#include "support/test_paths.h"

namespace testsupport {

std::string SourceDir() {
  static const std::string kKey = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  std::ifstream cache(BinaryDir() + "/CMakeCache.txt");
  std::string line;
  while (std::getline(cache, line))
    if (line.compare(0, kKey.size(), kKey) == 0) return line.substr(kKey.size());
  return std::string();
}

}  // namespace testsupport
