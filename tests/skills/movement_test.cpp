// Turning, marking time, getting up, stopping a walk.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "motion/acthandle.h"
#include "runtime/timer.h"
#include "skills/skill.h"
#include "support/skill_driver.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::CallRecord;
using testsupport::Played;
using testsupport::SkillDriver;

std::vector<Played> P(std::initializer_list<Played> l) { return l; }

using testsupport::Names;

TEST(NormalizeAngTest, FoldsIntoHalfTurnEitherSide) {
  struct Case { double in, out; };
  const Case cases[] = {{190, -170}, {-190, 170}, {180, 180}, {-180, -180}, {540, 180}, {725, 5}, {-725, -5}, {30, 30}};
  for (const Case& c : cases) {
    double a = c.in;
    EXPECT_DOUBLE_EQ(Skill::NormalizeAng(a), c.out) << c.in;
    EXPECT_DOUBLE_EQ(a, c.out) << "in place, " << c.in;
  }
}

TEST(NormalizeAngTest, AbsurdValuesReturnWithoutHanging) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double in : {1e300, -1e300, inf, -inf, std::nan("")}) {
    double a = in;
    const double out = Skill::NormalizeAng(a);
    EXPECT_TRUE(std::isnan(out) || std::fabs(out) <= 180) << in;
  }
}

TEST(TurnToTest, WithinFiveDegreesReturnsAtOnceCommandingNothing) {
  struct Case { double body, target; };
  const Case cases[] = {{0, 4.9}, {0, -4.9}, {10, 14.5}, {-170, -174}};
  for (const Case& c : cases) {
    SkillDriver d;
    d.SetPose(0, 0, c.body);
    const CallRecord r = d.Call([&] { return skill.TurnTo(c.target, false); });
    EXPECT_EQ(r.result, 1) << c.body << " -> " << c.target;
    EXPECT_EQ(r.played, Played::None);
  }
}

// The body reaches the script's angles one after the other, each just before
// the last call of a gait cycle (the call that sees the cycle end); the skill
// is called until it reports done.
struct TurnCase {
  double body, target;
  std::vector<double> bodyAfterCycle;
  std::vector<Played> turns;
};

std::vector<CallRecord> RunTurn(SkillDriver& d, const TurnCase& c, const std::function<int()>& call) {
  d.SetPose(0, 0, c.body);
  size_t k = 0;
  return d.RunUntilDone(call, 400, [&](const CallRecord& r) {
    (void)r;
    const bool lastCallNext = timer.IsTimerRun() && timer.GetTime() == 11;
    if (lastCallNext && k < c.bodyAfterCycle.size()) d.SetPose(0, 0, c.bodyAfterCycle[k++]);
  });
}

TEST(TurnToLiteTest, CycleSizesFollowTheRemainingError) {
  const TurnCase cases[] = {
      // Over 40 degrees: large cycles while 10 or more remain; 7 left at the
      // end of a cycle earns one last small cycle.
      {0, 60, {20, 40, 53}, P({Played::TurnLeftLarge, Played::TurnLeftLarge, Played::TurnLeftLarge, Played::TurnLeftSmall})},
      {0, -60, {-20, -40, -53}, P({Played::TurnRightLarge, Played::TurnRightLarge, Played::TurnRightLarge, Played::TurnRightSmall})},
      // The last cycle ends the turn whatever remains after it.
      {0, 50, {41, 30}, P({Played::TurnLeftLarge, Played::TurnLeftSmall})},
      // Under 5 left at the end of a cycle: done.
      {0, 60, {20, 40, 57}, P({Played::TurnLeftLarge, Played::TurnLeftLarge, Played::TurnLeftLarge})},
      // Up to 40: small cycles only; exactly 10 left is not yet the last.
      {0, 30, {10, 20, 24, 27},
       P({Played::TurnLeftSmall, Played::TurnLeftSmall, Played::TurnLeftSmall, Played::TurnLeftSmall})},
      // Across the +-180 seam the short way round.
      {170, -170, {178, -176}, P({Played::TurnLeftSmall, Played::TurnLeftSmall, Played::TurnLeftSmall})},
      // Under 3: nothing to do.
      {0, 2.9, {}, P({})},
  };
  for (const TurnCase& c : cases) {
    SkillDriver d;
    const auto calls = RunTurn(d, c, [&] { return skill.TurnToLite(c.target, false); });
    ASSERT_EQ(calls.back().result, 1) << c.body << " -> " << c.target;
    EXPECT_EQ(Names(SkillDriver::Begun(calls)), Names(c.turns)) << c.body << " -> " << c.target;
    EXPECT_EQ(calls.size(), c.turns.empty() ? 1u : 13 * c.turns.size()) << "true in the call ending the last cycle";
  }
}

