// Kicking, the steps of the kick approach, and the approach state machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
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

const Vector kGoal(10, 0, 0);

// Camera angles (degrees) of the own feet relative to the ball: raw
// horizontal (x) and vertical (y) differences; the ball lies at distance px.
void Feet(SkillDriver& d, double rx, double ry, double lx, double ly, double px = 0.45, bool seen = true) {
  const double ballPz = -30;
  d.SeeFeet(Polar(px, 0, ballPz), Polar(0.4, rx, ballPz + ry), Polar(0.4, lx, ballPz + ly), seen);
}

std::vector<std::string> Lines(const std::vector<CallRecord>& calls) {
  std::vector<std::string> out;
  for (const CallRecord& r : calls) {
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
  }
  return out;
}

size_t Count(const std::vector<std::string>& lines, const std::string& text) {
  return std::count(lines.begin(), lines.end(), text);
}

// The walking engine reports its start posture without a line end, so the
// line printed next may follow it on the same line.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// True when `wanted` occurs in `lines` in this order (other lines between).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  size_t k = 0;
  for (const std::string& l : lines)
    if (k < wanted.size() && l == wanted[k]) ++k;
  return k == wanted.size();
}

TEST(KickBallTest, KicksWithTheFootLaterallyNearerTheBall) {
  struct Case { double rx, lx; bool rightLeg; };
  const Case cases[] = {{10, 2, false}, {2, 10, true}, {-12, 5, false}, {-3, 3, false}, {4, -9, true}};
  for (const Case& c : cases) {
    SkillDriver d;
    Feet(d, c.rx, -18, c.lx, -18);
    double right = 0, left = 0;  // fastest hip pitch of each leg during the kick
    for (int i = 0; i < 100; ++i) {
      const CallRecord r = d.Call([] { return skill.KickBall(false); });
      right = std::max(right, r.velocity[JID_RLEG_3]);
      left = std::max(left, r.velocity[JID_LLEG_3]);
    }
    EXPECT_EQ(right > left, c.rightLeg) << c.rx << " " << c.lx;
  }
}

TEST(StepToKickTest, DecidesInThreeCallsThenSteps) {
  struct Case {
    const char* what;
    double yaw, rx, ry, px;
    bool doneAtOnce;
    Played motion;
    double hipTarget;  // right hip pitch of a single step's second window
  };
  const Case cases[] = {
      {"at kicking distance", 0, 0, -22, 0.45, true, Played::None, 0},
      {"the neck turned: forward offset from the lateral angle", 90, 22, 0, 0.45, true, Played::None, 0},
      {"too close, ball far", 0, 0, -10, 0.6, false, Played::Step, 33},
      {"too close, ball near", 0, 0, -10, 0.3, false, Played::Step, 33},
      {"too far, ball near", 0, 0, -25, 0.3, false, Played::Step, 26},
      {"too far, ball within the approach's reach", 0, 0, -25, 0.6, false, Played::Step, 26},
      {"too far, ball sighted at the approach's limit", 0, 0, -25, 0.8, false, Played::Step, 26},
      {"too far, ball beyond the approach's reach", 0, 0, -25, 0.85, false, Played::Walk, 0},
      {"neck turned the other way", -90, 18, 0, 0.3, false, Played::Step, 33},
  };
  for (const Case& c : cases) {
    SkillDriver d;
    d.SetPose(0, 0, 0, c.yaw);
    Feet(d, c.rx, c.ry, 40, 0, c.px);
    const auto first = d.Call([] { return skill.StepToKick(kGoal, false); });
    EXPECT_EQ(first.result == 1, c.doneAtOnce) << c.what;
    if (c.doneAtOnce) continue;
    std::vector<CallRecord> calls{first};
    for (int i = 0; i < 8; ++i) calls.push_back(d.Call([] { return skill.StepToKick(kGoal, false); }));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(calls[i].played, Played::None) << c.what << ", call " << i + 1;
    EXPECT_TRUE(calls[3].started) << c.what;
    EXPECT_EQ(calls[3].played, c.motion) << c.what;
    if (c.motion == Played::Step) {
      EXPECT_NEAR(calls[7].velocity[JID_RLEG_3] / (0.3 * 0.85), c.hipTarget, 1e-9) << c.what;
    }
  }
}

