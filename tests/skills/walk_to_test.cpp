// Walking to a point: mode choice, small steps, backward walk, forward walk
// with the walking engine or the keyframe walk.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "motion/acthandle.h"
#include "runtime/timer.h"
#include "skills/skill.h"
#include "support/skill_driver.h"
#include "walk/naowalk.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::CallRecord;
using testsupport::Played;
using testsupport::SkillDriver;

using testsupport::Names;

TEST(WalkToTest, ChoosesTheWalkingModeByDistanceAndHeading) {
  struct Case {
    const char* what;
    double tx, ty;  // target; the player stands at the origin facing +x
    int result;
    Played first;   // motion begun by the first call
    int walkType;   // m_iWalkType after it
  };
  const Case cases[] = {
      {"0.14 ahead: done", 0.14, 0, 1, Played::None, 0},
      {"0.14 behind: done", -0.1, 0.1, 1, Played::None, 0},
      {"0.2 ahead: small steps", 0.2, 0, 0, Played::WalkSmall, 1},
      {"0.2 behind: small steps back", -0.2, 0, 0, Played::WalkBackSmall, -1},
      {"0.35 behind: backward walk", -0.35, 0, 0, Played::WalkBack, -2},
      {"0.45 behind: forward, turning first", -0.45, 0.01, 0, Played::TurnLeftLarge, 2},
      {"0.35 at 140 degrees: forward, turning first", 0.35 * std::cos(2.443), 0.35 * std::sin(2.443), 0,
       Played::TurnLeftLarge, 2},
      {"1 ahead: walking engine", 1, 0, 0, Played::WalkEngine, 2},
  };
  for (const Case& c : cases) {
    SkillDriver d;
    skill.m_iWalkType = 0;
    const CallRecord r = d.Call([&] { return skill.WalkTo(Vector(c.tx, c.ty, 0), false); });
    EXPECT_EQ(r.result, c.result) << c.what;
    EXPECT_EQ(r.played, c.first) << c.what;
    EXPECT_EQ(skill.m_iWalkType, c.walkType) << c.what;
  }
}

TEST(WalkToTest, BackwardWalkEndsWithSlowingCyclesAndMarkingTime) {
  SkillDriver d;
  const Vector target(-0.35, 0, 0);
  const auto calls = d.RunUntilDone([&] { return skill.WalkTo(target, false); }, 200, [&](const CallRecord& r) {
    if (r.result == 0) {
      EXPECT_EQ(skill.m_iWalkType, -2);
    }
  });
  ASSERT_EQ(calls.back().result, 1);
  // 0.35 left at the end of the first cycle: two more cycles, then the stop.
  EXPECT_EQ(Names(SkillDriver::Begun(calls)),
            Names({Played::WalkBack, Played::WalkBack, Played::WalkBack, Played::StopWalkBack, Played::StopWalkBack,
                   Played::StopWalkBack, Played::StaticWalk}));
  EXPECT_EQ(skill.m_iWalkType, 0) << "finishing resets the small-step skill, which clears the mode";
}

// Walks the player with the walking engine toward (3, 0) until it is two
// steps into the walk (mid-step); false if the engine never got there.
bool WalkTwoEngineSteps(SkillDriver& d) {
  const Vector far(3, 0, 0);
  int steps = 0;
  for (int i = 0; i < 400 && steps < 2; ++i) {
    const TPhase before = naowalk.mPhase;
    d.Call([&] { return skill.WalkTo(far, false) ? 1 : 0; });
    if (naowalk.mPhase == NORMAL_STEP && before != NORMAL_STEP) steps = 1;
    if (steps == 1 && naowalk.mPhaseCycle > naowalk.mTrajectory.GetTc() / 0.02 + 3) steps = 2;
  }
  return steps == 2 && skill.m_iWalkType == 2;
}

