// Keyframe gaits: speed ramps, resets, steering, stepping shapes, and the
// shared timer between motions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

#include "motion/acthandle.h"
#include "motion/gaits.h"
#include "runtime/timer.h"
#include "support/motion_driver.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::JointRequest;
using testsupport::MotionDriver;

// Runs gait cycles from a stopped timer with every joint at 0, noting the
// result of each cycle and the speed its first step ran at (read from the
// velocity of LLEG_3 toward its first keyframe target).
struct Ramp {
  std::vector<bool> results;
  std::vector<double> speeds;
};

// The table's values are read from the velocities asked, so the common
// slowing of fast legs is switched off while a test reads them.
struct TableVelocities {
  TableVelocities() { gaits::SetLegSpeedLimit(false); }
  ~TableVelocities() { gaits::SetLegSpeedLimit(true); }
};

Ramp RunCycles(const std::function<bool()>& gait, double firstTarget, double gainFactor,
               int cycles) {
  const TableVelocities tableValues;
  Ramp r;
  MotionDriver::SetAllJoints(0);
  for (int c = 0; c < cycles; ++c) {
    MotionDriver::Cycle(gait);
    r.speeds.push_back(MotionDriver::Velocity(JID_LLEG_3) / (firstTarget * gainFactor * 0.85));
    bool done = false;
    for (int step = 1; step <= 12; ++step) {
      done = MotionDriver::Cycle(gait);
      if (step < 12) {
        EXPECT_FALSE(done) << "finished early at step " << step;
      }
    }
    r.results.push_back(done);
    EXPECT_FALSE(timer.IsTimerRun());
  }
  return r;
}

struct RampCase {
  const char* name;
  std::function<bool(bool)> gait;  // argument: reset
  double firstTarget, gainFactor;
  std::vector<double> speeds;
  std::vector<bool> results;
  bool resetResult;
};

const RampCase kRamps[] = {
    {"Walk", [](bool r) { return ACT.Walk(0, r); }, 30, 0.01, {10, 20, 30, 30, 30},
     {true, true, true, true, true}, true},
    {"StopWalk", [](bool r) { return ACT.StopWalk(r); }, 30, 0.01, {30, 15, 0, 0},
     {false, true, true, true}, true},
    {"WalkBack", [](bool r) { return ACT.WalkBack(r); }, 35.5, 0.95,
     {0.1, 0.15, 0.2, 0.25, 0.25, 0.25}, {true, true, true, true, true, true}, true},
    {"StopWalkBack", [](bool r) { return ACT.StopWalkBack(r); }, 35, 0.95,
     {0.3, 0.22, 0.14, 0.3}, {false, false, true, false}, true},
    {"WalkSmall", [](bool r) { return ACT.WalkSmall(r); }, 22.5, 0.95, {0.05, 0.1, 0.15, 0.15},
     {true, true, true, true}, true},
    {"WalkBackSmall", [](bool r) { return ACT.WalkBackSmall(r); }, 30, 0.95,
     {0.1, 0.15, 0.15}, {true, true, true}, false},
};

TEST(Gaits, SpeedRampsAndResults) {
  for (const RampCase& c : kRamps) {
    auto gait = [&] { return c.gait(false); };
    const Ramp r = RunCycles(gait, c.firstTarget, c.gainFactor, int(c.speeds.size()));
    for (size_t i = 0; i < c.speeds.size(); ++i) {
      EXPECT_NEAR(r.speeds[i], c.speeds[i], 1e-9) << c.name << " cycle " << i + 1;
      EXPECT_EQ(r.results[i], c.results[i]) << c.name << " cycle " << i + 1;
    }
  }
}

