// Timed keyframe motions: durations, windows, the kick aim, the get-ups.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "motion/acthandle.h"
#include "perception/msgparse.h"
#include "runtime/timer.h"
#include "support/motion_driver.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::JointRequest;
using testsupport::MotionDriver;

struct Expect {
  int joint;
  double target;
  double gain;
};

// The motion's requests at one step are exactly the listed ones.
void ExpectWindow(const MotionDriver::Motion& motion, long step,
                  std::initializer_list<Expect> expected, const std::string& what) {
  const std::map<int, JointRequest> got = MotionDriver::Probe(motion, step);
  EXPECT_EQ(got.size(), expected.size()) << what << " at step " << step;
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

TEST(TimedMotions, DurationsAndFirstStep) {
  struct Case {
    const char* name;
    std::function<bool()> motion;
    int calls;             // calls from a stopped timer, one step per cycle
    size_t jointsAtStep0;  // joints commanded at step 0
  };
  const Case cases[] = {
      {"Zero", [] { return ACT.Zero(); }, 31, 0},
      {"Squat", [] { return ACT.Squat(); }, 31, 0},
      {"KickRight", [] { return ACT.KickRight(); }, 101, 10},
      {"KickLeft", [] { return ACT.KickLeft(); }, 101, 10},
      {"CatchBall(1, 0)", [] { return ACT.CatchBall(1, 0); }, 361, 0},
      {"CatchBall(2, 10)", [] { return ACT.CatchBall(2, 10); }, 661, 0},
      {"handact", [] { return ACT.handact(); }, 16, 20},
      {"StandUpforFacetoSky", [] { return ACT.StandUpforFacetoSky(); }, 271, 20},
      {"StandUpforFacetoGround", [] { return ACT.StandUpforFacetoGround(); }, 201, 20},
  };
  testing::internal::CaptureStdout();
  for (const Case& c : cases) {
    EXPECT_EQ(MotionDriver::Probe(c.motion, 0).size(), c.jointsAtStep0) << c.name;
    timer.ClearTimer();
    MotionDriver::SetAllJoints(0);
    EXPECT_EQ(MotionDriver::CallsUntilDone(c.motion), c.calls) << c.name;
    EXPECT_FALSE(timer.IsTimerRun()) << c.name;
  }
  testing::internal::GetCapturedStdout();
}

TEST(TimedMotions, SkippedStepsOnlyShortenWindows) {
  // Two steps per cycle: Zero sees 0, 2, ..., 30 and still ends at 30.
  int calls = 0;
  bool done = false;
  while (!done && calls < 100) {
    done = MotionDriver::Cycle([] { return ACT.Zero(); }, calls == 0 ? 0 : 2);
    ++calls;
  }
  EXPECT_EQ(calls, 16);
}

TEST(TimedMotions, ZeroAndSquatPoses) {
  ExpectWindow([] { return ACT.Zero(); }, 29,
               {{JID_HEAD_1, 0, 0.01}, {JID_HEAD_2, 0, 0.01}, {JID_LARM_1, 0, 0.5},
                {JID_LARM_2, 0, 0.5}, {JID_LARM_3, 0, 0.5}, {JID_LARM_4, 0, 0.5},
                {JID_RARM_1, 0, 0.1}, {JID_RARM_2, 0, 0.1}, {JID_RARM_3, 0, 0.1},
                {JID_RARM_4, 0, 0.1}, {JID_LLEG_1, 0, 0.1}, {JID_RLEG_1, 0, 0.1},
                {JID_LLEG_2, 0, 0.1}, {JID_RLEG_2, 0, 0.1}, {JID_LLEG_3, 0, 0.1},
                {JID_RLEG_3, 0, 0.1}, {JID_LLEG_4, 0, 0.1}, {JID_RLEG_4, 0, 0.1},
                {JID_LLEG_5, 0, 0.1}, {JID_RLEG_5, 0, 0.1}, {JID_LLEG_6, 0, 0.1},
                {JID_RLEG_6, 0, 0.1}},
               "Zero");
  ExpectWindow([] { return ACT.Squat(); }, 1,
               {{JID_LARM_1, -120, 0.1}, {JID_RARM_1, -120, 0.1}, {JID_LARM_2, 0, 0.1},
                {JID_RARM_2, 0, 0.1}, {JID_LARM_3, -90, 0.1}, {JID_RARM_3, 90, 0.1},
                {JID_LARM_4, -45, 0.1}, {JID_RARM_4, 45, 0.1}, {JID_LLEG_1, 0, 0.1},
                {JID_RLEG_1, 0, 0.1}, {JID_LLEG_2, 0, 0.1}, {JID_RLEG_2, 0, 0.1},
                {JID_LLEG_3, 35.77, 0.1}, {JID_RLEG_3, 35.77, 0.1}, {JID_LLEG_4, -82.81, 0.1},
                {JID_RLEG_4, -82.81, 0.1}, {JID_LLEG_5, 50.53, 0.1}, {JID_RLEG_5, 50.53, 0.1},
                {JID_LLEG_6, 0, 0.1}, {JID_RLEG_6, 0, 0.1}},
               "Squat");
}

TEST(Kicks, SwingWindowsOfBothFeet) {
  // Aim targets are 0 before the ball has ever been seen.
  ExpectWindow([] { return ACT.KickRight(); }, 88,
               {{JID_RLEG_2, 0, 0.05}, {JID_RLEG_6, 0, 0.05}, {JID_LLEG_3, 20, 0.6},
                {JID_RLEG_3, 70, 0.8}, {JID_LLEG_4, -60, 0.7}, {JID_RLEG_4, 0, 0.9},
                {JID_LLEG_5, 35, 0.7}, {JID_RLEG_5, -45, 0.9}},
               "KickRight swing");
  ExpectWindow([] { return ACT.KickLeft(); }, 88,
               {{JID_LLEG_2, 0, 0.05}, {JID_LLEG_6, 0, 0.05}, {JID_RLEG_3, 20, 0.6},
                {JID_LLEG_3, 70, 0.8}, {JID_RLEG_4, -60, 0.7}, {JID_LLEG_4, 0, 0.9},
                {JID_RLEG_5, 35, 0.7}, {JID_LLEG_5, -45, 0.9}},
               "KickLeft swing");
  // The weight shift of the left kick is not a plain mirror: roll signs turn.
  ExpectWindow([] { return ACT.KickLeft(); }, 55,
               {{JID_LLEG_2, 13, 0.1}, {JID_RLEG_2, 13, 0.1}, {JID_LLEG_3, 10, 0.05},
                {JID_RLEG_3, 10, 0.05}, {JID_LLEG_4, -20, 0.08}, {JID_RLEG_4, -20, 0.08},
                {JID_LLEG_5, 10, 0.06}, {JID_RLEG_5, 10, 0.06}, {JID_LLEG_6, -13, 0.1},
                {JID_RLEG_6, -13, 0.1}},
               "KickLeft weight shift");
  ExpectWindow([] { return ACT.KickRight(); }, 92,
               {{JID_LLEG_3, 20, 0.4}, {JID_RLEG_3, 20, 0.4}, {JID_LLEG_4, -30, 0.35},
                {JID_RLEG_4, -30, 0.35}, {JID_LLEG_5, 15, 0.3}, {JID_RLEG_5, 15, 0.4}},
               "KickRight landing");
}

TEST(Kicks, SwingUsesAccuracyFiveOnTheKickingLeg) {
  MotionDriver::SetAllJoints(0);
  MotionDriver::SetJoint(JID_RLEG_3, 66);   // within 5 of 70
  MotionDriver::SetJoint(JID_RLEG_5, -44);  // within 5 of -45
  MotionDriver::SetJoint(JID_RLEG_4, -6);   // 6 from 0
  timer.SetTimer(85);
  ACT.ClearControl();
  ACT.KickRight();
  EXPECT_FALSE(MotionDriver::Commanded(JID_RLEG_3));
  EXPECT_FALSE(MotionDriver::Commanded(JID_RLEG_5));
  EXPECT_TRUE(MotionDriver::Commanded(JID_RLEG_4));
  EXPECT_TRUE(MotionDriver::Commanded(JID_LLEG_3));
}

// Kick aim: the hip roll of the kicking leg goes toward A2 - ay and the
// ankle roll toward ay + A6, ay being foot angle minus ball angle from the
// last message in which the ball was seen.
TEST(Kicks, LateralAimFollowsTheBallAndHoldsWhenItIsLost) {
  struct Case {
    const char* name;
    std::function<bool()> kick;
    int hip, ankle;
    bool rightFoot;
  };
  const Case cases[] = {
      {"KickRight", [] { return ACT.KickRight(); }, JID_RLEG_2, JID_RLEG_6, true},
      {"KickLeft", [] { return ACT.KickLeft(); }, JID_LLEG_2, JID_LLEG_6, false},
  };
  wm.m_iUnum = 7;
  for (const Case& c : cases) {
    PlayerPolPosInfo& self = SenseParse.m_TeamMate[6];
    (c.rightFoot ? self.rfootPos : self.lfootPos).Py = 4;
    (c.rightFoot ? self.lfootPos : self.rfootPos).Py = 50;  // the other foot: unused
    SenseParse.m_PolBallPos.PolPos.Py = 10;                  // ay = -6
    SenseParse.m_PolBallPos.bCanSee = true;
    MotionDriver::SetAllJoints(0);
    MotionDriver::SetJoint(c.hip, 3);
    MotionDriver::SetJoint(c.ankle, -2);

    timer.SetTimer(75);
    ACT.ClearControl();
    c.kick();
    // targets 3 - (-6) = 9 and -6 + (-2) = -8
    EXPECT_NEAR(MotionDriver::Velocity(c.hip), (9 - 3) * 0.05 * 0.85, 1e-12) << c.name;
    EXPECT_NEAR(MotionDriver::Velocity(c.ankle), (-8 + 2) * 0.05 * 0.85, 1e-12) << c.name;

    // Ball lost, legs moved: the old targets stand.
    SenseParse.m_PolBallPos.bCanSee = false;
    SenseParse.m_PolBallPos.PolPos.Py = -30;
    MotionDriver::SetJoint(c.hip, 5);
    MotionDriver::SetJoint(c.ankle, 0);
    ACT.ClearControl();
    c.kick();
    EXPECT_NEAR(MotionDriver::Velocity(c.hip), (9 - 5) * 0.05 * 0.85, 1e-12) << c.name;
    EXPECT_NEAR(MotionDriver::Velocity(c.ankle), (-8 - 0) * 0.05 * 0.85, 1e-12) << c.name;

    // Before the own uniform number is known no foot can be read: still held.
    wm.m_iUnum = 0;
    SenseParse.m_PolBallPos.bCanSee = true;
    ACT.ClearControl();
    c.kick();
    EXPECT_NEAR(MotionDriver::Velocity(c.hip), (9 - 5) * 0.05 * 0.85, 1e-12) << c.name;
    wm.m_iUnum = 7;
  }
}

TEST(CatchBall, WindowsSwitchOffFallCheckAndAskToBeTreatedAsFallen) {
  auto dive = [] { return ACT.CatchBall(2, 10); };
  EXPECT_EQ(MotionDriver::Probe(dive, 10).size(), 0u);
  EXPECT_EQ(MotionDriver::Probe(dive, 11).size(), 20u);
  EXPECT_EQ(MotionDriver::Probe(dive, 40).size(), 0u);
  EXPECT_EQ(MotionDriver::Probe(dive, 41).size(), 20u);
  EXPECT_EQ(MotionDriver::Probe(dive, 89).size(), 20u);  // delay + 79
  EXPECT_EQ(MotionDriver::Probe(dive, 90).size(), 0u);
  ExpectWindow(dive, 20,
               {{JID_LARM_1, 90, 0.1}, {JID_RARM_1, 90, 0.1}, {JID_LARM_2, 0, 0.1},
                {JID_RARM_2, 0, 0.1}, {JID_LARM_3, 0, 0.1}, {JID_RARM_3, 0, 0.1},
                {JID_LARM_4, 0, 0.1}, {JID_RARM_4, 0, 0.1}, {JID_LLEG_1, 0, 0.15},
                {JID_RLEG_1, 0, 0.15}, {JID_LLEG_2, 0, 0.15}, {JID_RLEG_2, 0, 0.15},
                {JID_LLEG_3, 15, 0.35}, {JID_RLEG_3, 50, 0.35}, {JID_LLEG_4, -75, 0.35},
                {JID_RLEG_4, -100, 0.35}, {JID_LLEG_5, 60, 0.35}, {JID_RLEG_5, 55, 0.35},
                {JID_LLEG_6, -30, 0.15}, {JID_RLEG_6, 0, 0.35}},
               "CatchBall(2) push");
  // Any other side leaves the leg pitch and roll joints alone in the push.
  EXPECT_EQ(MotionDriver::Probe([] { return ACT.CatchBall(0, 10); }, 20).size(), 12u);

  timer.ClearTimer();
  wm.m_bNeedCheckFall = true;
  wm.MustFallDown = false;
  MotionDriver::Cycle(dive, 0);
  EXPECT_FALSE(wm.m_bNeedCheckFall);
  timer.SetTimer(659);  // (10 + 1) * 60 steps in all
  EXPECT_FALSE(MotionDriver::Cycle(dive, 0));
  EXPECT_FALSE(wm.m_bNeedCheckFall);
  EXPECT_FALSE(wm.MustFallDown);
  EXPECT_TRUE(MotionDriver::Cycle(dive));
  EXPECT_TRUE(wm.m_bNeedCheckFall);
  EXPECT_TRUE(wm.MustFallDown);
}

TEST(GetUp, HandactSpreadsTheArmsAndEndsAtStepFifteen) {
  MotionDriver::SetAllJoints(0);
  timer.SetTimer(14);
  EXPECT_FALSE(MotionDriver::Cycle([] { return ACT.handact(); }, 0));
  EXPECT_TRUE(MotionDriver::Cycle([] { return ACT.handact(); }));  // step 15
  EXPECT_FALSE(timer.IsTimerRun());
  // Step 15 still plays its window: arms out sideways, accuracy 2.
  EXPECT_NEAR(MotionDriver::Velocity(JID_LARM_2), 90 * 0.2 * 0.85, 1e-12);
  EXPECT_NEAR(MotionDriver::Velocity(JID_RARM_2), -90 * 0.2 * 0.85, 1e-12);
  EXPECT_EQ(MotionDriver::CommandedCount(), 2);
  MotionDriver::SetJoint(JID_LLEG_3, 2);  // inside accuracy 2 of 0
  MotionDriver::SetJoint(JID_RLEG_3, 2.1);
  timer.SetTimer(3);
  MotionDriver::Cycle([] { return ACT.handact(); }, 0);
  EXPECT_FALSE(MotionDriver::Commanded(JID_LLEG_3));
  EXPECT_TRUE(MotionDriver::Commanded(JID_RLEG_3));
}

TEST(GetUp, FaceUpAndFaceDownWindows) {
  testing::internal::CaptureStdout();
  ExpectWindow([] { return ACT.StandUpforFacetoSky(); }, 100,
               {{JID_LARM_1, 0, 0.2}, {JID_RARM_1, 0, 0.2}, {JID_LARM_2, 0, 0.2},
                {JID_RARM_2, 0, 0.2}, {JID_LARM_3, 0, 0.2}, {JID_RARM_3, 0, 0.2},
                {JID_LARM_4, 0, 0.2}, {JID_RARM_4, 0, 0.2}, {JID_LLEG_1, -90, 0.2},
                {JID_RLEG_1, -90, 0.2}, {JID_LLEG_2, 0, 0.2}, {JID_RLEG_2, 0, 0.2},
                {JID_LLEG_3, 100, 0.2}, {JID_RLEG_3, 100, 0.2}, {JID_LLEG_4, -130, 0.3},
                {JID_RLEG_4, -130, 0.3}, {JID_LLEG_5, -30, 0.3}, {JID_RLEG_5, -30, 0.3},
                {JID_LLEG_6, 0, 0.2}, {JID_RLEG_6, 0, 0.2}},
               "face up, legs drawn in");
  // Face up, the standing pose comes at about a third of the gain and through
  // step 269: rising faster throws the robot back onto its back, and the
  // body must be still before the marking time that follows.
  for (long step : {180L, 265L}) {
    ExpectWindow([] { return ACT.StandUpforFacetoSky(); }, step,
                 {{JID_LARM_1, -90, 0.035}, {JID_RARM_1, -90, 0.035}, {JID_LARM_2, 0, 0.035},
                  {JID_RARM_2, 0, 0.035}, {JID_LARM_3, -90, 0.035}, {JID_RARM_3, 90, 0.035},
                  {JID_LARM_4, -90, 0.035}, {JID_RARM_4, 90, 0.035}, {JID_LLEG_1, 0, 0.035},
                  {JID_RLEG_1, 0, 0.035}, {JID_LLEG_2, 0, 0.035}, {JID_RLEG_2, 0, 0.035},
                  {JID_LLEG_3, 37.77, 0.035}, {JID_RLEG_3, 37.77, 0.035},
                  {JID_LLEG_4, -82.81, 0.035}, {JID_RLEG_4, -82.81, 0.035},
                  {JID_LLEG_5, 52.53, 0.035}, {JID_RLEG_5, 52.53, 0.035}, {JID_LLEG_6, 0, 0.035},
                  {JID_RLEG_6, 0, 0.035}},
                 "face up, standing pose");
  }
  ExpectWindow([] { return ACT.StandUpforFacetoGround(); }, 60,
               {{JID_LARM_1, 0, 0.2}, {JID_RARM_1, 0, 0.2}, {JID_LARM_2, 0, 0.2},
                {JID_RARM_2, 0, 0.2}, {JID_LARM_3, 0, 0.2}, {JID_RARM_3, 0, 0.2},
                {JID_LARM_4, 0, 0.2}, {JID_RARM_4, 0, 0.2}, {JID_LLEG_1, -75, 0.05},
                {JID_RLEG_1, -75, 0.05}, {JID_LLEG_2, 0, 0.05}, {JID_RLEG_2, 0, 0.05},
                {JID_LLEG_3, 100, 0.05}, {JID_RLEG_3, 100, 0.05}, {JID_LLEG_4, -130, 0.05},
                {JID_RLEG_4, -130, 0.05}, {JID_LLEG_5, 30, 0.1}, {JID_RLEG_5, 30, 0.1},
                {JID_LLEG_6, 0, 0.1}, {JID_RLEG_6, 0, 0.1}},
               "face down, knees under");
  // The standing pose that ends both, accuracy 1.
  MotionDriver::SetAllJoints(0);
  MotionDriver::SetJoint(JID_LLEG_3, 36.5);
  timer.SetTimer(185);
  MotionDriver::Cycle([] { return ACT.StandUpforFacetoGround(); }, 0);
  EXPECT_TRUE(MotionDriver::Commanded(JID_LLEG_3));
  EXPECT_NEAR(MotionDriver::Velocity(JID_LARM_4), -90 * 0.1 * 0.85, 1e-12);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("StandUpforFacetoSky()\n"), std::string::npos);
  EXPECT_NE(out.find("5\n"), std::string::npos);
}

