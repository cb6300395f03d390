#pragma once
#include <string>

namespace testsupport {

// The source tree this build was configured from (scripts live there), as
// the build folder's CMake cache records it; empty when it cannot be read.
std::string SourceDir();

}  // namespace testsupport