TEST(Gaits, ResetRestoresTheStartSpeedAndLeavesTimerAndJointsAlone) {
  for (const RampCase& c : kRamps) {
    auto gait = [&] { return c.gait(false); };
    RunCycles(gait, c.firstTarget, c.gainFactor, 2);
    timer.SetTimer(4);
    ACT.ClearControl();
    EXPECT_EQ(c.gait(true), c.resetResult) << c.name;
    EXPECT_EQ(MotionDriver::CommandedCount(), 0) << c.name;
    EXPECT_TRUE(timer.IsTimerRun());
    EXPECT_EQ(timer.GetTime(), 4);
    timer.ClearTimer();
    const Ramp r = RunCycles(gait, c.firstTarget, c.gainFactor, 1);
    EXPECT_NEAR(r.speeds[0], c.speeds[0], 1e-9) << c.name;
  }
}

TEST(Gaits, StopWalkAtRestCommandsItsLegsZeroVelocity) {
  RunCycles([] { return ACT.StopWalk(false); }, 30, 0.01, 2);
  MotionDriver::SetAllJoints(0);
  MotionDriver::Cycle([] { return ACT.StopWalk(false); });
  EXPECT_TRUE(MotionDriver::Commanded(JID_LLEG_3));
  EXPECT_EQ(MotionDriver::Velocity(JID_LLEG_3), 0);
  EXPECT_EQ(MotionDriver::Velocity(JID_RLEG_4), 0);
  EXPECT_NE(MotionDriver::Velocity(JID_LARM_1), 0);  // the arms keep their gain
}

// Walk steering: the ankle rolls are asked first toward 0 (speed gain),
// then toward the lean; the second request stands only if it writes.
TEST(Gaits, WalkSteeringSecondAnkleRequest) {
  struct Case {
    int type;
    double ankle;     // current LLEG_6 angle
    double velocity;  // expected LLEG_6 velocity at step 0, speed 10
  };
  const Case cases[] = {
      {0, 0, 0},                      // inside the band of 0: nothing
      {0, 2, -2 * 0.05 * 0.85},
      {1, 0, 2.3 * 0.04 * 0.85},
      {-1, 0, -2.3 * 0.04 * 0.85},
      {1, 2, -2 * 0.05 * 0.85},       // already within 1 of 2.3: toward 0 stands
      {-1, 2, (-2.3 - 2) * 0.04 * 0.85},
  };
  const TableVelocities tableValues;
  for (const Case& c : cases) {
    MotionDriver::SetAllJoints(0);
    MotionDriver::SetJoint(JID_LLEG_6, c.ankle);
    timer.ClearTimer();
    MotionDriver::Cycle([&] { return ACT.Walk(c.type, false); });
    EXPECT_NEAR(MotionDriver::Velocity(JID_LLEG_6), c.velocity, 1e-12)
        << "type " << c.type << " ankle " << c.ankle;
  }
}

struct Expect {
  int joint;
  double target;
  double gain;
};

void ExpectIncludes(const std::function<bool()>& motion, long step,
                    std::initializer_list<Expect> expected, size_t count, const char* what) {
  const std::map<int, JointRequest> got = MotionDriver::Probe(motion, step);
  EXPECT_EQ(got.size(), count) << what << " step " << step;
  for (const Expect& e : expected) {
    auto it = got.find(e.joint);
    if (it == got.end()) {
      ADD_FAILURE() << what << " step " << step << ": joint " << e.joint << " not commanded";
      continue;
    }
    EXPECT_NEAR(it->second.dTarget, e.target, 1e-6) << what << " joint " << e.joint;
    EXPECT_NEAR(it->second.dGain, e.gain, 1e-9) << what << " joint " << e.joint;
  }
}