TEST(TurnToTest, TurnsThenMarksTimeTwice) {
  SkillDriver d;
  const TurnCase c{0, 30, {10, 20, 28}, {}};  // three small cycles
  const auto calls = RunTurn(d, c, [&] { return skill.TurnTo(c.target, false); });
  ASSERT_EQ(calls.back().result, 1);
  EXPECT_EQ(Names(SkillDriver::Begun(calls)),
            Names(P({Played::TurnLeftSmall, Played::TurnLeftSmall, Played::TurnLeftSmall, Played::StaticWalk,
                     Played::StaticWalk})));
  // The next turn starts afresh: already facing, done at once.
  EXPECT_EQ(d.Call([&] { return skill.TurnTo(28, false); }).result, 1);
}

TEST(TurnToTest, ResetAbandonsATurnHalfWay) {
  SkillDriver d;
  d.SetPose(0, 0, 0);
  for (int i = 0; i < 5; ++i) d.Call([] { return skill.TurnTo(90, false); });
  EXPECT_EQ(d.Call([] { return skill.TurnTo(0, true); }).result, 1);
  // Without the reset the turn toward 90 would go on; now a target within 5
  // degrees of the body is done at once.
  EXPECT_EQ(d.Call([] { return skill.TurnTo(3, false); }).result, 1);
}

TEST(StaticWalkTest, CountsWholeGaitCycles) {
  for (int n : {1, 2, 3}) {
    SkillDriver d;
    const auto calls = d.RunUntilDone([&] { return skill.StaticWalk(n, false); }, 100);
    EXPECT_EQ(calls.size(), 13u * n) << n;
    EXPECT_EQ(SkillDriver::Begun(calls).size(), static_cast<size_t>(n));
  }
}

TEST(ClimbTest, StandsUpMarksTimeThenReportsOneCallLater) {
  SkillDriver d;
  wm.m_cIsCouch = true;  // lying face up
  const auto calls = d.RunUntilDone([] { return skill.Climb(); }, 2000);
  ASSERT_EQ(calls.back().result, 1);
  const auto begun = SkillDriver::Begun(calls);
  ASSERT_FALSE(begun.empty());
  EXPECT_EQ(begun.back(), Played::StaticWalk);
  // The marking-time cycle began 13 calls before the one that reports.
  ASSERT_GE(calls.size(), 14u);
  EXPECT_TRUE(calls[calls.size() - 14].started);
  EXPECT_EQ(calls.back().played, Played::None);
}

TEST(WalkStopTest, BringsEachWalkingModeToRest) {
  struct Case {
    int walkType;
    std::vector<Played> motions;
    size_t calls;
  };
  const Case cases[] = {
      {0, {}, 1},
      {1, P({Played::WalkSmall}), 14},
      {-1, P({Played::WalkBackSmall}), 14},
      {2, P({Played::StopWalk, Played::StopWalk, Played::StaticWalk}), 39},
      {-2, P({Played::StopWalkBack, Played::StopWalkBack, Played::StopWalkBack, Played::StaticWalk}), 52},
  };
  for (const Case& c : cases) {
    SkillDriver d;
    skill.m_iWalkType = c.walkType;
    const auto calls = d.RunUntilDone([] { return skill.WalkStop(false); }, 200);
    EXPECT_EQ(Names(SkillDriver::Begun(calls)), Names(c.motions)) << c.walkType;
    EXPECT_EQ(calls.size(), c.calls) << c.walkType;
    EXPECT_EQ(calls.back().played, Played::None) << "reported one call after the motion";
    EXPECT_EQ(skill.m_iWalkType, c.walkType) << "the walking mode is left alone";
    // Called again, the small-step modes play one more cycle.
    const auto again = d.RunUntilDone([] { return skill.WalkStop(false); }, 200);
    if (std::abs(c.walkType) == 1) {
      EXPECT_EQ(again.size(), 14u) << c.walkType;
    }
  }
}

TEST(BeamTest, CompletedBeamSequenceResetsTheSkills) {
  SkillDriver d;
  d.SetPose(0, 0, 0);
  for (int i = 0; i < 5; ++i) d.Call([] { return skill.TurnTo(90, false); });
  testing::internal::CaptureStdout();
  ASSERT_TRUE(ACT.Beam(Vector(-1, 0, 0), 1, false));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(d.Call([] { return skill.TurnTo(3, false); }).result, 1);
}

}  // namespace