TEST(StepToKickTest, GivesUpAfterTenCallsWithoutTheBall) {
  SkillDriver d;
  Feet(d, 0, -25, 40, 0, 0.45, false);
  const auto calls = d.RunUntilDone([] { return skill.StepToKick(kGoal, false); }, 50);
  EXPECT_EQ(calls.size(), 10u);
  EXPECT_EQ(calls.back().result, 1);
}

TEST(StepToKickTest, FinishesTheRunningCycleOnceAtDistance) {
  SkillDriver d;
  Feet(d, 0, -10, 40, 0, 0.3);
  std::vector<CallRecord> calls;
  for (int i = 0; i < 6; ++i) calls.push_back(d.Call([] { return skill.StepToKick(kGoal, false); }));
  Feet(d, 0, -21.5, 40, 0, 0.3);  // at distance while the step (begun at call 4) runs
  const auto rest = d.RunUntilDone([] { return skill.StepToKick(kGoal, false); }, 50);
  ASSERT_EQ(rest.back().result, 1);
  // Three calls deciding, the step's 15 calls (steps 0 to 14), then done.
  EXPECT_EQ(calls.size() + rest.size(), 3u + 15u + 1u);
}

TEST(MoveOutBallTest, SideStepsUntilThreeTenthsOffTheLine) {
  struct Case { double y; bool doneAtOnce; Played step; };
  const Case cases[] = {{0.3, true, Played::None}, {-0.3, true, Played::None}, {0.2, false, Played::MoveOne},
                        {-0.05, false, Played::MoveOther}, {0.29, false, Played::MoveOne}};
  for (const Case& c : cases) {
    SkillDriver d;
    d.SetBall(0, 0);
    d.SetPose(0, c.y, 0);
    const CallRecord r = d.Call([] { return skill.MoveOutBall(kGoal, false); });
    EXPECT_EQ(r.result == 1, c.doneAtOnce) << c.y;
    EXPECT_EQ(r.played, c.step) << c.y;
  }
}

TEST(MoveOutBallTest, EndsWithTheStepThatGotThere) {
  SkillDriver d;
  d.SetBall(0, 0);
  d.SetPose(0, 0.2, 0);
  const auto calls = d.RunUntilDone([] { return skill.MoveOutBall(kGoal, false); }, 100, [&](const CallRecord& r) {
    if (r.started) d.SetPose(0, 0.35, 0);  // out during the first step
  });
  EXPECT_EQ(calls.size(), 14u) << "the step's 13 calls, then done";
  EXPECT_EQ(calls.back().result, 1);
}

TEST(MoveToKickTest, SideStepsTowardTheNearerFoot) {
  struct Case { double rx, lx; bool doneAtOnce; Played step; };
  const Case cases[] = {{2.5, 20, true, Played::None},    {20, -2.9, true, Played::None},
                        {6, 14, false, Played::MoveOther}, {-6, 14, false, Played::MoveOne},
                        {14, 6, false, Played::MoveOther}, {14, -6, false, Played::MoveOne},
                        {-5, 5, false, Played::MoveOne}};  // a tie goes to the right foot
  for (const Case& c : cases) {
    SkillDriver d;
    Feet(d, c.rx, -25, c.lx, -25);
    const CallRecord r = d.Call([] { return skill.MoveToKick(kGoal, false); });
    EXPECT_EQ(r.result == 1, c.doneAtOnce) << c.rx << " " << c.lx;
    EXPECT_EQ(r.played, c.step) << c.rx << " " << c.lx;
  }
}