// Calls `call` while the engine runs its stop: the calls report not done
// and begin no keyframe motion, and the stop takes more than three calls.
// Returns the record of the call that saw the engine back in its start
// posture.
CallRecord RunTheEnginesStop(SkillDriver& d, const std::function<int()>& call, const char* what) {
  CallRecord r = d.Call(call);
  int stopping = 0;
  for (; stopping < 100 && naowalk.mPhase != PREPARE; ++stopping) {
    EXPECT_EQ(r.result, 0) << what << ": not done while the engine stops";
    EXPECT_FALSE(r.started) << what << ": no keyframe motion while the engine stops";
    EXPECT_NE(naowalk.mSlowGain, naowalk.mWalkingSlowGain) << what << ": the engine runs its stop";
    r = d.Call(call);
  }
  EXPECT_GT(stopping, 3) << what << ": the stop step takes its cycles";
  return r;
}

// The walking engine is two steps into a walk toward (3, 0) when the
// target jumps near the player (as a defender's point does when the ball
// moves): the engine ends the walk with its stop step before the walk is
// done or another mode begins, never from one foot in the air.
TEST(WalkToTest, TheWalkingEngineStopsBeforeTheWalkEndsOrChangesMode) {
  struct Case {
    const char* what;
    double ahead, left;  // the new target, from where the player then stands
    int result;          // of the first call after the engine has stopped
    Played next;         // motion begun by that call
  };
  const Case cases[] = {
      {"arrived: done", 0.1, 0, 1, Played::None},
      {"0.25 ahead: small steps", 0.25, 0, 0, Played::WalkSmall},
      {"0.25 to the left: small steps, turning first", 0, 0.25, 0, Played::TurnLeftLarge},
      {"0.35 behind: backward walk", -0.35, 0, 0, Played::WalkBack},
  };
  for (const Case& c : cases) {
    SkillDriver d;
    d.followJoints = true;
    skill.m_iWalkType = 0;
    ASSERT_TRUE(WalkTwoEngineSteps(d)) << c.what << ": the engine walks";
    const Vector target(wm.m_vSelfPos.Vx + c.ahead, wm.m_vSelfPos.Vy + c.left, 0);
    auto walk = [&] { return skill.WalkTo(target, false) ? 1 : 0; };
    // The stop runs on the engine's clock; joints held at 0 from here let
    // the driver recognise the motion that follows.
    d.followJoints = false;
    CallRecord r = RunTheEnginesStop(d, walk, c.what);
    ASSERT_EQ(naowalk.mPhase, PREPARE) << c.what;
    // The call that saw the stop complete goes on at once.
    EXPECT_EQ(r.result, c.result) << c.what;
    EXPECT_EQ(r.played, c.next) << c.what;
  }
}

// The decision leaves a walk of the engine mid-step: it clears every skill
// for a new point, or stops the walk. The engine makes its stop step first
// (no keyframe motion meanwhile); only then does the next motion begin.
TEST(WalkToTest, AWalkLeftMidStepEndsWithTheEnginesStop) {
  struct Case {
    const char* what;
    bool clear;       // the decision clears the skills and walks on
    double ahead, left;
    Played next;      // first motion begun after the stop
  };
  const Case cases[] = {
      {"cleared, a point 2 m to the right: turns after the stop", true, 1, -1.73,
       Played::TurnRightLarge},
      {"cleared, a point 3 m ahead: walks after the stop", true, 3, 0, Played::WalkEngine},
      {"stopped: done after the stop", false, 0, 0, Played::None},
  };
  for (const Case& c : cases) {
    SkillDriver d;
    d.followJoints = true;
    skill.m_iWalkType = 0;
    ASSERT_TRUE(WalkTwoEngineSteps(d)) << c.what << ": the engine walks";
    const Vector target(wm.m_vSelfPos.Vx + c.ahead, wm.m_vSelfPos.Vy + c.left, 0);
    std::function<int()> next;
    if (c.clear) {
      skill.ClearAll();
      ACT.ClearAll();
      next = [&] { return skill.WalkTo(target, false) ? 1 : 0; };
    } else {
      next = [] { return skill.WalkStop(false) ? 1 : 0; };
    }
    d.followJoints = false;
    CallRecord r = RunTheEnginesStop(d, next, c.what);
    ASSERT_EQ(naowalk.mPhase, PREPARE) << c.what;
    std::vector<CallRecord> after{r};
    for (int i = 0; i < 30 && r.result == 0; ++i) after.push_back(r = d.Call(next));
    const std::vector<Played> begun = SkillDriver::Begun(after);
    if (c.next == Played::None) {
      EXPECT_TRUE(begun.empty()) << c.what << ": " << Names(begun);
      EXPECT_EQ(r.result, 1) << c.what;
    } else if (c.next == Played::WalkEngine) {
      EXPECT_TRUE(begun.empty()) << c.what << ": " << Names(begun);
      EXPECT_EQ(after.back().played, Played::WalkEngine) << c.what;
    } else {
      ASSERT_FALSE(begun.empty()) << c.what;
      EXPECT_EQ(begun.front(), c.next) << c.what;
    }
  }
}