// Face up, the rise (step 180 on) waits while the accelerometer shows the
// robot still squatting on its heels (torso 25-48 degrees forward), bending
// the hips further, for at most 40 steps; it starts at once when the torso
// has come over the feet, when the accelerometer reads no gravity, or when
// the robot lies on its back again. Once the rise has begun it never waits.
// The lean is smoothed: a single reading off (a foot striking the ground)
// does not end the wait, nor does one taken while the body bounces (next to
// no gravity); a lasting one ends it at its second reading.
TEST(GetUp, FaceUpRiseWaitsForTheTorsoToComeOverTheFeet) {
  struct Lean {
    double ay, az;
  };
  const Lean kOnHeels{-5.9, 6.9};    // 40 degrees forward
  const Lean kOverFeet{-8.2, 5.0};   // 59 degrees
  const Lean kOnItsBack{6.0, 3.0};   // fell back
  const Lean kNoReading{0, 0};
  const Lean kBouncing{-1.0, 1.5};  // next to no gravity for one reading
  struct Row {
    const char* name;
    Lean before;     // up to the rise and while waiting
    int tipAfter;    // calls from step 180 on until the lean becomes `after` (-1: never)
    Lean after;
    bool once;       // `after` lasts one reading, then `before` again
    int calls;       // calls until the get-up reports done
  };
  const Row rows[] = {
      {"over its feet in time", kOverFeet, -1, kOverFeet, false, 271},
      {"no accelerometer reading", kNoReading, -1, kNoReading, false, 271},
      {"lying on its back", kOnItsBack, -1, kOnItsBack, false, 271},
      {"on its heels, tips after 7 steps", kOnHeels, 7, kOverFeet, false, 279},
      {"on its heels, never tips", kOnHeels, -1, kOnHeels, false, 311},
      {"on its heels, one reading over its feet", kOnHeels, 5, kOverFeet, true, 311},
      {"on its heels, one reading while bouncing", kOnHeels, 5, kBouncing, true, 311},
      {"lean back below 48 once risen", kOverFeet, 1, kOnHeels, false, 271},
  };
  struct Result {
    int calls, waited;
    bool leansForward, timerRuns;
  };
  std::vector<Result> results;
  testing::internal::CaptureStdout();
  for (const Row& r : rows) {
    timer.ClearTimer();
    MotionDriver::SetAllJoints(60);
    wm.m_Acc.ay = r.before.ay;
    wm.m_Acc.az = r.before.az;
    int calls = 0, waited = 0;
    bool done = false;
    bool leansForward = false;  // the hips bend on toward 90 while it waits
    while (!done && calls < 1000) {
      // Call 181 plays step 180, the first of the rise or of the wait.
      if (r.tipAfter >= 0 && calls == 180 + r.tipAfter) {
        wm.m_Acc.ay = r.after.ay;
        wm.m_Acc.az = r.after.az;
      } else if (r.once && calls == 181 + r.tipAfter) {
        wm.m_Acc.ay = r.before.ay;
        wm.m_Acc.az = r.before.az;
      }
      done = MotionDriver::Cycle([] { return ACT.StandUpforFacetoSky(); }, calls == 0 ? 0 : 1);
      ++calls;
      if (!done && timer.GetTime() == 179 && calls > 180) {
        ++waited;
        leansForward = MotionDriver::Velocity(JID_LLEG_3) > 0 && MotionDriver::Velocity(JID_RLEG_3) > 0;
      }
    }
    results.push_back({calls, waited, leansForward, timer.IsTimerRun()});
  }
  testing::internal::GetCapturedStdout();
  for (size_t i = 0; i < results.size(); ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(results[i].calls, r.calls) << r.name;
    EXPECT_EQ(results[i].waited > 0, results[i].leansForward) << r.name;
    EXPECT_FALSE(results[i].timerRuns) << r.name;
  }
}