// The approach scene: ball at the centre spot, the shot toward (10, 0).
struct Approach {
  SkillDriver d;
  explicit Approach(double x, double y, double facing = 0) {
    d.SetBall(0, 0);
    d.SetPose(x, y, facing);
    Feet(d, 6, -25, 14, -25);
  }
  CallRecord Call(bool stop = false, bool clear = false) {
    return d.Call([&] { return skill.MicroAdjustForShoot(kGoal, stop, clear) ? 1 : 0; });
  }
  std::vector<CallRecord> Run(int limit, const std::function<void(const CallRecord&)>& between = nullptr) {
    return d.RunUntilDone([] { return skill.MicroAdjustForShoot(kGoal, false, false) ? 1 : 0; }, limit, between);
  }
};

TEST(MicroAdjustForShootTest, FromBehindTheBallSideStepsStepsMarksTimeAndKicks) {
  Approach a(-0.3, 0);
  a.d.followJoints = true;
  int stepCalls = 0;
  const auto calls = a.Run(2000, [&](const CallRecord& r) {
    if (r.out.find("MoveToKick") != std::string::npos && !timer.IsTimerRun()) Feet(a.d, 4, -25, 14, -25);
    if (r.out.find("StepToKick-") != std::string::npos && ++stepCalls == 8) Feet(a.d, 4, -21.5, 14, -25);
  });
  ASSERT_EQ(calls.back().result, 1);
  const auto lines = Lines(calls);
  EXPECT_TRUE(InOrder(lines, {"-----------4", "bMicroAdjust1", "-------------------bMicroAdjust7",
                              "------------bMicroAdjust3", "-------------------MoveToKick",
                              "----------------------bMicroAdjust4", "---------------------StaticWalk",
                              "bMicroAdjust6", "---------------------KICK"}))
      << testing::PrintToString(lines);
  EXPECT_EQ(Count(lines, "-----------4"), 1u) << "the area is checked once";
  EXPECT_EQ(Count(lines, "------------------bMicroAdjust2"), 0u) << "no step out of the line from behind";
  EXPECT_EQ(Count(lines, "---------------------AGAIN"), 0u);
  EXPECT_TRUE(EndsWith(lines.back(), "CLEAR")) << lines.back();
  // Idle again: the next approach checks the area afresh.
  EXPECT_NE(a.Call().out.find("-----------4"), std::string::npos);
}

