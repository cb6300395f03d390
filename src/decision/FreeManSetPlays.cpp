// The free man's set plays: formation beams before kick-off and after goals,
// the kick-offs, and the kick-ins, corner kicks and goal kicks of both sides.

#include "decision/FreeManSetPlays.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iostream>

#include "decision/decision_calls.h"
#include "worldmodel/worldmodel.h"

namespace {

// ---- formations and targets, one row per uniform number (own field frame;
// for beams the third component is the facing angle) ----

struct KickOffRow {
  int unum;
  Vector stage1;                 // every BeforeKickOff
  Vector leftFirst, leftLater;   // second stage, team on the left
  Vector rightFirst, rightLater; // second stage, team on the right
};

// Our kick-off taker's place: the ball on the centre spot 0.21 m ahead of
// its torso and 0.055 m to its right, in front of the right foot, where a
// kick from standing sends it straight at the other goal.
const Vector kKickOffSpot(-0.21, 0.055, 0);

// The rows a team uses when the other side kicks off (left later, right
// first) keep every player 2 m from the ball: 8 waits at (-2.5, 0) there.
// At our own kick-offs (left first, right later) 8 stands on the kick spot.
const KickOffRow kKickOffFormation[] = {
    {7, {-1, 0, 0}, {-1, -2, 0}, {-1, -2, 0}, {-1, 2, 0}, {-1, -2, 0}},
    {8, {-2, 2, 0}, kKickOffSpot, {-2.5, 0, 0}, {-2.5, 0, 0}, kKickOffSpot},
    {9, {-2, -2, 0}, {-5, 3, 0}, {-1.5, 2, 0}, {-1.5, -2, 0}, {-1.5, 2, 0}},
    {10, {-3, 1, 0}, {-6.8, 3, 0}, {-2, 1, 0}, {-3, 0.5, 0}, {-2, 1.5, 0}},
    {11, {-4, -1, 0}, {-6.8, -3, 0}, {-3, -2, 0}, {-4, -0.5, 0}, {-3, -1.5, 0}},
};

struct GoalRow {
  int unum;
  Vector usStage1, usStage2;    // after a goal for us
  Vector oppStage1, oppStage2;  // after a goal for the opponent
};

// After a goal for us the other side kicks off: every place is 2 m or more
// from the centre spot. After theirs we kick off, 8 from the kick spot.
// 10's first places are clear of the defenders': on defender 6's place after
// our goal and on defender 4's after theirs, the two robots beamed into one
// another and both fell (three goals of two matches, six falls).
const GoalRow kGoalFormation[] = {
    {7, {-2, 0, 0}, {-2, 1, 0}, {-2, -2, 0}, {-1, -2, 0}},
    {8, {-3, -2, 0}, {-2.5, 0, 0}, {-2, 2, 0}, kKickOffSpot},
    {9, {-4, 2, 0}, {-2.2, -1.1, 0}, {-4, -3, 0}, {-4, 1.5, 0}},
    {10, {-5, -1.5, 0}, {-2.5, 1, 0}, {-5, 1.5, 0}, {-5, -2.5, 0}},
    {11, {-6, 3, 0}, {-3, -1, 0}, {-5, -4, 0}, {-6, 2.5, 0}},
};

struct TargetRow {
  int unum;
  Vector target;
};

// Where the free men wait during the opponent's goal kick (right role).
const TargetRow kGoalKickOppTargets[] = {
    {7, {7, 1.5, 0}}, {8, {8, 0, 0}}, {9, {7, -1.5, 0}}, {10, {4, -2.2, 0}}, {11, {4, 0, 0}},
};

// Our kick-off taker, the point behind the ball it walks to when it does
// not stand on the kick spot, and the distance from which the kick approach
// takes over.
const int kKickOffTaker = 8;
const double kKickOffWalkTo = 0.3;
const double kKickOffApproach = 0.4999;
// Game seconds after which the referee drops a set play's ball nobody touched.
const double kSetPlayDrop = 15;

// The row of uniform number unum; a zero row for a number the table lacks.
template <typename Row, size_t N>
Row RowOf(const Row (&table)[N], int unum) {
  for (const Row& row : table)
    if (row.unum == unum) return row;
  return Row{};
}

// The first-cycle clear of a BeforeKickOff or a goal.
void FirstClear(FreeManFlags& f) {
  toACT.ClearAll();
  toSkill.ClearAll();
  wm.UpdateRobotblance();
  f.GoalClear = true;
}

// Goal for either side: stand, beam in two stages, then stay ready.
void AfterGoal(Decision& d, FreeManFlags& f, const Vector& stage1, const Vector& stage2,
               bool bRefreshBalance) {
  if (!f.GoalClear) FirstClear(f);
  if (!d.bFirstCheck) {
    d.Motion_State = ACTION_READY;
    d.bFirstCheck = toACT.StaticWalk();
  }
  if (!d.bFirstCheck) return;
  if (!f.bBeamOver1) {
    f.bBeamOver1 = toACT.Beam(stage1, 5, false);
  } else if (!f.bBeamOver2) {
    f.bBeamOver2 = toACT.Beam(stage2, 5, false);
  } else {
    if (bRefreshBalance) wm.UpdateRobotblance();
    d.Motion_State = ACTION_READY;
  }
}

// The first cycle of a set play: the situation is chosen and then kept.
void Choose(Decision& d, bool bTest, SITUATION_FREEMAN ifTrue, SITUATION_FREEMAN ifFalse) {
  d.Freeman_Situation = bTest ? ifTrue : ifFalse;
  d.bFirstCheck = true;
  d.Motion_State = ACTION_READY;
}

// At our kick-in, free kick or corner the partner rule alone made every free
// man with the centre spot as partner (9 to 11) a taker wherever the ball lay
// farther from it than they did: at two corners of a match all five free men
// went for the ball, stood round it and none touched it. A taker also leaves
// the ball to a free man it has seen clearly nearer to it (the same yield as
// in open play). Team-mates seen within kTakerSeen count: walking, they move
// about 1 m in that time, and one behind this player is seen only now and then.
const double kTakerSeen = 3.0;

bool OurTaker(Decision& d) {
  return wm.INearThePos(wm.m_vBallPos) && d.FreeManNearerToBall(kTakerSeen) == 0;
}

// A set-play taker's kick from standing, continued each cycle until the
// robot is back in the walking posture. The taker then stands still: marking
// time straight after the kick threw it over backwards in 2 of 3 runs.
void ContinueStandingKick(Decision& d) {
  if (!toSkill.KickBall(false)) return;
  d.ClearAll();
  d.Motion_State = ACTION_READY;
}

// A ball this near a side line is pushed along the line instead of kicked at
// the goal.
const double kSideLineBand = 0.6;
const double kSideLineY = 7.0;
// A corner ball (this near the other side's goal line and this near a side
// line) is pushed along the goal line towards the goal. The referee puts the
// ball of a corner kick on the goal line 3.98 m from the goal's middle, not on
// the corner: at (10.458, -3.983) for two corners of a match whose balls went
// out at y = -2.25 and -4.0. Kicked at the goal from there, the stand point
// lay outside the field, the ball's estimate wandered 0.35 m beyond the line
// and the taker stood 0.57 m from the ball until it was dropped.
const double kGoalLineX = 10.5;
const double kCornerBand = 3.5;
// The push: along the line, turned this far into the field, from this far
// behind the ball to this far beyond it.
const double kPushInward = 15;
const double kPushFrom = 0.35;
const double kPushThrough = 0.3;
// The stand point by a side line keeps inside the field by this much at least.
const double kStandInside = 0.05;
// Within this of the stand point the push begins: the walking engine ends
// its walk 0.15-0.3 m short, and the small steps that followed turned the
// robot 50-100 degrees away and back again for the last decimetres, until
// the ball was dropped.
const double kPushReach = 0.3;
// The walk through the ball may turn this far out of the field, so that a
// robot that begins it from the field side still meets the ball.
const double kPushOut = 10;

bool BySideLine(const Vector& ball) { return std::fabs(ball.Vy) > kSideLineY - kSideLineBand; }

bool ByTheirCorner(const Vector& ball) {
  return ball.Vx > kGoalLineX - kSideLineBand && std::fabs(ball.Vy) > kSideLineY - kCornerBand;
}

// The direction of the push (degrees): along the side line towards the other
// goal, or, for a corner, along the goal line towards the goal; in both
// kPushInward into the field.
double PushDirection(const Vector& ball, bool bCorner) {
  if (bCorner) return ball.Vy > 0 ? -90 - kPushInward : 90 + kPushInward;
  return ball.Vy > 0 ? -kPushInward : kPushInward;
}

// The point `dist` metres along the push (behind the ball for a negative dist).
Vector AlongPush(const Vector& ball, bool bCorner, double dist) {
  return ball + Vector::DistAndDirectionMakeVector(dist, PushDirection(ball, bCorner), 0);
}

// Where the walk through the ball ends: kPushThrough beyond the ball on the
// robot's own line through it, turned no farther into the field than the push
// and no more than kPushOut out of it. The push begins up to kPushReach from
// its start, on the field side of the push's line: walking on along that
// line the robot passed the ball 0.15 m beside it without a touch.
Vector PushEnd(const Vector& ball, bool bCorner) {
  const double push = PushDirection(ball, bCorner);
  const double line = bCorner ? (ball.Vy > 0 ? -90 : 90) : 0;
  const double inward = WorldModel::NormalizeAng(push - line);
  const Vector toBall = ball - wm.m_vSelfPos;
  double off = WorldModel::NormalizeAng(toBall.GetXYAngle() - line);
  const double out = inward > 0 ? -kPushOut : kPushOut;
  off = std::max(std::min(out, inward), std::min(std::max(out, inward), off));
  return ball + Vector::DistAndDirectionMakeVector(kPushThrough, line + off, 0);
}

// Where the push starts: behind the ball on the push's line, but for a side
// line not outside the field (from there the walk runs along the line). A
// corner ball on the corner itself has no such point inside the field: kept
// inside, the start lay on the ball and the taker stood in front of it.
Vector PushStart(const Vector& ball, bool bCorner) {
  Vector p = AlongPush(ball, bCorner, -kPushFrom);
  p.SetVz(0);
  if (bCorner) return p;
  const double yLimit = kSideLineY - kStandInside;
  if (std::fabs(p.Vy) > yLimit) p.Vy = p.Vy > 0 ? yLimit : -yLimit;
  return p;
}

// Our kick-in or free-kick taker with the ball by a side line, or our corner
// taker. A kick at the goal from there needs a stand point outside the field,
// which the robot reaches facing out of it; a kick-in taker walked on 2 m past
// the ball, and a corner taker passed the ball and stood outside the field
// until the ball was dropped. Instead it walks to a point behind the ball
// (inside the field by a side line) and then through it along the line; its
// first touch starts play (it then holds off).
void SideLineTaker(Decision& d, bool bCorner) {
  Vector ball = wm.m_vBallPos;
  ball.SetVz(0);
  if (d.Motion_State == ACTION_READY) {
    d.ClearAll();
    d.Motion_State = WALK_PERIOD;
    d.bActionFinish = false;
  }
  if (d.Motion_State == WALK_PERIOD) {
    const Vector start = PushStart(ball, bCorner);
    d.bActionFinish = toSkill.WalkTo(start, false) || wm.GetDistInXY(wm.m_vSelfPos, start) < kPushReach;
    if (!d.bActionFinish) return;
    d.ClearAll();
    d.Motion_State = MICRO_WALK_PERIOD;
  }
  if (d.Motion_State == MICRO_WALK_PERIOD) {
    d.bActionFinish = toSkill.WalkTo(PushEnd(ball, bCorner), false);
    if (d.bActionFinish) {
      d.ClearAll();
      d.Motion_State = ACTION_READY;
    }
  }
}

// Our kick-in taker: walk 0.3 m behind the ball, then approach and kick.
// Each step that ends hands over to the next in the same cycle.
void KickInTaker(Decision& d) {
  if (BySideLine(wm.m_vBallPos)) {
    SideLineTaker(d, false);
    return;
  }
  if (d.Motion_State == ACTION_READY) {
    d.ClearAll();
    d.Motion_State = WALK_PERIOD;
    d.bActionFinish = false;
  }
  if (d.Motion_State == WALK_PERIOD) {
    d.bActionFinish = toSkill.WalkTo(wm.GetShootPos(Vector(10.5, 0, 0), 0.3), false);
    if (d.bActionFinish) {
      d.ClearAll();
      d.Motion_State = KICKBOAL_PERIOD;
    }
  }
  if (d.Motion_State == KICKBOAL_PERIOD) d.Motion_State = MICRO_PERIOD;
  if (d.Motion_State == MICRO_PERIOD) {
    d.bActionFinish = toSkill.MicroAdjustForShoot(wm.vGoalPos, false, false);
    if (d.bActionFinish) {
      d.ClearAll();
      d.Motion_State = ACTION_READY;
    }
  }
}

// Our corner taker: walk behind the ball, then, once close enough, kick it
// into the middle in front of the goal; farther off it waits for a team-mate.
void CornerTaker(Decision& d) {
  std::cout << "CORNERKICKUS_ATTACK" << '\n';
  if (ByTheirCorner(wm.m_vBallPos)) {
    SideLineTaker(d, true);
    return;
  }
  if (d.Motion_State == ACTION_READY) {
    d.ClearAll();
    d.Motion_State = WALK_PERIOD;
  }
  if (d.Motion_State == WALK_PERIOD) {
    d.bActionFinish = toSkill.WalkTo(wm.GetShootPos(wm.vGoalPos, 0.4999), false);
    if (d.bActionFinish) {
      d.ClearAll();
      d.Motion_State = MICRO_PERIOD;
    }
  }
  if (d.Motion_State == MICRO_PERIOD) {
    if (wm.GetDistInXY(wm.m_vSelfPos, wm.m_vBallPos) < 0.8) {
      d.bActionFinish = toSkill.MicroAdjustForShoot(Vector(9.5, 0, 0), false, false);
      if (d.bActionFinish) {
        d.ClearAll();
        d.Motion_State = ACTION_READY;
      }
    } else {
      std::cout << "Waiting for Mate !!!!" << '\n';
    }
  }
}

// Our kick-off taker: one touch, a kick. On the kick spot the ball lies
// ready and it kicks at once, from standing; otherwise it walks up behind
// the ball and the kick approach sets it up (its small steps may touch the
// ball first, which starts play; the taker then holds off). A walk through
// the ball touches it again and again, which the referee punishes.
void KickOffTaker(Decision& d) {
  if (d.Motion_State == KICKBOAL_PERIOD) {
    ContinueStandingKick(d);
    return;
  }
  Vector ball = wm.m_vBallPos;
  ball.SetVz(0);
  const Vector target = ball + Vector(5, 0, 0);
  if (d.Motion_State == MICRO_PERIOD) {
    std::cout << "    skill.MicroAdjustForShoot" << '\n';
    if (toSkill.MicroAdjustForShoot(target, false, false)) {
      d.ClearAll();
      d.Motion_State = ACTION_READY;
    }
    return;
  }
  const double dist = wm.GetDistInXY(wm.m_vSelfPos, ball);
  if (dist < kKickOffApproach && (d.Motion_State == ACTION_READY || d.Motion_State == WALK_PERIOD)) {
    d.ClearAll();
    if (wm.IsKickable(target)) {
      d.Motion_State = KICKBOAL_PERIOD;
      ContinueStandingKick(d);
    } else {
      d.Motion_State = MICRO_PERIOD;
      std::cout << "    skill.MicroAdjustForShoot" << '\n';
      toSkill.MicroAdjustForShoot(target, false, false);
    }
    return;
  }
  d.KickOffPos = ball + Vector(-kKickOffWalkTo, 0, 0);
  d.SetPlayWalk(d.KickOffPos);
  std::cout << "    skill.WalkTo" << '\n';
}

bool InsideField(const Vector& p) { return std::fabs(p.Vx) <= 10.3 && std::fabs(p.Vy) <= 6.8; }

}  // namespace

