// The checker of what the player sends, used by the fuzz targets: it must
// accept every message the player legitimately writes and refuse those the
// server cannot read.
#include <gtest/gtest.h>

#include <string>

#include "harness/command_text.h"

namespace {

using fuzzharness::IsWellFormedCycleMessage;

TEST(CommandText, AcceptsWhatThePlayerWrites) {
  const std::string good[] = {
      "",
      "(he1 -3.4)(lle2 12)",
      "(he2 0)(rle6 1.23457e+06)(lae1 -0.01)",
      "(he1 1.7)(say #1lABCDEFGHIJKLMNOP)",
      "(say 12345678901234567890)",
      "(beam -3 1.5 90)",
      "(beam -0.123457 1e+06 -180)",
  };
  for (const std::string& m : good) {
    std::string why;
    EXPECT_TRUE(IsWellFormedCycleMessage(m, &why)) << m << ": " << why;
  }
}

TEST(CommandText, RefusesWhatTheServerCannotRead) {
  const std::string bad[] = {
      "(he1 inf)",        "(he1 -nan)",           "(he1 nan)(he2 1)",   "(beam -3 inf 0)",
      "(beam 1 2)",       "(beam 1 2 3 4)",       "(he1 1",             "he1 1)",
      "(he1 1))",         "(he1 (1))",            "(xx9 1)",            "(he1 1.)",
      "(he1 -)",          "(he1 1e)",             "(he1 )",             "(he1)",
      "(say )",           "(say a b)",            "(say a(b)",          "(say 123456789012345678901)",
      "(say ab\x01)",     "(say \xc3\xa9)",       "(say x)(he1 1)",     "(say x)(say y)",
  };
  for (const std::string& m : bad) EXPECT_FALSE(IsWellFormedCycleMessage(m)) << m;
}

}  // namespace
