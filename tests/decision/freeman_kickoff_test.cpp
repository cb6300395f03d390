// The free men at kick-off: uniform 8 kicks the ball once and then leaves it
// to the others until another robot has reached it; 7 and 11 hold still for
// the first second of play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decision/FreeManSetPlays.h"
#include "decision/decision.h"
#include "perception/msgparse.h"
#include "support/decision_driver.h"
#include "support/player_tables.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

namespace {

using testsupport::DecisionDriver;
using Names = std::vector<std::string>;

void ExpectAt(const Vector& v, double x, double y, double z) {
  EXPECT_NEAR(v.Vx, x, 1e-9);
  EXPECT_NEAR(v.Vy, y, 1e-9);
  EXPECT_NEAR(v.Vz, z, 1e-9);
}

// One cycle, returning what it printed.
std::string CycleOut(DecisionDriver& d) {
  testing::internal::CaptureStdout();
  d.Cycle();
  return testing::internal::GetCapturedStdout();
}

TEST(KickOffWalkTo, PointBeyondTheBall) {
  DecisionDriver d(8);
  d.SetPose(-1, 0);
  wm.m_vBallPos = Vector(0, 0, 0);
  ExpectAt(decision.EstimateWalkToPos_kickoff(), 2, 0, 0);
  // Lengths count the height: (4, 0, 3) is 5 long, stretched to 6.
  wm.m_vBallPos = Vector(3, 0, 3);
  ExpectAt(decision.EstimateWalkToPos_kickoff(), 7.8, 0, 6.6);
}

// ---- our kick-off taker ----

// The ball on the centre spot and, when `ready`, seen in front of the right
// foot as the kick wants it (the kick test keeps the last sighting).
void BallReady(bool ready) {
  const Polar ball(0.45, 0, -50);
  const Polar foot(0.3, 0, ready ? -71.5 : -55);
  const Polar away(0.3, 30, -60);
  testsupport::SeeOwnFeet(8, ball, true, foot, away);
  wm.IsKickable(Vector(5, 0, 0));
}

struct TakerRow {
  const char* name;
  double x, y;        // the taker's place; the ball on the centre spot
  bool ready;         // the ball in front of a foot, as for the kick
  const char* first;  // its request
  MOTION_STATE state; // and phase after the first cycle
  Vector target;      // of that request (none for the kick)
};

const TakerRow kTakers[] = {
    // Beamed onto the kick spot: the kick from standing.
    {"OnTheKickSpotKicks", -0.21, 0.055, true, "skill.KickBall", KICKBOAL_PERIOD, {0, 0, 0}},
    // Near, the ball not yet in front of a foot: the kick approach, aimed
    // straight at the other half.
    {"NearApproaches", -0.35, 0.15, false, "skill.MicroAdjustForShoot", MICRO_PERIOD, {5, 0, 0}},
    // Farther: a walk to 0.3 m straight behind the ball.
    {"FarWalksBehindTheBall", -2.5, -1, true, "skill.WalkTo", WALK_PERIOD, {-0.3, 0, 0}},
};

class KickOffTaker : public testing::TestWithParam<TakerRow> {};

TEST_P(KickOffTaker, KicksFromWhereItStands) {
  const TakerRow r = GetParam();
  DecisionDriver d(8);
  d.SetPlayMode("KickOff_Left");
  d.SetBall(0, 0);
  d.SetPose(r.x, r.y);
  BallReady(r.ready);
  const std::string out = CycleOut(d);
  ASSERT_EQ(d.Actions(), Names({r.first})) << out;
  EXPECT_EQ(decision.Motion_State, r.state);
  if (r.state != KICKBOAL_PERIOD) ExpectAt(d.First(r.first).vTarget, r.target.Vx, r.target.Vy, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, KickOffTaker, testing::ValuesIn(kTakers),
                         [](const testing::TestParamInfo<TakerRow>& i) { return i.param.name; });

TEST(KickOffTakerPlace, StandingOnTheBallDoesNothing) {
  DecisionDriver d(8);
  d.SetPlayMode("KickOff_Left");
  d.SetBall(0.2, 0);
  d.SetPose(0.2, 0);
  d.Cycle();
  EXPECT_TRUE(d.Calls().empty());
}

TEST(KickOffTakerKick, RunsToItsEndThenTheTakerStandsStillInPlay) {
  DecisionDriver d(8);
  d.SetPlayMode("KickOff_Left");
  d.SetBall(0, 0);
  d.SetPose(-0.21, 0.055);
  BallReady(true);
  d.Answer("skill.ClearAll", true);
  d.Answer("ACT.ClearAll", true);
  d.FinishOnCall("skill.KickBall", 4);
  d.Cycle();
  ASSERT_EQ(d.Actions(), Names({"skill.KickBall"}));
  // The touch starts play in the middle of the kick: it goes on, even with
  // an opponent at the ball now, and nothing else is asked for.
  d.SetPlayMode("PlayOn");
  wm.m_Opponent[0].vPos = Vector(0.3, 0, 0);
  wm.m_Opponent[0].bValid = true;
  d.SetBall(0.5, 0);
  for (int i = 2; i <= 4; ++i) {
    const std::string out = CycleOut(d);
    EXPECT_EQ(d.Actions(), Names({"skill.KickBall"})) << i;
    EXPECT_EQ(out.find("最近的队友"), std::string::npos) << i;
  }
  EXPECT_EQ(decision.Motion_State, ACTION_READY);
  // Kick over, the opponent staying at the ball: after half a second open
  // play for the taker too.
  for (int i = 1; i < setplay::kAtBallCycles; ++i) EXPECT_EQ(CycleOut(d).find("最近的队友"), std::string::npos) << i;
  EXPECT_NE(CycleOut(d).find("最近的队友"), std::string::npos);
}

// ---- the hold after our set plays ----

struct HoldOffRow {
  const char* name;
  const char* mode;       // our set play
  int unum;
  Vector ball, self;
  double seconds;         // how long it lasted before PlayOn
  bool holds;
};

// Our set play of `seconds`, the robot on its feet and the ball ready for a
// kick from standing; the driver reports every walk, kick and approach done
// at once (so a taker kicks again every cycle until the touch). Then play,
// the ball gone to (3, 0.5).
void SetPlayThenPlay(DecisionDriver& d, const HoldOffRow& r) {
  wm.m_Acc.az = 9.8;
  wm.m_frp_lf.dz = wm.m_frp_rf.dz = 22;
  d.SetBall(r.ball.Vx, r.ball.Vy);
  d.SetPose(r.self.Vx, r.self.Vy);
  BallReady(true);
  d.Answer("skill.WalkTo", true);
  d.Answer("skill.KickBall", true);
  d.Answer("skill.MicroAdjustForShoot", true);
  d.SetPlayMode(r.mode);
  d.Run(static_cast<int>(r.seconds / 0.02 + 0.5));
  d.SetPlayMode("PlayOn");
  d.SetBall(3, 0.5);
}

const HoldOffRow kHoldOff[] = {
    // Play started with the taker's touch: it holds off.
    {"KickOffTaker", "KickOff_Left", 8, {0, 0, 0}, {-0.21, 0.055, 0}, 2, true},
    {"KickOffTakerJustBeforeTheDrop", "KickOff_Left", 8, {0, 0, 0}, {-0.21, 0.055, 0}, 14.9, true},
    {"KickInTaker", "KickIn_Left", 9, {2, 6.5, 0}, {1.79, 6.555, 0}, 2, true},
    {"FreeKickTaker", "free_kick_left", 9, {2, -6.5, 0}, {1.79, -6.445, 0}, 2, true},
    {"CornerTaker", "corner_kick_left", 9, {10.4, 6.9, 0}, {10, 6.6, 0}, 2, true},
    // Play started with the ball's drop: the taker never touched it.
    {"KickOffAfterTheDrop", "KickOff_Left", 8, {0, 0, 0}, {-0.21, 0.055, 0}, 15.1, false},
    {"KickInAfterTheDrop", "KickIn_Left", 9, {2, 6.5, 0}, {1.79, 6.555, 0}, 15.1, false},
    // Only the taker holds off.
    {"KickOffOtherFreeMan", "KickOff_Left", 9, {0, 0, 0}, {-0.21, 0.055, 0}, 2, false},
    {"KickInSupporter", "KickIn_Left", 9, {2, 6.5, 0}, {-5, -5, 0}, 2, false},
};

class SetPlayHoldOff : public testing::TestWithParam<HoldOffRow> {};

TEST_P(SetPlayHoldOff, OnlyTheTakerAfterItsTouchLeavesTheBallAlone) {
  const HoldOffRow r = GetParam();
  DecisionDriver d(r.unum);
  SetPlayThenPlay(d, r);
  int held = 0;
  for (int i = 0; i < 100; ++i) {
    const std::string out = CycleOut(d);
    if (out.find("最近的队友") == std::string::npos && d.Actions().empty()) ++held;
  }
  EXPECT_EQ(held, r.holds ? 100 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SetPlayHoldOff, testing::ValuesIn(kHoldOff),
                         [](const testing::TestParamInfo<HoldOffRow>& i) { return i.param.name; });

struct ReleaseRow {
  const char* name;
  bool opponent;  // an opponent, else team-mate 7
  double x;       // where it stands; the ball at (3, 0.5)
  bool releases;
};

const ReleaseRow kRelease[] = {
    {"OpponentAtTheBall", true, 2.8, true},
    {"TeamMateAtTheBall", false, 3.2, true},
    // A ball rolling past a robot this far off does not touch it.
    {"OpponentNear", true, 2.62, false},
    {"TeamMateNear", false, 3.38, false},
};

class SetPlayRelease : public testing::TestWithParam<ReleaseRow> {};

// The hold ends once another robot has been seen within 0.25 m of the ball
// for half a second (it has touched the ball or is about to); a shorter
// sighting, as of a robot the rolling ball passes, starts the count again; no
// time limit.
TEST_P(SetPlayRelease, AnotherRobotAtTheBallEndsTheHold) {
  const ReleaseRow r = GetParam();
  DecisionDriver d(8);
  SetPlayThenPlay(d, kHoldOff[0]);
  d.Run(500);
  EXPECT_TRUE(d.Actions().empty());
  VecPosInfo& other = r.opponent ? wm.m_Opponent[4] : wm.m_TeamMate[6];
  other.bValid = true;
  const auto seenFor = [&](int cycles) {
    other.vPos = Vector(r.x, 0.5, 0);
    std::string out;
    for (int i = 0; i < cycles; ++i) out += CycleOut(d);
    return out;
  };
  // Passing by, then gone for a cycle: the hold goes on.
  EXPECT_EQ(seenFor(setplay::kAtBallCycles - 1).find("最近的队友"), std::string::npos);
  other.vPos = Vector(-5, 0.5, 0);
  EXPECT_EQ(CycleOut(d).find("最近的队友"), std::string::npos);
  EXPECT_EQ(seenFor(setplay::kAtBallCycles - 1).find("最近的队友"), std::string::npos);
  const std::string out = CycleOut(d);
  EXPECT_EQ(out.find("最近的队友") != std::string::npos, r.releases) << out;
  // Ended for good: the other robot walking off changes nothing.
  other.vPos = Vector(-5, 0.5, 0);
  EXPECT_EQ(CycleOut(d).find("最近的队友") != std::string::npos, r.releases);
}

INSTANTIATE_TEST_SUITE_P(Table, SetPlayRelease, testing::ValuesIn(kRelease),
                         [](const testing::TestParamInfo<ReleaseRow>& i) { return i.param.name; });

// ---- the others while the taker holds ----

struct MateRow {
  const char* name;
  const char* mode;     // our set play
  double seconds;       // how long it lasted before PlayOn
  Vector ball, played;  // the ball in the set play, and once play began
  int unum;             // this free man
  Vector self;
  int taker;            // the team-mate that took it
  Vector takerAt;
  int other;            // another free man seen (0: none)
  Vector otherAt;
  SITUATION_FREEMAN expected;  // this free man's situation a second into play
};

const MateRow kMates[] = {
    // The holding taker is nearest the ball; the nearest of the others plays it.
    {"KickOffTakerHolds", "KickOff_Left", 2, {0, 0, 0}, {3, 0.5, 0}, 7, {-1, -2, 0}, 8, {0.3, 0, 0}, 0, {}, ATTACK_SHOOT},
    {"KickInTakerHolds", "KickIn_Left", 2, {2, 6.5, 0}, {3, 5, 0}, 10, {-3, 0, 0}, 9, {1.8, 6.5, 0}, 0, {}, ATTACK_SHOOT},
    {"FreeKickTakerHolds", "free_kick_left", 2, {2, -6.5, 0}, {3, -5, 0}, 10, {-3, 0, 0}, 9, {1.8, -6.5, 0}, 0, {},
     ATTACK_SHOOT},
    // Only the taker is left out: a free man nearer than this one still plays.
    {"AnotherFreeManNearer", "KickOff_Left", 2, {0, 0, 0}, {3, 0.5, 0}, 7, {-1, -2, 0}, 8, {0.3, 0, 0}, 9, {2, 1, 0},
     ASSIST_ATTACK},
    // The ball was dropped: nobody holds, the nearest free man plays it.
    {"KickOffDropped", "KickOff_Left", 15.1, {0, 0, 0}, {3, 0.5, 0}, 7, {-1, -2, 0}, 8, {0.3, 0, 0}, 0, {},
     ASSIST_ATTACK},
};

class MateOfAHoldingTaker : public testing::TestWithParam<MateRow> {};

// Our set play, then a second of play with the team-mates seen each cycle;
// the nearest goalie-side team-mate is far off throughout.
void PlayWithMates(DecisionDriver& d, const MateRow& r, int cycles) {
  for (int i = 0; i < cycles; ++i) {
    for (int n : {r.taker, r.other}) {
      if (n == 0) continue;
      wm.m_TeamMate[n - 1].vPos = n == r.taker ? r.takerAt : r.otherAt;
      wm.m_TeamMate[n - 1].bValid = true;
      wm.m_TeamMate[n - 1].dTime = wm.m_dServerTime;
    }
    d.Cycle();
  }
}

TEST_P(MateOfAHoldingTaker, TheNearestOtherFreeManPlaysTheBall) {
  const MateRow r = GetParam();
  DecisionDriver d(r.unum);
  wm.m_Acc.az = 9.8;
  wm.m_frp_lf.dz = wm.m_frp_rf.dz = 22;
  wm.m_TeamMate[1].vPos = Vector(-9, 5, 0);
  wm.m_TeamMate[1].bValid = true;
  Strategy_Context& sc = *wm.strategy_container;
  sc.iClosestDistBallTeammateNum = 2;
  sc.iFreeManNum = 2;
  d.SetBall(r.ball.Vx, r.ball.Vy);
  d.SetPose(r.self.Vx, r.self.Vy);
  d.SetPlayMode(r.mode);
  testing::internal::CaptureStdout();
  PlayWithMates(d, r, static_cast<int>(r.seconds / 0.02 + 0.5));
  d.SetPlayMode("PlayOn");
  d.SetBall(r.played.Vx, r.played.Vy);
  PlayWithMates(d, r, 60);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(decision.Freeman_Situation, r.expected);
  EXPECT_EQ(decision.iHoldingTaker, r.seconds < 15 ? r.taker : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, MateOfAHoldingTaker, testing::ValuesIn(kMates),
                         [](const testing::TestParamInfo<MateRow>& i) { return i.param.name; });

// For the others the hold ends as it does for the taker: once a robot other
// than the taker (this one too) has been at the ball for half a second; any
// other play mode ends it at once.
TEST(MateOfAHoldingTaker, TheHoldEndsForTheOthersAsForTheTaker) {
  const MateRow r = kMates[0];
  struct Case {
    const char* who;
    Vector at;  // where it stands for the count, the ball at (3, 0.5)
  };
  const Case cases[] = {{"self", {3.1, 0.5, 0}}, {"opponent", {2.9, 0.5, 0}}, {"mate 9", {3, 0.4, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    DecisionDriver d(r.unum);
    wm.m_Opponent[4].bValid = false;
    wm.m_TeamMate[8].bValid = false;
    d.SetBall(r.ball.Vx, r.ball.Vy);
    d.SetPose(r.self.Vx, r.self.Vy);
    d.SetPlayMode(r.mode);
    PlayWithMates(d, r, 100);
    d.SetPlayMode("PlayOn");
    d.SetBall(r.played.Vx, r.played.Vy);
    PlayWithMates(d, r, 5);
    ASSERT_EQ(decision.iHoldingTaker, r.taker);
    const std::string who = c.who;
    if (who == "self") d.SetPose(c.at.Vx, c.at.Vy);
    VecPosInfo& other = who == "opponent" ? wm.m_Opponent[4] : wm.m_TeamMate[8];
    if (who != "self") {
      other.vPos = c.at;
      other.bValid = true;
    }
    // The taker itself at the ball changes nothing.
    wm.m_TeamMate[r.taker - 1].vPos = Vector(3.05, 0.6, 0);
    for (int i = 0; i < setplay::kAtBallCycles - 1; ++i) d.Cycle();
    EXPECT_EQ(decision.iHoldingTaker, r.taker);
    d.Cycle();
    EXPECT_EQ(decision.iHoldingTaker, 0);
  }
  DecisionDriver d(r.unum);
  d.SetPlayMode(r.mode);
  d.SetBall(r.ball.Vx, r.ball.Vy);
  PlayWithMates(d, r, 100);
  d.SetPlayMode("PlayOn");
  PlayWithMates(d, r, 5);
  EXPECT_EQ(decision.iHoldingTaker, r.taker);
  d.SetPlayMode("KickIn_Right");
  d.Cycle();
  EXPECT_EQ(decision.iHoldingTaker, 0);
}

TEST(SetPlayHoldOffEnds, WithAnyOtherPlayMode) {
  DecisionDriver d(8);
  SetPlayThenPlay(d, kHoldOff[0]);
  d.Run(10);
  EXPECT_TRUE(d.Actions().empty());
  // Their kick-in: our player walks out of the ball's circle and marks time.
  d.Answer("skill.StaticWalk", true);
  d.SetPlayMode("KickIn_Right");
  d.Cycle();
  d.SetPlayMode("PlayOn");
  bool estimated = false;
  for (int i = 0; i < 3 && !estimated; ++i) estimated = CycleOut(d).find("最近的队友") != std::string::npos;
  EXPECT_TRUE(estimated);
}

struct HoldRow {
  int unum;
  const char* kickOffMotion;  // empty: none
  bool holds;
};

const HoldRow kHold[] = {
    {7, "ACT.StaticWalk", true},
    {11, "ACT.Squat", true},
    {9, "", false},
    {10, "", false},
};

class KickOffSupport : public testing::TestWithParam<HoldRow> {};

TEST_P(KickOffSupport, OneSecondOfMarkingTimeIntoPlay) {
  const HoldRow r = GetParam();
  DecisionDriver d(r.unum, false);
  d.SetBall(0, 0);
  d.SetPose(-3, 1);
  wm.strategy_container->iClosestDistBallTeammateNum = 2;
  d.SetPlayMode("KickOff_Right");
  for (int i = 0; i < 3; ++i) {
    d.Cycle();
    EXPECT_EQ(d.Actions(), r.holds ? Names({r.kickOffMotion}) : Names());
  }

  d.SetPlayMode("PlayOn");
  int held = 0;
  bool estimated = false;
  for (int i = 0; i < 60 && !estimated; ++i) {
    const std::string out = CycleOut(d);
    estimated = out.find("最近的队友") != std::string::npos;
    if (!estimated && d.Actions() == Names({"ACT.StaticWalk"})) ++held;
  }
  EXPECT_TRUE(estimated);
  if (r.holds) {
    // 50 cycles of 0.02 s, give or take the rounding of the clock.
    EXPECT_GE(held, 49);
    EXPECT_LE(held, 50);
  } else {
    EXPECT_EQ(held, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Uniforms, KickOffSupport, testing::ValuesIn(kHold),
                         [](const testing::TestParamInfo<HoldRow>& i) {
                           return "Unum" + std::to_string(i.param.unum);
                         });

TEST(KickOffOpp, EveryFreeManMarksTime) {
  for (int unum = 7; unum <= 11; ++unum) {
    DecisionDriver d(unum);
    d.SetPlayMode("KickOff_Right");
    d.Cycle();
    EXPECT_EQ(d.Actions(), Names({"ACT.StaticWalk"})) << unum;
  }
}

}  // namespace