namespace setplay {

bool IsFreeKickUs() { return wm.GetPlayMode() == (wm.m_bIsLeft ? "free_kick_left" : "free_kick_right"); }

bool IsFreeKickOpp() { return wm.GetPlayMode() == (wm.m_bIsLeft ? "free_kick_right" : "free_kick_left"); }

Vector ClearOfBall(Vector target) {
  Vector ball = wm.m_vBallPos;
  ball.SetVz(0);
  target.SetVz(0);
  Vector v = target - ball;
  if (v.GetMod() >= kKeepOff) return target;
  // On the ball, or pushed out over a line: go out towards our own goal.
  const Vector ownGoal(-10.5, 0, 0);
  if (v.GetMod() < 0.05) v = ownGoal - ball;
  v.SetMod(kKeepOff);
  if (!InsideField(ball + v)) {
    v = ownGoal - ball;
    v.SetMod(kKeepOff);
  }
  return ball + v;
}

bool TooNearBall() { return wm.GetDistInXY(wm.m_vSelfPos, wm.m_vBallPos) < kTooNear; }

namespace {

// Where the walk from `self` in direction `dir` (degrees) meets the circle
// of kKeepOff round the ball; false when it does not (already out).
bool OutOnTheCircle(const Vector& self, const Vector& ball, double dir, Vector& out) {
  const Vector u = Vector::DistAndDirectionMakeVector(1, dir, 0);
  const double dx = self.Vx - ball.Vx, dy = self.Vy - ball.Vy;
  const double along = dx * u.Vx + dy * u.Vy;
  const double disc = along * along - (dx * dx + dy * dy) + kKeepOff * kKeepOff;
  if (disc <= 0) return false;
  const double s = -along + std::sqrt(disc);
  if (s <= 0) return false;
  out = Vector(self.Vx + s * u.Vx, self.Vy + s * u.Vy, 0);
  return true;
}

}  // namespace

bool WalkOut(Decision& d) {
  Vector self = wm.m_vSelfPos, ball = wm.m_vBallPos;
  self.SetVz(0);
  ball.SetVz(0);
  if (!d.bWalkingOut) {
    if (!TooNearBall()) return false;
    // Begin: the direction is kept for the whole walk, so the target stays
    // where it is while the robot walks along it. Standing on the ball, away
    // means towards our goal.
    const Vector fromBall = self - ball;
    const double away = fromBall.GetMod() < 0.05 ? (Vector(-10.5, 0, 0) - ball).GetXYAngle() : fromBall.GetXYAngle();
    const double off = std::max(-kOutSpread, std::min(kOutSpread, WorldModel::NormalizeAng(wm.m_dBodyAng - away)));
    d.dWalkOutDir = WorldModel::NormalizeAng(away + off);
    Vector out;
    if (!OutOnTheCircle(self, ball, d.dWalkOutDir, out) || !InsideField(out)) d.dWalkOutDir = away;
    d.bWalkingOut = true;
    d.ClearAll();
    d.Motion_State = WALK_PERIOD;
  }
  Vector out;
  if (!OutOnTheCircle(self, ball, d.dWalkOutDir, out)) out = self;
  // Straight away from the ball leads off the field: out towards our goal.
  if (!InsideField(out)) out = ClearOfBall(self);
  if (!toSkill.WalkTo(out, false)) return true;
  d.ClearAll();
  d.Motion_State = ACTION_READY;
  d.bWalkingOut = false;
  return false;
}

bool RobotAtBallBesides(int unum) {
  const int me = wm.GetUnum();
  if (unum != me && wm.GetDistInXY(wm.m_vSelfPos, wm.m_vBallPos) < kAtBall) return true;
  for (int n = 1; n <= 11; ++n) {
    const Vector mate = wm.GetTeammatePos(n);
    if (n != me && n != unum && mate.Vz > -50 && wm.GetDistInXY(mate, wm.m_vBallPos) < kAtBall) return true;
    const Vector opp = wm.GetOppPos(n);
    if (opp.Vz > -50 && wm.GetDistInXY(opp, wm.m_vBallPos) < kAtBall) return true;
  }
  return false;
}

bool AnotherRobotAtBall() { return RobotAtBallBesides(wm.GetUnum()); }

int NearestFreeManToBall() {
  int best = 0;
  double dBest = 1e9;
  for (int n = 7; n <= 11; ++n) {
    if (n == wm.GetUnum()) continue;
    const Vector mate = wm.GetTeammatePos(n);
    if (mate.Vz < -50) continue;
    const double d = wm.GetDistInXY(mate, wm.m_vBallPos);
    if (d < dBest) {
      dBest = d;
      best = n;
    }
  }
  return best;
}

}  // namespace setplay