// The target jumps near while the engine walks, so the engine begins its
// stop, and jumps back far before the stop has ended (the attack point
// swings with the ball's estimate): the engine finishes the stop and sets
// off again. Left in the stop's phases, the walk commanded nothing and the
// robot stood frozen in the crouch.
TEST(WalkToTest, AWalkResumedDuringTheEnginesStopSetsOffAgain) {
  struct Case {
    const char* what;
    TPhase phase;  // the stop has reached this phase ...
    int calls;     // ... and run this many calls in it
  };
  const Case cases[] = {
      {"resumed in the double support before the end step", LAST_STEP, 1},
      {"resumed in the end step", LAST_STEP, 8},
      {"resumed as the stop completes", STOP, 1},
      {"resumed while holding the start posture", STOP, 15},
  };
  for (const Case& c : cases) {
    SkillDriver d;
    d.followJoints = true;
    skill.m_iWalkType = 0;
    ASSERT_TRUE(WalkTwoEngineSteps(d)) << c.what << ": the engine walks";
    const Vector near(wm.m_vSelfPos.Vx + 0.1, wm.m_vSelfPos.Vy, 0);
    const Vector far(wm.m_vSelfPos.Vx + 3, wm.m_vSelfPos.Vy, 0);
    int inPhase = 0;
    for (int i = 0; i < 100 && inPhase < c.calls; ++i) {
      ASSERT_EQ(d.Call([&] { return skill.WalkTo(near, false) ? 1 : 0; }).result, 0) << c.what;
      if (naowalk.mPhase == c.phase) ++inPhase;
    }
    ASSERT_EQ(inPhase, c.calls) << c.what << ": the stop got there";
    bool ended = false, setOff = false;
    std::vector<CallRecord> calls;
    for (int i = 0; i < 150 && !setOff; ++i) {
      calls.push_back(d.Call([&] { return skill.WalkTo(far, false) ? 1 : 0; }));
      EXPECT_EQ(calls.back().result, 0) << c.what;
      if (naowalk.mPhase == PREPARE) ended = true;
      if (naowalk.mPhase == FIRST_STEP || naowalk.mPhase == NORMAL_STEP) {
        EXPECT_TRUE(ended) << c.what << ": the stop ends before the next step";
        setOff = true;
      }
    }
    EXPECT_TRUE(setOff) << c.what << ": walks again, " << naowalk.mPhase << " after 150 calls";
    EXPECT_TRUE(SkillDriver::Begun(calls).empty()) << c.what << ": " << Names(SkillDriver::Begun(calls));
    EXPECT_EQ(skill.m_iWalkType, 2) << c.what;
  }
}

