// Fine positioning on a point facing the opponent goal.
#include <gtest/gtest.h>

#include <algorithm>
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

using testsupport::Names;

int Place(const Vector& target, bool stop = false) { return skill.MicroAdjust(target, stop, false) ? 1 : 0; }

TEST(MicroAdjustTest, AlreadyOnThePointMarksTimeTwice) {
  SkillDriver d;
  d.SetPose(-10, 0.01, 2);
  const Vector target(-10.01, 0, 0);
  const auto calls = d.RunUntilDone([&] { return Place(target); }, 100);
  ASSERT_EQ(calls.back().result, 1);
  EXPECT_EQ(Names(SkillDriver::Begun(calls)), Names({Played::StaticWalk, Played::StaticWalk}));
  // The second cycle starts in the call that ends the first.
  EXPECT_EQ(calls.size(), 25u);
}

TEST(MicroAdjustTest, SideStepsThenSmallStepsThenChecks) {
  SkillDriver d;
  const Vector target(0.1, 0.1, 0);
  const auto calls = d.RunUntilDone([&] { return Place(target); }, 200, [&](const CallRecord& r) {
    // Each gait cycle gets the player where that stage wants it.
    if (timer.IsTimerRun() || r.result) return;
    if (r.out.empty() && wm.m_vSelfPos.Vy < 0.09) d.SetPose(0, 0.095, 0);
    else if (r.out == "ACT.WalkSmall\n") d.SetPose(0.09, 0.095, 0);
  });
  ASSERT_EQ(calls.back().result, 1);
  EXPECT_EQ(Names(SkillDriver::Begun(calls)),
            Names({Played::StaticWalk, Played::MoveOne, Played::WalkSmall, Played::StaticWalk}));
}

// The body drifts to 25 degrees whenever a side step begins; the test turns
// it back to 0 while the positioning waits to restart.
std::vector<CallRecord> DriftingPlacement(SkillDriver& d, bool turnBack, int limit) {
  const Vector target(0, 0.1, 0);
  return d.RunUntilDone([&] { return Place(target); }, limit, [&](const CallRecord& r) {
    if (r.played == Played::MoveOne && r.started) d.SetPose(0, 0, 25);
    else if (turnBack && r.played == Played::None && r.result == 0) d.SetPose(0, 0, 0);
  });
}

TEST(MicroAdjustTest, DriftRestartsFromTheTurnAfterOneWaitingCall) {
  SkillDriver d;
  const auto calls = DriftingPlacement(d, false, 40);
  // 13 calls of marking time; the side step begins in the 13th; drift.
  ASSERT_EQ(calls[12].played, Played::MoveOne);
  EXPECT_EQ(calls[13].played, Played::None) << "waiting";
  EXPECT_EQ(calls[14].played, Played::None) << "restart";
  EXPECT_NE(calls[15].played, Played::None) << "turning at once";
  // The turn takes over the abandoned side step's gait cycle; the first
  // cycle it begins itself is a small turn to the right, back to 0.
  const auto begun = SkillDriver::Begun(std::vector<CallRecord>(calls.begin() + 15, calls.end()));
  ASSERT_FALSE(begun.empty());
  EXPECT_EQ(begun[0], Played::TurnRightSmall);
}

TEST(MicroAdjustTest, GivesUpAfterTheFourthRestart) {
  SkillDriver d;
  const auto calls = DriftingPlacement(d, true, 300);
  ASSERT_EQ(calls.back().result, 1);
  const auto begun = SkillDriver::Begun(calls);
  EXPECT_EQ(std::count(begun.begin(), begun.end(), Played::MoveOne), 4) << Names(begun);
  // The call after the fourth restart gives up, commanding nothing.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls.back().played, Played::None);
  EXPECT_EQ(calls[calls.size() - 2].played, Played::None);
  EXPECT_EQ(calls[calls.size() - 3].played, Played::None);
}

TEST(MicroAdjustTest, StopEndsWithOneMarkingTimeCycle) {
  SkillDriver d;
  const Vector target(0, 0.1, 0);
  EXPECT_EQ(d.Call([&] { return Place(target, true); }).result, 1) << "idle: done at once";
  ASSERT_EQ(d.Call([&] { return Place(target); }).played, Played::StaticWalk);
  // The marking-time cycle just begun is played to its end, then done.
  const auto stops = d.RunUntilDone([&] { return Place(target, true); }, 50);
  ASSERT_EQ(stops.size(), 13u);
  for (size_t i = 0; i + 1 < stops.size(); ++i) EXPECT_EQ(stops[i].played, Played::StaticWalk) << i;
  EXPECT_EQ(stops.back().played, Played::None);
  EXPECT_EQ(stops.back().result, 1);
  EXPECT_EQ(d.Call([&] { return Place(target, true); }).played, Played::None) << "idle again";
}

TEST(StepToPosTest, WithoutTheSideStepsNeverArrives) {
  // dx = 0, dy = 0.05: small backward steps that cannot close dy.
  SkillDriver d;
  const auto calls = d.RunUntilDone([] { return skill.StepToPos(Vector(0, 0.05, 0), false) ? 1 : 0; }, 60);
  EXPECT_EQ(calls.back().result, 0);
  EXPECT_EQ(Names(SkillDriver::Begun(calls)), Names({Played::WalkBackSmall, Played::WalkBackSmall,
                                                     Played::WalkBackSmall, Played::WalkBackSmall,
                                                     Played::WalkBackSmall}));
}

}  // namespace