// Which fall flags each get-up clears when it completes.
TEST(GetUp, CompletedGetUpsClearTheirFlags) {
  struct Case {
    const char* name;
    std::function<bool()> getup;
    long lastStep;
    bool clearsGyrCouch, clearsGyrGrovel, clearsHave;
  };
  const Case cases[] = {
      {"face up", [] { return ACT.StandUpforFacetoSky(); }, 269, true, false, true},
      {"face down", [] { return ACT.StandUpforFacetoGround(); }, 199, false, true, false},
  };
  testing::internal::CaptureStdout();
  for (const Case& c : cases) {
    bool* all[] = {&wm.m_FRPIsCouch,   &wm.m_FRPIsGrovel,  &wm.m_FRPIsLeftfall,
                   &wm.m_FRPIsRightfall, &wm.m_GYRIsLeftfall, &wm.m_GYRIsRightfall,
                   &wm.m_GYRIsCouch,   &wm.m_GYRIsGrovel,  &wm.m_cIsCouch,
                   &wm.m_cIsGrovel,    &wm.bHaveFallUp,    &wm.bHaveFallDown,
                   &wm.bHaveLeftfall,  &wm.bHaveRightfall};
    for (bool* f : all) *f = true;
    timer.SetTimer(c.lastStep);
    EXPECT_FALSE(MotionDriver::Cycle(c.getup, 0)) << c.name;
    EXPECT_TRUE(wm.m_cIsCouch) << c.name;
    EXPECT_TRUE(MotionDriver::Cycle(c.getup)) << c.name;
    // The sideways pressure cues go too: IsFallOver() reads them, and an old
    // one would start the next get-up of a robot that stands.
    EXPECT_FALSE(wm.m_FRPIsCouch || wm.m_FRPIsGrovel || wm.m_GYRIsLeftfall ||
                 wm.m_GYRIsRightfall || wm.m_cIsCouch || wm.m_cIsGrovel ||
                 wm.m_FRPIsLeftfall || wm.m_FRPIsRightfall)
        << c.name;
    EXPECT_FALSE(wm.IsFallOver()) << c.name;
    EXPECT_EQ(wm.m_GYRIsCouch, !c.clearsGyrCouch) << c.name;
    EXPECT_EQ(wm.m_GYRIsGrovel, !c.clearsGyrGrovel) << c.name;
    EXPECT_EQ(wm.bHaveFallUp, !c.clearsHave) << c.name;
    EXPECT_EQ(wm.bHaveRightfall, !c.clearsHave) << c.name;
  }
  testing::internal::GetCapturedStdout();
}

