// GameOver ends the process with status 0, whatever the role is doing.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "decision/decision.h"
#include "support/decision_driver.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::DecisionDriver;

class GameOver : public testing::TestWithParam<int> {};

TEST_P(GameOver, EndsTheProcessWithStatusZero) {
  DecisionDriver d(GetParam());
  d.SetPlayMode("PlayOn");
  d.SetBall(1, 1);
  d.Cycle();
  d.SetPlayMode("GameOver");
  EXPECT_EXIT(d.Cycle(), testing::ExitedWithCode(0), "");
}

// GameOver is tested before the fall check and the motion continuation: a
// robot getting up, diving or marking time ends at once.
TEST_P(GameOver, EndsAtOnceWhateverTheRobotIsDoing) {
  struct Case {
    const char* what;
    MOTION_STATE state;
    bool fallen;
  };
  const Case cases[] = {
      {"marking time", STEP_PERIOD, false},
      {"getting up", CLIMB_PERIOD, true},
      {"lying, get-up not yet started", ACTION_READY, true},
      {"diving", CATCH_PERIOD, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecisionDriver d(GetParam());
    d.SetPlayMode("GameOver");
    decision.Motion_State = c.state;
    wm.m_cIsCouch = c.fallen;
    wm.m_bNeedCheckFall = true;
    EXPECT_EXIT(d.Cycle(), testing::ExitedWithCode(0), "");
  }
}

// The goodbye line reaches standard output before the exit, also from a get-up.
TEST_P(GameOver, SaysByeByeOnTheConsole) {
  DecisionDriver d(GetParam());
  d.SetPlayMode("GameOver");
  decision.Motion_State = CLIMB_PERIOD;
  wm.m_cIsGrovel = true;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(fds[1], 1);
    d.Cycle();
    _exit(3);  // not reached when GameOver ends the process
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(out.find(" Bye Bye!\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Roles, GameOver, testing::Values(1, 2, 5));

}  // namespace
