#pragma once
#include <string>

namespace testsupport {

// Folder of the perceptor messages captured from the real server (read-only).
std::string FixturesDir();
// The repository's own test data (tests/data).
std::string TestDataDir();
// Build folder, where the player and the practice server executables are.
std::string BinaryDir();
// Whole text of a fixture file, without a trailing newline; empty if missing.
std::string ReadFixture(const std::string& name);

}  // namespace testsupport