TEST(Gaits, TurnsSideStepsAndMarkingTime) {
  // Every call: 8 arm joints and 4 rolls; each window adds 4.
  ExpectIncludes([] { return ACT.TurnLeft(1); }, 1,
                 {{JID_LLEG_3, 37.77, 0.28}, {JID_LLEG_1, -7.5, 0.28},
                  {JID_LARM_1, -125, 0.37}, {JID_RLEG_6, 0, 0.28}},
                 16, "TurnLeft(1)");
  ExpectIncludes([] { return ACT.TurnLeft(0); }, 10,
                 {{JID_RLEG_3, 25.77, 0.28}, {JID_LLEG_1, 5, 0.28}}, 16, "TurnLeft(0)");
  ExpectIncludes([] { return ACT.TurnRight(1); }, 0,
                 {{JID_RLEG_3, 37.77, 0.28}, {JID_RLEG_4, -82.81, 0.28},
                  {JID_RLEG_1, -7.5, 0.28}},
                 16, "TurnRight(1)");
  ExpectIncludes([] { return ACT.TurnRight(2); }, 4,
                 {{JID_RLEG_3, 25, 0.28}, {JID_RLEG_4, -60, 0.28}, {JID_RLEG_5, 35, 0.28},
                  {JID_LLEG_1, -5, 0.28}},
                 16, "TurnRight(2)");
  ExpectIncludes([] { return ACT.TurnRight(1); }, 9,
                 {{JID_LLEG_3, 25, 0.28}, {JID_RLEG_1, 7.5, 0.28}}, 16, "TurnRight(1)");

  ExpectIncludes([] { return ACT.Move(1); }, 4,
                 {{JID_LLEG_3, 30, 0.22}, {JID_LLEG_4, -73.5, 0.22}, {JID_LLEG_5, 43, 0.22},
                  {JID_RLEG_2, -6, 0.22}, {JID_LLEG_1, 0, 0.22}},
                 6, "Move(1)");
  ExpectIncludes([] { return ACT.Move(-1); }, 1,
                 {{JID_RLEG_3, 40, 0.22}, {JID_RLEG_4, -95, 0.22}, {JID_RLEG_5, 56, 0.22},
                  {JID_RLEG_2, -6, 0.22}},
                 6, "Move(-1)");
  ExpectIncludes([] { return ACT.Move(-1); }, 11,
                 {{JID_LLEG_3, 30, 0.22}, {JID_RLEG_2, 6, 0.22}}, 6, "Move(-1)");

  ExpectIncludes([] { return ACT.StaticWalk(); }, 7,
                 {{JID_RLEG_3, 45, 0.25}, {JID_RLEG_4, -100, 0.25}, {JID_RLEG_5, 50, 0.25},
                  {JID_LARM_4, -75, 0.07}, {JID_LLEG_2, 0, 0.47}},
                 17, "StaticWalk");
}

TEST(Gaits, StepShapes) {
  struct Case {
    int k;
    double a1, a2, a3, a4;
  };
  const Case cases[] = {{2, 33, -54, 21, 0}, {4, 36, -72, 36, -5}, {6, 36, -72, 36, 5},
                        {8, 26, -64, 38, 0}, {3, 30, -60, 30, 0},  {0, 30, -60, 30, 0}};
  for (const Case& c : cases) {
    auto step = [&] { return ACT.Step(c.k); };
    ExpectIncludes(step, 5,
                   {{JID_RLEG_3, c.a1, 0.3}, {JID_RLEG_4, c.a2, 0.3}, {JID_RLEG_5, c.a3, 0.3},
                    {JID_LLEG_3, 30, 0.3}, {JID_LLEG_2, c.a4, 0.3}},
                   7, "Step 4-6");
    ExpectIncludes(step, 13,
                   {{JID_LLEG_3, c.a1, 0.3}, {JID_LLEG_4, c.a2, 0.3}, {JID_LLEG_5, c.a3, 0.3},
                    {JID_RLEG_4, -60, 0.3}, {JID_RLEG_2, c.a4, 0.3}},
                   7, "Step 11-13");
    ExpectIncludes(step, 3, {{JID_LLEG_4, -80, 0.3}, {JID_RLEG_2, 0, 0.3}}, 4, "Step 0-3");
    ExpectIncludes(step, 8, {{JID_RLEG_5, 40, 0.3}, {JID_LLEG_2, 0, 0.3}}, 4, "Step 8-10");
    EXPECT_EQ(MotionDriver::Probe(step, 7).size(), 0u) << "k " << c.k;
  }
}

