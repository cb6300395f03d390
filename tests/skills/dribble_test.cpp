// Dribbling through the ball toward the gate in front of the goal.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/timer.h"
#include "skills/skill.h"
#include "support/skill_driver.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::CallRecord;
using testsupport::Played;
using testsupport::SkillDriver;

CallRecord Dribble(SkillDriver& d, bool clear = false) {
  return d.Call([&] { return skill.DaiQiu3(clear) ? 1 : 0; });
}

TEST(DaiQiu3Test, ResetCommandsNothing) {
  SkillDriver d;
  d.SetBall(0.5, 0);
  for (int i = 0; i < 3; ++i) Dribble(d);
  const CallRecord r = Dribble(d, true);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.played, Played::None);
}

TEST(DaiQiu3Test, InLineWalksOnThroughTheBall) {
  // The ball 0.3 ahead. In line with the gate the walk aims 0.2 beyond the
  // ball (0.5 away: the walking engine); out of line it aims 0.2 behind the
  // ball on the line from the gate (under 0.15 away: reached at once, so
  // the turn to the ball follows).
  struct Case { double ballY; Played first; };
  const Case cases[] = {{0.015, Played::WalkEngine}, {0.1, Played::TurnLeftSmall}};
  for (const Case& c : cases) {
    SkillDriver d;
    d.SetBall(0.3, c.ballY);
    const CallRecord r = Dribble(d);
    EXPECT_EQ(r.result, 0) << c.ballY;
    EXPECT_EQ(r.played, c.first) << c.ballY;
  }
}

TEST(DaiQiu3Test, BesideTheBallGoesBehindItTurnsThenWalksThrough) {
  SkillDriver d;
  d.SetBall(0.5, 0);
  // Facing the point behind the ball, (0.3, 0): straight off with the engine.
  d.SetPose(0, 1, std::atan2(-1, 0.3) * 180 / 3.141592653589793);
  for (int i = 0; i < 3; ++i) {
    const CallRecord r = Dribble(d);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.played, Played::WalkEngine);
  }
  // Arrived near that point, still out of line and facing +x.
  d.SetPose(0.3, 0.1, 0);
  const double toBall = std::atan2(-0.1, 0.2) * 180 / 3.141592653589793;
  const auto calls = d.RunUntilDone([&] { return skill.DaiQiu3(false) ? 1 : 0; }, 200, [&](const CallRecord&) {
    if (timer.IsTimerRun() && timer.GetTime() == 11 && std::fabs(wm.m_dBodyAng) < 1) d.SetPose(0.3, 0.1, toBall);
  });
  ASSERT_EQ(calls.back().result, 1);
  EXPECT_EQ(SkillDriver::Begun(calls),
            (std::vector<Played>{Played::TurnRightSmall, Played::StaticWalk, Played::StaticWalk}));
  // Now in line behind the ball: the next run walks through it.
  d.SetPose(0.3, 0, 0);
  EXPECT_EQ(Dribble(d).played, Played::WalkEngine);
}

}  // namespace