TEST(StandUp, WithoutFallFlagsStopsTheTimerAndStartsNothing) {
  timer.SetTimer(50);
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(MotionDriver::Cycle([] { return ACT.StandUp(); }));
    EXPECT_EQ(MotionDriver::CommandedCount(), 0);
  }
  EXPECT_FALSE(timer.IsTimerRun());
}

TEST(StandUp, RollsOffTheSideFirstThenGetsUpFaceUp) {
  wm.m_GYRIsLeftfall = true;
  wm.m_FRPIsRightfall = true;
  wm.m_cIsCouch = true;
  timer.SetTimer(77);  // whatever ran before
  testing::internal::CaptureStdout();
  // The side get-up and the face-up one share the timer until the former ends.
  EXPECT_EQ(MotionDriver::CallsUntilDone([] { return ACT.StandUp(); }), 16);
  EXPECT_FALSE(wm.m_GYRIsLeftfall || wm.m_FRPIsRightfall);
  EXPECT_TRUE(wm.m_cIsCouch);
  EXPECT_FALSE(timer.IsTimerRun());
  // The side flag set again does not repeat the roll in this episode.
  wm.m_GYRIsRightfall = true;
  EXPECT_EQ(MotionDriver::CallsUntilDone([] { return ACT.StandUp(); }), 271);
  EXPECT_FALSE(wm.m_cIsCouch || wm.m_GYRIsRightfall);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("handact\n"), std::string::npos);
  EXPECT_NE(out.find("StandUpforFacetoSky\n"), std::string::npos);
  EXPECT_EQ(out.find("success"), std::string::npos);

  // A new episode starts from a stopped timer and rolls again.
  wm.m_GYRIsLeftfall = true;
  wm.m_cIsGrovel = true;
  timer.SetTimer(120);
  testing::internal::CaptureStdout();
  EXPECT_EQ(MotionDriver::CallsUntilDone([] { return ACT.StandUp(); }), 16);
  EXPECT_EQ(MotionDriver::CallsUntilDone([] { return ACT.StandUp(); }), 201);
  EXPECT_FALSE(wm.m_cIsGrovel);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("success\n"), std::string::npos);
}