TEST(WalkToTest, FinishingResetsItsSubSkills) {
  SkillDriver d;
  // Small steps under way, half a gait cycle in.
  for (int i = 0; i < 6; ++i) d.Call([] { return skill.WalkTo(Vector(0.2, 0, 0), false); });
  ASSERT_EQ(skill.m_iWalkType, 1);
  // The player arrives: done at once.
  d.SetPose(0.1, 0, 0);
  EXPECT_EQ(d.Call([] { return skill.WalkTo(Vector(0.2, 0, 0), false); }).result, 1);
  EXPECT_EQ(skill.m_iWalkType, 0);
  // Small steps start afresh: a target under 0.1 away is reached at once
  // (a skill resumed half-way would step on).
  EXPECT_EQ(d.Call([] { return skill.WalkToSlow(Vector(0.18, 0, 0), false); }).result, 1);
}

// Small steps toward a target 0.2 ahead (or behind); after the first gait
// cycle the player is put `left` metres from it.
TEST(WalkToSlowTest, LastCyclesCountedFromTheDistanceLeft) {
  struct Case {
    bool backward;
    double left;
    int moreCycles;  // small-step cycles after the first
    int result;
  };
  const Case cases[] = {
      {false, 0.08, 1, 1},  // 0.08 / 0.05 + 0.3 = 1.9
      {false, 0.09, 2, 1},  // 2.1
      {false, 0.01, 1, 1},  // 0.5: the cycle begun with the count still runs
      {true, 0.08, 1, 1},   // 0.08 / 0.07 + 0.3 = 1.44
      {true, 0.095, 1, 1},  // 1.66
      {false, 1.2, 1, -1},  // beyond small steps: gives up when the cycle ends
  };
  for (const Case& c : cases) {
    SkillDriver d;
    const double sign = c.backward ? -1 : 1;
    const Vector target(0.2 * sign, 0, 0);
    const Played gait = c.backward ? Played::WalkBackSmall : Played::WalkSmall;
    bool moved = false;
    const auto calls = d.RunUntilDone([&] { return skill.WalkToSlow(target, false); }, 200, [&](const CallRecord&) {
      if (!moved && !timer.IsTimerRun()) {
        d.SetPose(target.Vx - c.left * sign, 0, 0);
        moved = true;
      }
    });
    ASSERT_EQ(calls.back().result, c.result) << c.backward << " " << c.left;
    std::vector<Played> expected(1 + c.moreCycles, gait);
    if (c.result == 1) expected.push_back(Played::StaticWalk);
    EXPECT_EQ(Names(SkillDriver::Begun(calls)), Names(expected)) << c.backward << " " << c.left;
    EXPECT_EQ(skill.m_iWalkType, 0);
  }
}

TEST(WalkToForwardTest, ChoosesTheGaitInItsFirstTenCalls) {
  SkillDriver d;
  for (int call = 1; call <= 12; ++call) {
    wm.iNaoWalkType = 0;
    naowalk.mIsInit = true;
    const CallRecord r = d.Call([] { return skill.WalkToForward(Vector(2, 0, 0), false); });
    EXPECT_EQ(r.result, 0);
    EXPECT_NE(r.out.find("skill::WalkToForward\n"), std::string::npos);
    if (call <= 10) {
      EXPECT_EQ(wm.iNaoWalkType, 3) << call;
    } else {
      EXPECT_EQ(wm.iNaoWalkType, 0) << call;
    }
  }
  // Close targets get the short gait, and a target within 0.12 is done.
  EXPECT_EQ(d.Call([] { return skill.WalkToForward(Vector(2, 0, 0), true); }).result, 1);
  EXPECT_EQ(d.Call([] { return skill.WalkToForward(Vector(0.1, 0, 0), false); }).result, 1);
  EXPECT_EQ(wm.iNaoWalkType, 1);
}