Vector Decision::EstimateWalkToPos_kickoff() {
  // On the line from the player through the ball, as far beyond the ball as
  // the player stands before it, plus 1 m.
  Vector v = wm.m_vBallPos - wm.m_vSelfPos;
  v.SetMod(v.GetMod() + 1);
  return wm.m_vBallPos + v;
}

namespace freeman {

void BeforeKickOff(Decision& d, FreeManFlags& f) {
  if (!f.GoalClear) {
    // The first-stage beam starts its delay clock in this very cycle.
    FirstClear(f);
  } else if (!d.bFirstCheck) {
    d.bFirstCheck = toACT.StaticWalk();
    d.Motion_State = ACTION_READY;
    return;
  }

  const KickOffRow row = RowOf(kKickOffFormation, wm.GetUnum());
  if (!f.bBeamOver1) {
    f.bBeamOver1 = toACT.BeamAfterDelay(row.stage1, 10, 5, false);
  } else if (!f.bBeamOver2) {
    Vector stage2;
    if (wm.m_bIsLeft)
      stage2 = f.firsttime ? row.leftLater : row.leftFirst;
    else
      stage2 = f.firsttime ? row.rightLater : row.rightFirst;
    f.bBeamOver2 = toACT.Beam(stage2, 5, false);
  } else if (!f.bStaticWalkOver) {
    f.bStaticWalkOver = toACT.StaticWalk();
    f.firsttime = true;
  }
}

void GoalUs(Decision& d, FreeManFlags& f) {
  const GoalRow row = RowOf(kGoalFormation, wm.GetUnum());
  AfterGoal(d, f, row.usStage1, row.usStage2, false);
}

void GoalOpp(Decision& d, FreeManFlags& f) {
  const GoalRow row = RowOf(kGoalFormation, wm.GetUnum());
  AfterGoal(d, f, row.oppStage1, row.oppStage2, true);
}

void KickOffUs(Decision& d, FreeManFlags& f) {
  f.ClearPreparation();
  switch (wm.GetUnum()) {
    case kKickOffTaker:
      // An own position exactly on the ball is not known yet.
      if (wm.GetDistInXY(wm.m_vSelfPos, wm.m_vBallPos) == 0) break;
      KickOffTaker(d);
      break;
    case 7:
      f.bFirstGoalAssist = true;
      f.dStartTime = wm.GetGameTime();
      toACT.StaticWalk();
      break;
    case 11:
      f.bFirstGoalAssist = true;
      f.dStartTime = wm.GetGameTime();
      toACT.Squat();
      break;
    default:
      break;
  }
}

void TrackOurSetPlay(Decision& d, FreeManFlags& f) {
  const double now = wm.GetGameTime();
  if (wm.IsKickOffUs() || wm.IsKickInUs() || wm.IsCornerKickUs() || setplay::IsFreeKickUs()) {
    if (f.sOurSetPlay != wm.GetPlayMode()) {
      f.sOurSetPlay = wm.GetPlayMode();
      f.dOurSetPlayStart = now;
      // A new set play ends an earlier taker's hold: its taker is chosen
      // among all the free men.
      f.bHoldOff = false;
      d.iHoldingTaker = 0;
    }
    f.bOurSetPlayInTime = now - f.dOurSetPlayStart < kSetPlayDrop;
    // The kick-in and corner takers are chosen in the play mode's first cycle.
    if (wm.IsKickOffUs())
      f.bTaker = wm.GetUnum() == kKickOffTaker;
    else
      f.bTaker = d.bFirstCheck && (d.Freeman_Situation == KICKINUS_ATTACK || d.Freeman_Situation == CORNERKICKUS_ATTACK);
    return;
  }
  if (!f.sOurSetPlay.empty()) {
    const bool bTouched = wm.IsPlayOn() && f.bOurSetPlayInTime;
    f.bHoldOff = bTouched && f.bTaker;
    // The others learn who holds: the kick-off taker, or the free man
    // nearest the ball when the touch started play.
    d.iHoldingTaker = 0;
    if (bTouched && !f.bTaker)
      d.iHoldingTaker = f.sOurSetPlay.rfind("KickOff", 0) == 0 ? kKickOffTaker : setplay::NearestFreeManToBall();
    f.iOtherAtBall = 0;
    f.sOurSetPlay.clear();
  }
  if (!wm.IsPlayOn()) {
    f.bHoldOff = false;
    d.iHoldingTaker = 0;
  }
  // The taker's hold ends, for the others, by the same sighting that ends it
  // for the taker: another robot at the ball for kAtBallCycles in a row.
  if (d.iHoldingTaker != 0) {
    f.iOtherAtBall = setplay::RobotAtBallBesides(d.iHoldingTaker) ? f.iOtherAtBall + 1 : 0;
    if (f.iOtherAtBall >= setplay::kAtBallCycles) d.iHoldingTaker = 0;
  }
}

bool HoldOffAfterSetPlay(Decision& d, FreeManFlags& f) {
  if (!f.bHoldOff) return false;
  // The kick that started play runs to its end.
  if (d.Motion_State == KICKBOAL_PERIOD) {
    ContinueStandingKick(d);
    return true;
  }
  f.iOtherAtBall = setplay::AnotherRobotAtBall() ? f.iOtherAtBall + 1 : 0;
  if (f.iOtherAtBall >= setplay::kAtBallCycles) {
    f.bHoldOff = false;
    return false;
  }
  // A walk or an approach under way ends with its stopping form (a kick the
  // approach has begun runs to its end); then the taker stands still.
  if (d.Motion_State == MICRO_PERIOD)
    d.Motion_State = STOP_MICRO_PERIOD;
  else if (d.Motion_State == WALK_PERIOD || d.Motion_State == MICRO_WALK_PERIOD)
    d.Motion_State = STOP_WALK_PERIOD;
  else
    d.Motion_State = ACTION_READY;
  return true;
}

void KickOffOpp(Decision&, FreeManFlags& f) {
  f.ClearPreparation();
  toACT.StaticWalk();
}

void KickInUs(Decision& d) {
  if (!d.bFirstCheck) Choose(d, OurTaker(d), KICKINUS_ATTACK, KICKINUS_ASSIST_ATTACK);
  if (d.Freeman_Situation == KICKINUS_ATTACK)
    KickInTaker(d);
  else if (d.Freeman_Situation == KICKINUS_ASSIST_ATTACK)
    d.SetPlayWalk(wm.GetKickInAssistPos());
  else
    std::cout << "There was something wrong with KICKINUS!!!!" << '\n';
}

void KickInOpp(Decision& d) {
  if (!d.bFirstCheck)
    Choose(d, wm.INearThePos(wm.m_vBallPos), KICKINOPP_DEFEND, KICKINOPP_ASSIST_DEFEND);
  if (setplay::WalkOut(d)) return;
  if (d.Freeman_Situation == KICKINOPP_DEFEND) {
    if (d.SetPlayWalk(setplay::ClearOfBall(wm.LegalityKickInDefendPos()))) toACT.StaticWalk();
  } else if (d.Freeman_Situation == KICKINOPP_ASSIST_DEFEND) {
    // 1 m goal-side of an opponent, which may be the taker at the ball.
    d.SetPlayWalk(setplay::ClearOfBall(wm.LegalityKickInAssistDefendPos()));
  }
}

void CornerKickUs(Decision& d) {
  if (!d.bFirstCheck) Choose(d, OurTaker(d), CORNERKICKUS_ATTACK, CORNERKICKUS_ASSIST_ATTACK);
  if (d.Freeman_Situation == CORNERKICKUS_ATTACK)
    CornerTaker(d);
  else if (d.Freeman_Situation == CORNERKICKUS_ASSIST_ATTACK)
    d.SetPlayWalk(wm.GetCornerKickAssistPos());
  else
    std::cout << "There was something wrong with CornerKickUs!!!!" << '\n';
}

void CornerKickOpp(Decision& d) {
  if (!d.bFirstCheck)
    Choose(d, wm.INearThePos(wm.m_vBallPos), CORNERKICKOPP_DEFEND, CORNERKICKOPP_ASSIST_DEFEND);
  if (setplay::WalkOut(d)) return;
  if (d.Freeman_Situation == CORNERKICKOPP_DEFEND)
    d.SetPlayWalk(setplay::ClearOfBall(wm.LegalityKickInDefendPos()));
  else if (d.Freeman_Situation == CORNERKICKOPP_ASSIST_DEFEND)
    d.SetPlayWalk(setplay::ClearOfBall(wm.LegalityKickInAssistDefendPos()));
  else
    std::cout << "There was something wrong with CornerKickOpp!!!!" << '\n';
}

void GoalKickUs(Decision& d) {
  if (!d.bFirstCheck)
    Choose(d, wm.LeftOrRight(), GOALKICKUS_LEFT, GOALKICKUS_RIGHT);
  if (d.Freeman_Situation == GOALKICKUS_LEFT)
    d.SetPlayWalk(wm.GoalKickUsLeftPos());
  else if (d.Freeman_Situation == GOALKICKUS_RIGHT)
    d.SetPlayWalk(wm.GoalKickUsRightPos());
  else
    std::cout << "There was something wrong with GoalKickUs!!!!" << '\n';
}

void GoalKickOpp(Decision& d) {
  if (!d.bFirstCheck)
    Choose(d, wm.LeftOrRight(), GOALKICKOPP_LEFT, GOALKICKOPP_RIGHT);
  if (d.Freeman_Situation == GOALKICKOPP_LEFT) {
    std::cout << "There was something wrong with GoalKickOpp!!!!" << '\n';
    setplay::WalkOut(d);
  } else if (d.Freeman_Situation == GOALKICKOPP_RIGHT && !setplay::WalkOut(d)) {
    d.SetPlayWalk(setplay::ClearOfBall(RowOf(kGoalKickOppTargets, wm.GetUnum()).target));
  }
}

void FreeKickUs(Decision& d) { KickInUs(d); }

void FreeKickOpp(Decision& d) { KickInOpp(d); }

}  // namespace freeman