// After a roll that left the robot on its side (it rolled in mid fall), a
// side cue raised again with neither the back nor the front cue up rolls
// again instead of waiting for a cue that never comes; with the back cue up
// the face-up get-up runs and the roll is not repeated.
TEST(StandUp, RollsAgainWhileASideCueComesBackAlone) {
  bool* const kSideCues[] = {&wm.m_GYRIsLeftfall, &wm.m_FRPIsRightfall, &wm.m_FRPIsLeftfall,
                             &wm.m_GYRIsRightfall};
  struct Row {
    bool* cue;
    bool couch;
    int calls;  // calls until StandUp reports done
    bool rolls;
  };
  const Row rows[] = {
      {kSideCues[0], false, 16, true},  {kSideCues[1], false, 16, true},
      {kSideCues[2], false, 16, true},  {kSideCues[3], false, 16, true},
      {kSideCues[0], true, 271, false},
  };
  for (const Row& r : rows) {
    *r.cue = true;
    wm.m_cIsCouch = r.couch;
    MotionDriver::SetAllJoints(30);  // lying bent: every get-up has joints to move
    testing::internal::CaptureStdout();
    const bool bDoneAtOnce = MotionDriver::Cycle([] { return ACT.StandUp(); });
    const int iCommanded = MotionDriver::CommandedCount();
    const int iCalls = MotionDriver::CallsUntilDone([] { return ACT.StandUp(); }, 400);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(bDoneAtOnce);
    EXPECT_GT(iCommanded, 0) << "the first call commands nothing";
    EXPECT_EQ(iCalls + 1, r.calls);
    EXPECT_EQ(out.find("handact\n") != std::string::npos, r.rolls);
    EXPECT_FALSE(*r.cue || wm.m_cIsCouch);
    EXPECT_FALSE(timer.IsTimerRun());
  }
}

TEST(StandUp, FaceUpAndFaceDownTogetherShareTheTimer) {
  wm.m_cIsCouch = true;
  wm.m_cIsGrovel = true;
  testing::internal::CaptureStdout();
  // The face-down get-up is shorter and clears both flags.
  EXPECT_EQ(MotionDriver::CallsUntilDone([] { return ACT.StandUp(); }), 201);
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(wm.m_cIsCouch || wm.m_cIsGrovel);
  EXPECT_FALSE(timer.IsTimerRun());
}

}  // namespace