TEST(Gaits, CycleLengths) {
  struct Case {
    const char* name;
    std::function<bool()> gait;
    int calls;
  };
  const Case cases[] = {
      {"TurnLeft", [] { return ACT.TurnLeft(0); }, 13},
      {"TurnRight", [] { return ACT.TurnRight(1); }, 13},
      {"StaticWalk", [] { return ACT.StaticWalk(); }, 13},
      {"Move", [] { return ACT.Move(1); }, 13},
      {"Step", [] { return ACT.Step(2); }, 15},
      {"WalkSmall", [] { return ACT.WalkSmall(false); }, 13},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MotionDriver::CallsUntilDone(c.gait), c.calls) << c.name;
    EXPECT_FALSE(timer.IsTimerRun()) << c.name;
  }
}

// One timer for all motions: a gait called after another motion was
// abandoned continues its count; ClearAll starts the next one at 0.
TEST(Gaits, SharedTimerContinuesUntilClearAll) {
  MotionDriver::SetAllJoints(0);
  for (int i = 0; i < 5; ++i) MotionDriver::Cycle([] { return ACT.Walk(0, false); });
  EXPECT_EQ(timer.GetTime(), 4);
  MotionDriver::Cycle([] { return ACT.TurnLeft(0); });
  // Step 5 from straight legs: the knee is fastest, the leg is scaled to the cap.
  EXPECT_NEAR(MotionDriver::Velocity(JID_LLEG_3), 6.14 * 25.77 / 60.81, 1e-12);
  EXPECT_EQ(MotionDriver::CallsUntilDone([] { return ACT.TurnLeft(0); }), 7);

  for (int i = 0; i < 5; ++i) MotionDriver::Cycle([] { return ACT.Walk(0, false); });
  ACT.ClearAll();
  EXPECT_FALSE(timer.IsTimerRun());
  MotionDriver::Cycle([] { return ACT.TurnLeft(0); });
  EXPECT_NEAR(MotionDriver::Velocity(JID_LLEG_3), 6.14 * 37.77 / 82.81, 1e-12);  // step 0
  EXPECT_EQ(MotionDriver::CallsUntilDone([] { return ACT.TurnLeft(0); }), 12);
}

// Fast legs are slowed down as a whole: each leg's fastest joint goes at the
// cap and the others keep their share of its speed; arms, slow legs and
// joints not commanded are left alone.
TEST(Gaits, LegSpeedsScaledTogetherToTheCap) {
  struct Case {
    const char* name;
    double left[3];   // LLEG_3, LLEG_4, LLEG_5 requested
    double right[3];  // RLEG_3, RLEG_4, RLEG_5 requested
    double leftScale, rightScale;
  };
  const Case cases[] = {
      {"both slow", {1, -2, 1}, {6.14, 0, -3}, 1, 1},
      {"left fast", {6, -12.28, 6}, {1, -2, 1}, 0.5, 1},
      {"right fast on the ankle", {0, 0, 0}, {3, -5, -24.56}, 1, 0.25},
  };
  for (const Case& c : cases) {
    ACT.ClearControl();
    auto request = [](int iID, double dVelocity) {
      ACT.HJControl[iID].fAngle = dVelocity;
      ACT.HJControl[iID].bCtrled = dVelocity != 0;
    };
    for (int i = 0; i < 3; ++i) {
      request(JID_LLEG_3 + 2 * i, c.left[i]);
      request(JID_RLEG_3 + 2 * i, c.right[i]);
    }
    request(JID_LARM_1, 20);
    gaits::LimitLegSpeeds();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(ACT.HJControl[JID_LLEG_3 + 2 * i].fAngle, c.left[i] * c.leftScale, 1e-12)
          << c.name << " left " << i;
      EXPECT_NEAR(ACT.HJControl[JID_RLEG_3 + 2 * i].fAngle, c.right[i] * c.rightScale, 1e-12)
          << c.name << " right " << i;
    }
    EXPECT_FALSE(MotionDriver::Commanded(JID_LLEG_1)) << c.name;
    EXPECT_EQ(MotionDriver::Velocity(JID_LARM_1), 20) << c.name;
  }
}

