#pragma once
// Real-server tests run only where a server is found. Elsewhere they are
// reported as not run, by name; in CI (CI=true) a missing server fails.
#include <gtest/gtest.h>

#include "support/real_server.h"

#define REQUIRE_REAL_SERVER()                                                                              \
  do {                                                                                                     \
    if (testsupport::RealServerScript().empty()) {                                                         \
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();           \
      if (testsupport::RunningInCI())                                                                      \
        FAIL() << name << ": CI=true and no real server (REALSERVER or ../shared/realserver/server.sh)"; \
      GTEST_SKIP() << name << " NOT RUN: no real server (set REALSERVER or provide ../shared/realserver)"; \
    }                                                                                                      \
  } while (0)