// Beside the ball and facing along the shot, the player backs off in small
// steps, each gait cycle played out, until 0.25 m behind the ball, and then
// starts again from behind it (side steps toward the ball). It never kicks
// from beside the ball. Each row: where the player stands beside the ball,
// and how far each backward gait cycle carries it.
TEST(MicroAdjustForShootTest, BesideTheBallBacksOffBehindItThenStartsAgain) {
  struct Case {
    double x, y;      // the player; ball at (0, 0), the shot along +x
    double perCycle;  // m moved back by each backward gait cycle
    int cycles;       // expected backward gait cycles
  };
  const Case cases[] = {{0, 0.4, 0.07, 4}, {-0.1, -0.45, 0.07, 3}, {0.1, 0.35, 0.1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    Approach a(c.x, c.y);
    a.d.followJoints = true;
    double x = c.x;
    int cycles = 0;  // backward gait cycles begun
    std::vector<CallRecord> calls;
    for (int i = 0; i < 3000; ++i) {
      calls.push_back(a.Call());
      ASSERT_EQ(calls.back().out.find("KICK"), std::string::npos) << "kicked beside the ball, call " << i;
      if (calls.back().out.find("AGAIN") != std::string::npos) break;
      if (calls.back().started && calls.back().out.find("BackOff") != std::string::npos) {
        ++cycles;
        x -= c.perCycle;
        a.d.SetPose(x, c.y, 0);
      }
    }
    const auto lines = Lines(calls);
    ASSERT_EQ(Count(lines, "---------------------AGAIN"), 1u) << "started again once behind the ball";
    EXPECT_LE(x, -0.25);
    EXPECT_GT(x, -0.25 - c.perCycle);
    EXPECT_EQ(cycles, c.cycles);
    EXPECT_EQ(SkillDriver::Begun(calls).front(), Played::WalkBackSmall);
    EXPECT_EQ(calls[calls.size() - 2].played, Played::None) << "the last backward gait cycle was played to its end";
    EXPECT_EQ(calls.back().played, Played::None);
    // From behind the ball the next try takes the side steps toward it.
    const CallRecord next = a.Call();
    EXPECT_NE(next.out.find("-----------4"), std::string::npos);
    EXPECT_NE(next.out.find("MoveToKick"), std::string::npos) << next.out;
  }
}

TEST(MicroAdjustForShootTest, NoFootInPlaceAfterTheStepsRestartsUntilItKicksRegardless) {
  // Level with the ball, the right foot in line with it (no side steps), at
  // the kicking angle, but the ball seen 0.6 m from the camera: neither
  // kickability test ever passes.
  Approach a(-0.15, 0);
  Feet(a.d, 2, -21.5, 14, -21.5, 0.6);
  a.d.followJoints = true;
  const auto calls = a.Run(5000);
  ASSERT_EQ(calls.back().result, 1);
  const auto lines = Lines(calls);
  EXPECT_EQ(Count(lines, "---------------------AGAIN"), 8u);
  EXPECT_EQ(Count(lines, "bMicroAdjust6"), 8u) << "one kickability test per try";
  EXPECT_TRUE(InOrder(lines, {"bMicroAdjust6", "---------------------AGAIN", "---------------------KICK"}));
  EXPECT_TRUE(EndsWith(lines.back(), "CLEAR")) << lines.back();
}

// Level with the ball as from behind it: with the ball well ahead of the
// foot and beside it, the approach side-steps toward the foot nearer the
// ball; with the ball hardly ahead of the foot it does not (the step would
// hit it).
TEST(MicroAdjustForShootTest, LevelWithTheBallSideStepsToIt) {
  struct Case {
    double x;        // the player at (x, 0), ball at (0, 0)
    double forward;  // vertical camera angle of the feet below the ball
    bool sideSteps;
  };
  const Case cases[] = {{-0.15, -21.5, true}, {-0.3, -21.5, true}, {-0.15, -10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.forward);
    Approach a(c.x, 0);
    Feet(a.d, 10, c.forward, 14, c.forward);
    std::vector<CallRecord> calls;
    for (int i = 0; i < 3; ++i) calls.push_back(a.Call());
    const auto lines = Lines(calls);
    EXPECT_EQ(Count(lines, "-------------------MoveToKick") > 0, c.sideSteps);
    const auto begun = SkillDriver::Begun(calls);
    EXPECT_EQ(!begun.empty() && begun.front() == Played::MoveOther, c.sideSteps) << testing::PrintToString(begun);
  }
}

TEST(MicroAdjustForShootTest, FarFromTheBallReturnsWithoutResetting) {
  Approach a(-0.3, 0);
  for (int i = 0; i < 3; ++i) a.Call();
  a.d.SetBall(1.5, 0);
  for (bool clear : {true, false}) {
    const CallRecord far = a.Call(false, clear);
    EXPECT_EQ(far.result, 1);
    EXPECT_EQ(far.out, "MicroAdjustForShoot\n");
  }
  a.d.SetBall(0, 0);
  const CallRecord back = a.Call();
  EXPECT_EQ(back.result, 0);
  EXPECT_EQ(back.out.find("-----------4"), std::string::npos) << "the approach goes on where it was";
  EXPECT_NE(back.out.find("bMicroAdjust3"), std::string::npos);
}

TEST(MicroAdjustForShootTest, StopEndsABegunApproachWithOneMarkingTimeCycle) {
  Approach a(-0.3, 0);
  EXPECT_EQ(a.Call(true).result, 1) << "nothing begun: done at once";
  for (int i = 0; i < 13; ++i) a.Call();  // one whole side step
  ASSERT_FALSE(timer.IsTimerRun());
  std::vector<CallRecord> stops;
  for (int i = 0; i < 20 && (stops.empty() || stops.back().result == 0); ++i) stops.push_back(a.Call(true));
  ASSERT_EQ(stops.back().result, 1);
  EXPECT_EQ(stops.size(), 14u);
  EXPECT_EQ(SkillDriver::Begun(stops), std::vector<Played>{Played::StaticWalk});
  EXPECT_EQ(stops.back().played, Played::None);
  for (const CallRecord& r : stops) EXPECT_EQ(r.out, "-----------------------STOP\n");
  const CallRecord idle = a.Call(true);
  EXPECT_EQ(idle.result, 1);
  EXPECT_EQ(idle.played, Played::None);
  EXPECT_NE(a.Call().out.find("-----------4"), std::string::npos) << "reset by the stop";
}

TEST(MicroAdjustForShootTest, BallLostForMoreThanThirtyCallsEndsTheApproach) {
  Approach a(-0.3, 0, 0);  // facing the kick direction: no turn
  for (int i = 0; i < 2; ++i) ASSERT_EQ(a.Call().result, 0);
  Feet(a.d, 6, -25, 14, -25, 0.45, false);
  const auto calls = a.Run(100);
  EXPECT_EQ(calls.size(), 31u);
  EXPECT_EQ(calls.back().result, 1);
  EXPECT_NE(calls.back().out.find("CLEAR"), std::string::npos);
}

// Turning to the kick direction from beside or past the ball turns the ball
// out of view: the turn goes on without it, and the count of calls without
// the ball starts once the turn is over.
TEST(MicroAdjustForShootTest, TheTurnToTheKickDirectionGoesOnWithoutTheBall) {
  for (const double facing : {60.0, -120.0}) {
    SCOPED_TRACE(facing);
    Approach a(-0.3, 0, facing);
    a.d.followJoints = true;
    for (int i = 0; i < 2; ++i) ASSERT_EQ(a.Call().result, 0);
    Feet(a.d, 6, -25, 14, -25, 0.45, false);
    std::vector<CallRecord> turning;
    for (int i = 0; i < 100; ++i) turning.push_back(a.Call());
    for (const CallRecord& r : turning) ASSERT_EQ(r.result, 0) << "gave up while turning";
    const auto cycles = std::count_if(turning.begin(), turning.end(), [](const CallRecord& r) { return r.started; });
    EXPECT_GE(cycles, 4) << "the turn's gait cycles went on";
    // Facing the kick direction, the count starts: given up after 31 more calls at most.
    a.d.SetPose(-0.3, 0, 0);
    const auto after = a.Run(200);
    EXPECT_EQ(after.back().result, 1);
    EXPECT_LE(after.size(), 60u);
    EXPECT_NE(after.back().out.find("CLEAR"), std::string::npos);
  }
}

TEST(MicroAdjustForShootTest, ABegunApproachHoldsOnToSixTenthsOfAMetre) {
  struct Case {
    const char* what;
    int callsBefore;  // approach calls at 0.3 m before the player is moved
    double x;         // then the player stands at (x, 0), the ball at (0, 0)
    bool givesUp;
  };
  const Case cases[] = {
      {"not begun, 0.52 m", 0, -0.52, true},
      {"not begun, 0.45 m", 0, -0.45, false},
      {"begun, drifted to 0.55 m", 3, -0.55, false},
      {"begun, drifted to 0.59 m", 3, -0.59, false},
      {"begun, drifted to 0.62 m", 3, -0.62, true},
  };
  for (const Case& c : cases) {
    Approach a(-0.3, 0);
    for (int i = 0; i < c.callsBefore; ++i) ASSERT_EQ(a.Call().result, 0) << c.what;
    a.d.SetPose(c.x, 0, 0);
    const CallRecord r = a.Call();
    EXPECT_EQ(r.result == 1, c.givesUp) << c.what;
    EXPECT_EQ(r.out.find("---------------3\nCLEAR\n") != std::string::npos, c.givesUp) << c.what << ": " << r.out;
  }
}

TEST(MicroAdjustForShootTest, BallSightedBeyondReachEndsTheApproach) {
  Approach a(-0.3, 0);
  ASSERT_EQ(a.Call().result, 0);
  Feet(a.d, 6, -25, 14, -25, 0.81);
  const CallRecord r = a.Call();
  EXPECT_EQ(r.result, 1);
  EXPECT_NE(r.out.find("---------------3\nCLEAR\n"), std::string::npos);
}

}  // namespace