// The stepping patterns start from straight legs too: no leg joint is asked
// for more than the cap, and the leg lifting the foot keeps the proportions
// of its errors, so the foot stays parallel to the torso.
TEST(Gaits, SteppingFromStraightLegsStaysUnderTheCap) {
  const std::function<bool()> gaits[] = {[] { return ACT.TurnLeft(1); },
                                         [] { return ACT.TurnRight(0); },
                                         [] { return ACT.StaticWalk(); },
                                         [] { return ACT.Move(1); },
                                         [] { return ACT.Step(2); },
                                         [] { return ACT.Walk(0, false); }};
  for (size_t g = 0; g < std::size(gaits); ++g) {
    ACT.ClearAll();
    MotionDriver::SetAllJoints(0);
    MotionDriver::Cycle(gaits[g]);
    double fastest = 0;
    for (int j = JID_LLEG_1; j <= JID_RLEG_6; ++j)
      fastest = std::max(fastest, std::fabs(MotionDriver::Velocity(j)));
    EXPECT_NEAR(fastest, 6.14, 1e-9) << "gait " << g;
  }
  // StaticWalk lifts the left leg to hip 45, knee -100, ankle 50.
  ACT.ClearAll();
  MotionDriver::SetAllJoints(0);
  MotionDriver::Cycle([] { return ACT.StaticWalk(); });
  EXPECT_NEAR(MotionDriver::Velocity(JID_LLEG_4), -6.14, 1e-12);
  EXPECT_NEAR(MotionDriver::Velocity(JID_LLEG_3), 6.14 * 45 / 100, 1e-12);
  EXPECT_NEAR(MotionDriver::Velocity(JID_LLEG_5), 6.14 * 50 / 100, 1e-12);
}

// The forward walk keeps its legs under the cap only while its speed
// ramps up (10, 20); at top speed (30) the table's velocities go out as
// they are, and the server cuts the fast joints alone.
TEST(Gaits, ForwardWalkSlowsFastLegsOnlyWhileRamping) {
  struct Case {
    int cyclesBefore;  // whole gait cycles played after the reset
    double knee;       // LLEG_4 velocity at step 0 from straight legs
    double hip;        // LLEG_3 velocity
  };
  const Case cases[] = {
      {0, -6.14, 6.14 * 30 / 90},  // speed 10: -7.65 asked, scaled to the cap
      {1, -6.14, 6.14 * 30 / 90},  // speed 20
      {2, -90 * 0.3 * 0.85, 30 * 0.3 * 0.85},  // speed 30: as the table asks
      {4, -90 * 0.3 * 0.85, 30 * 0.3 * 0.85},
  };
  for (const Case& c : cases) {
    ACT.ClearAll();
    for (int i = 0; i < c.cyclesBefore; ++i)
      MotionDriver::CallsUntilDone([] { return ACT.Walk(0, false); });
    MotionDriver::SetAllJoints(0);
    MotionDriver::Cycle([] { return ACT.Walk(0, false); });
    EXPECT_NEAR(MotionDriver::Velocity(JID_LLEG_4), c.knee, 1e-9) << c.cyclesBefore;
    EXPECT_NEAR(MotionDriver::Velocity(JID_LLEG_3), c.hip, 1e-9) << c.cyclesBefore;
  }
}

TEST(Gaits, ClearAllRestartsEverySpeedRamp) {
  for (const RampCase& c : kRamps) {
    auto gait = [&] { return c.gait(false); };
    RunCycles(gait, c.firstTarget, c.gainFactor, 2);
  }
  ACT.ClearAll();
  for (const RampCase& c : kRamps) {
    auto gait = [&] { return c.gait(false); };
    const Ramp r = RunCycles(gait, c.firstTarget, c.gainFactor, 1);
    EXPECT_NEAR(r.speeds[0], c.speeds[0], 1e-9) << c.name;
  }
}

}  // namespace