TEST(WalkToForwardTest, TurnsToTheTargetBeforeWalking) {
  SkillDriver d;
  bool turned = false;
  std::vector<CallRecord> calls;
  for (int i = 0; i < 120; ++i) {
    calls.push_back(d.Call([] { return skill.WalkToForward(Vector(0, 2, 0), false); }));
    if (!turned && timer.IsTimerRun() && timer.GetTime() == 11 && calls.back().started == false) {
      // The body comes round to the target within the first turning cycle.
      d.SetPose(0, 0, 88);
      turned = true;
    }
  }
  const auto begun = SkillDriver::Begun(calls);
  ASSERT_GE(begun.size(), 3u);
  EXPECT_EQ(begun[0], Played::TurnLeftLarge);
  EXPECT_EQ(begun[1], Played::StaticWalk);
  EXPECT_EQ(begun[2], Played::StaticWalk);
  // Then the walking engine takes the robot into its start posture.
  EXPECT_EQ(calls.back().played, Played::WalkEngine);
}

// After the ten calls that choose the gait the test sets the gait and puts
// the player `dist` short of the target; at the end of the next step the
// walk stops when dist is under that gait's stop distance.
TEST(WalkToForwardTest, StopDistanceDependsOnTheGait) {
  struct Case { int type; double dist; bool stops; };
  const Case cases[] = {{0, 0.19, true}, {0, 0.21, false}, {1, 0.09, true}, {1, 0.11, false},
                        {3, 0.14, true}, {3, 0.16, false}, {2, 0.14, true}, {2, 0.16, false}};
  for (const Case& c : cases) {
    SkillDriver d;
    d.followJoints = true;  // the engine's start posture must be reached
    const Vector target(1, 0, 0);
    auto walk = [&] { return skill.WalkToForward(target, false) ? 1 : 0; };
    for (int i = 0; i < 10; ++i) d.Call(walk);
    wm.iNaoWalkType = c.type;
    d.SetPose(1 - c.dist, 0, 0);
    // Up to the end of the first step: the engine leaves its prepare phase,
    // or the keyframe walk's gait cycle ends.
    bool stepEnded = false;
    for (int i = 0; i < 400 && !stepEnded; ++i) {
      d.Call(walk);
      stepEnded = c.type == 2 ? !timer.IsTimerRun() : naowalk.mPhase != PREPARE;
    }
    ASSERT_TRUE(stepEnded) << c.type;
    const CallRecord next = d.Call(walk);
    if (c.type == 2) {
      EXPECT_EQ(!next.started, c.stops) << "type 2 at " << c.dist << ": another keyframe cycle or the stop";
    } else {
      // Stopping runs the engine at its stopping gain.
      EXPECT_FLOAT_EQ(naowalk.mSlowGain, c.stops ? 0.2f : naowalk.mWalkingSlowGain) << c.type << " at " << c.dist;
    }
    if (c.stops) {
      const auto rest = d.RunUntilDone(walk, 400);
      EXPECT_EQ(rest.back().result, 1) << c.type << ": the walk ends when the stop completes";
    }
  }
}

TEST(WalkToForwardTest, KeyframeWalkWhenTheGaitIsLeftAtTwo) {
  SkillDriver d;
  const Vector target(2, 0.5, 0);  // 14 degrees to the left: steer left
  auto walk = [&] { return skill.WalkToForward(target, false) ? 1 : 0; };
  for (int i = 0; i < 10; ++i) d.Call(walk);
  wm.iNaoWalkType = 2;
  timer.ClearTimer();
  const CallRecord r = d.Call(walk);
  EXPECT_TRUE(r.started);
  EXPECT_EQ(r.played, Played::Walk);
  // Steering to the left leans both ankles toward 2.3 degrees.
  EXPECT_NEAR(r.velocity[JID_LLEG_6], 2.3 * 0.04 * 0.85, 1e-9);
  EXPECT_NEAR(r.velocity[JID_RLEG_6], 2.3 * 0.04 * 0.85, 1e-9);
}

}  // namespace
