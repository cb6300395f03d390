// The free man in open play: who goes for the ball, and the small
// walk-then-kick state machine of each play-on situation.

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "decision/decision.h"
#include "decision/decision_calls.h"
#include "skills/skill.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

namespace {

Vector Flat(Vector v) {
  v.SetVz(0);
  return v;
}

// from + (to - from) stretched to length |to - from| + extra (three-dimensional).
Vector Beyond(const Vector& from, const Vector& to, double extra) {
  Vector v = to - from;
  v.SetMod(v.GetMod() + extra);
  return from + v;
}

// Ends a motion that a new situation interrupts: approaches get their
// stopping form, everything else is simply abandoned.
MOTION_STATE Interrupted(MOTION_STATE m) {
  switch (m) {
    case MICRO_PERIOD: return STOP_MICRO_PERIOD;
    case MICRO_WALK_PERIOD: return STOP_MICRO_WALK_PERIOD;
    case MICRO_FREEKICK_PERIOD: return STOP_MICRO_FREEKICK_PERIOD;
    default: return ACTION_READY;
  }
}

// Nearer to the ball than this an attacker ahead of it walks back before the
// approach.
const double kApproachFrom = 0.1999;

// Level with the ball or behind it, for the shot at their goal. From there
// the approach itself turns, side-steps and steps back from a ball too close;
// the walk back to the stand point turned such a robot to and fro by the
// ball for 15-45 s (real server, matches against the standing team).
// How far (m, along the shot) a player may stand past the ball and still
// count as level with it.
const double kLevelWithBall = 0.05;

bool LevelOrBehindBall() { return wm.GetMeRelBall(wm.vGoalPos).Vx < kLevelWithBall; }

// In MICRO_PERIOD: the approach runs on once under way; otherwise it starts
// from anywhere between kApproachFrom and 2 m from the ball, or nearer when
// level with the ball or behind it; a robot nearer and ahead of the ball
// walks back first.
bool Approaches(double dBallDist, bool bUnderWay, bool bLevelOrBehind) {
  return (dBallDist < 2 && (dBallDist > kApproachFrom || bUnderWay || bLevelOrBehind)) ||
         (dBallDist >= 2 && bUnderWay);
}

// Short of this x the goalie and the central defenders clear the ball.
const double kUrgentLine = -8;

}  // namespace

void Decision::EstimateSituationUpdate_FreeMan() {
  static int AttNum = 2;  // the nearest team-mate last accepted
  static int iDy = 0;     // changes of it held back so far

  const Strategy_Context& sc = *wm.strategy_container;
  const int me = wm.GetUnum();
  const Vector b = Flat(wm.m_vBallPos);
  const Vector s = Flat(wm.m_vSelfPos);

  // A new nearest team-mate is believed only after twelve cycles of doubt;
  // meanwhile this player counts itself as nearest.
  int n = sc.iClosestDistBallTeammateNum;
  if (n == AttNum || iDy > 11) {
    AttNum = n;
  } else {
    n = me;
    ++iDy;
  }
  std::cout << n << "最近的队友" << '\n';

  // Take the ball unless the team-mate is at least 0.5 m nearer to it.
  if (wm.GetDistInXY(s, b) - wm.GetDistInXY(b, wm.GetTeammatePos(n)) < 0.5) n = me;

  SITUATION_FREEMAN sit;
  // Only the goalie and the central defenders act on an urgent ball, and only
  // in front of the goal (x < -8): a free man sent there stands still. With
  // the whole defence box counted, a ball that came to rest in it held every
  // free man still for minutes. In the rest of the box they play it as
  // anywhere else.
  const bool bInDefendArea = wm.IsBallInOurDefendArea() && b.Vx < kUrgentLine;
  // The shot from afar gives way to the walk up behind the ball at x = 7.5;
  // back only once the ball is 0.5 m short of that line, since the ball's
  // estimate wavers and every change of situation restarts the motion (a
  // robot with the ball on the line stood still; with 0.2 m, the estimate
  // of a ball at a standing robot's feet at x = 7.4 crossed it every few
  // seconds, and the attacker played it only after 90 s).
  const double dShootLine = Freeman_Situation == ATTACK_BALL ? 7.0 : 7.5;
  if (n == me) {
    if (wm.DaiQiu()) {
      sit = ATTACK_DAIQIU;
      std::cout << " ATTACK_DaiQiu " << '\n';
    } else if (!bInDefendArea && b.Vx < dShootLine) {
      sit = ATTACK_SHOOT;
    } else if (!bInDefendArea) {
      sit = ATTACK_BALL;
    } else {
      sit = URGENCY_DEFEND;
    }
  } else {
    const int c = sc.iClosestDistBallFreeManNum;
    const double dPartner = wm.GetDistInXY(s, wm.GetTeammatePos(sc.iFreeManNum));
    if (bInDefendArea && me != c)
      sit = URGENCY_DEFEND;
    else if (me != c && dPartner > 1.2)
      sit = ASSIST_ATTACK;
    else if (me != c && dPartner <= 0.5)
      sit = AVOID_TEAM;
    else
      sit = ATTACK_SHOOT;
  }
  // Five free men that each count only the goalie and the central defenders
  // all run at the ball together and knock each other over: one of them
  // that sees another free man clearly nearer to the ball supports instead.
  const bool bAttacking = sit == ATTACK_SHOOT || sit == ATTACK_BALL || sit == ATTACK_DAIQIU;
  if (bAttacking && FreeManNearerToBall() != 0) sit = ASSIST_ATTACK;

  if (sit != Freeman_Situation) Motion_State = Interrupted(Motion_State);
  Freeman_Situation = sit;
}

int Decision::FreeManNearerToBall(double dRecent) {
  // Seen lately (in open play within the last second) and not lying: a
  // team-mate on the ground is stored with z = -100. Two about equally near
  // players (within the margin) leave the ball to the lower uniform number:
  // with the margin alone both went, stood at the ball together and took each
  // other's stand points (two attackers 0.26 m from the ball for 15 s in a
  // match); a tie broken by distance alone swapped the roles at every step.
  const double kMargin = 0.4;
  const int me = wm.GetUnum();
  const double dMine = wm.GetDistInXY(wm.m_vSelfPos, wm.m_vBallPos);
  int iNearer = 0;
  double dBest = 1e9;
  for (int u = 7; u <= 11; ++u) {
    if (u == me || u == iHoldingTaker) continue;
    const VecPosInfo& mate = wm.m_TeamMate[u - 1];
    if (!wm.SeenStandingWithin(mate, dRecent)) continue;
    const double d = wm.GetDistInXY(mate.vPos, wm.m_vBallPos);
    const double dYield = u < me ? dMine + kMargin : dMine - kMargin;
    if (d < dYield && d < dBest) {
      dBest = d;
      iNearer = u;
    }
  }
  return iNearer;
}

void Decision::FreeMan_Attack_Shoot() {
  if (Motion_State == ACTION_READY) {
    Attack_Point = EstimateAttackPoint_F();
    std::cout << "ACTION_READY" << '\n';
    std::cout << "AttAck Point: " << Attack_Point << '\n';
    ClearAll();
    Motion_State = WALK_PERIOD;
    bActionFinish = true;
  } else if (Motion_State == WALK_PERIOD) {
    std::cout << "WALK_PERIOD" << '\n';
    Attack_Point = EstimateAttackPoint_F();
    std::cout << "Attack_Point:" << Attack_Point << '\n';
    // Level with or behind the ball and near it, the approach takes over at once: walking
    // the last decimetres to the stand point turned the robot round and
    // round on the spot (the way to a point 0.2 m off swings with every new
    // estimate of its own position), for up to 50 s.
    if (ApproachAtOnce()) {
      if (!WalkAtRest()) return;
      ClearAll();
      Motion_State = MICRO_PERIOD;
      bActionFinish = true;
      return;
    }
    bActionFinish = toSkill.WalkTo(Attack_Point, false);
    if (bActionFinish) {
      ClearAll();
      Motion_State = MICRO_PERIOD;
      bActionFinish = true;
    }
  } else if (Motion_State == MICRO_PERIOD) {
    std::cout << "MICRO_PERIOD" << '\n';
    // Nearer than 0.2 m and ahead of the ball the robot walks back first. (At 0.4 m, the walk up
    // could end within its 0.15 m of the attack point, 0.4 m from the ball,
    // yet nearer than 0.4 m to the ball: the walk back was then done at once
    // and the robot stood still between the two for good. The approach
    // itself steps back from a ball that is too close.)
    if (Approaches(wm.GetDistInXY(wm.m_vSelfPos, wm.m_vBallPos), !bActionFinish, LevelOrBehindBall())) {
      bActionFinish = toSkill.MicroAdjustForShoot(wm.vGoalPos, false, false);
      if (bActionFinish) {
        Motion_State = ACTION_READY;
        ClearAll();
      } else if (!wm.m_bNeedCheckFall) {
        Kick_Type = KICK;
        Motion_State = KICK_PERIOD;
      }
    } else {
      // Too close to start an approach: reset it and walk back behind the ball.
      WalkBackToAttackPoint();
    }
  } else {
    Motion_State = ACTION_READY;
  }
}

bool Decision::ApproachAtOnce() {
  // Near the ball, level with it or behind it (beside it too: the approach
  // steps round it), and not while walking through the ball along the shot.
  return wm.IsNearBall() && LevelOrBehindBall() && !wm.PushesThroughBall();
}

bool Decision::WalkAtRest() {
  // A walk with the walking engine or the backward walk is brought to rest
  // first: cut off mid-step, those threw the robot over. (Waiting for it to
  // end by itself was no answer near the ball: the walk to a stand point
  // 0.2-0.4 m off turned the robot to and fro there for 15-45 s.)
  if (std::abs(skill.m_iWalkType) <= 1) return true;
  if (!toSkill.WalkStop(false)) return false;
  skill.m_iWalkType = 0;
  return true;
}

void Decision::WalkBackToAttackPoint() {
  toSkill.MicroAdjustForShoot(wm.vGoalPos, true, true);
  Attack_Point = EstimateAttackPoint_F();
  ClearAll();
  bActionFinish = toSkill.WalkTo(Attack_Point, false);
  std::cout << "MICRO_PERIOD_Attack_Point" << Attack_Point << '\n';
  Motion_State = WALK_PERIOD;
}

void Decision::FreeMan_Attack_Shoot1() {
  if (Motion_State == ACTION_READY) {
    std::cout << "FreeMan_Attack_Shoot1" << '\n';
    std::cout << "ACTION_READY1" << '\n';
    ClearAll();
    Motion_State = WALK_PERIOD;
    bActionFinish = true;
  } else if (Motion_State == WALK_PERIOD) {
    std::cout << "WALK_PERIOD1" << '\n';
    // Near the goal too the ball is pushed on along the shot once the robot
    // is behind it, and approached from 0.4 m behind otherwise. The stand
    // point 0.15 m behind the ball lay mostly beside the robot at the steep
    // angles near the goal: its small steps round the ball took 30-60 s in
    // matches, the robot turning on the spot 0.2-0.35 m from the ball.
    Attack_Point = EstimateAttackPoint_F();
    std::cout << "Attack_Point11:" << Attack_Point << '\n';
    // Behind the ball and near it the approach takes over, as farther out:
    // while the way through the ball swung in and out of line with the shot,
    // the walk changed target every few cycles and never ended (an attacker
    // stood 0.2-0.6 m behind the ball for 130 s).
    if (ApproachAtOnce()) {
      if (!WalkAtRest()) return;
      ClearAll();
      Motion_State = MICRO_PERIOD;
      bActionFinish = true;
      return;
    }
    bActionFinish = toSkill.WalkTo(Attack_Point, false);
    std::cout << "StepToPos" << '\n';
    if (bActionFinish) {
      ClearAll();
      Motion_State = MICRO_PERIOD;
      bActionFinish = true;
    }
  } else if (Motion_State == MICRO_PERIOD) {
    std::cout << "MICRO_PERIOD1" << '\n';
    // The walk ends within 0.15 m of the stand point 0.4 m behind the ball,
    // so up to 0.55 m from it: with the approach waiting for 0.4 m, the walk
    // back found the robot already there and two attackers stood 0.45-0.5 m
    // from a ball for 160 s. The approach starts from the same distances as
    // farther out.
    if (Approaches(wm.strategy_container->dBallDistToMe, !bActionFinish, LevelOrBehindBall())) {
      bActionFinish = toSkill.MicroAdjustForShoot(wm.vGoalPos, false, false);
      if (bActionFinish) {
        Motion_State = ACTION_READY;
        ClearAll();
      } else if (!wm.m_bNeedCheckFall) {
        Kick_Type = KICK;
        std::cout << "KICK1" << '\n';
      }
    } else {
      WalkBackToAttackPoint();
    }
  } else {
    Motion_State = ACTION_READY;
  }
}

void Decision::FreeMan_AssistAttack() {
  std::cout << "FreeMan_AssistAttack" << '\n';
  if (Motion_State == ACTION_READY) {
    Assist_Attack_Point = EstimateAssistAttackPoint_F();
    ClearAll();
    Motion_State = WALK_PERIOD;
    bActionFinish = true;
  } else if (Motion_State == WALK_PERIOD) {
    Assist_Attack_Point = EstimateAssistAttackPoint_F();
    bActionFinish = toSkill.WalkTo(Assist_Attack_Point, false);
    if (bActionFinish) {
      ClearAll();
      Motion_State = STEP_PERIOD;
    }
  } else {
    Motion_State = ACTION_READY;
  }
}

void Decision::FreeMan_DaiQiu() {
  std::cout << "daiqiu" << '\n';
  if (Motion_State == ACTION_READY) {
    std::cout << "ACTION_READY" << '\n';
    Assist_Attack_Point = EstimateAssistAttackPoint_F();
    ClearAll();
    Motion_State = WALK_PERIOD;
    bActionFinish = true;
  } else if (Motion_State == WALK_PERIOD) {
    Assist_Attack_Point = EstimateAssistAttackPoint_F();
    std::cout << "WALK_PERIOD" << '\n';
    toSkill.WalkTo(Assist_Attack_Point, false);
    bActionFinish = toSkill.DaiQiu3(false);
    if (bActionFinish) {
      ClearAll();
      Motion_State = STEP_PERIOD;
      bActionFinish = false;
      std::cout << std::string(8, '\n') << " WALK_PERIOD  **********************已经完成"
                << std::string(15, '\n');
    } else {
      std::cout << " WALK_PERIOD  ***************尚未完成" << '\n';
    }
  } else {
    Motion_State = ACTION_READY;
  }
}

void Decision::FreeMan_AvoidTeam() {
  Avoid_Team_Point = EstimateAvoidTeamPoint_F();
  ClearAll();
  Motion_State = AVOID_PERIOD;
  bActionFinish = true;
}

namespace {

// A robot seen standing this near the stand point behind the ball stands on
// it. The walk there then ends 0.55 m short of that robot, which can leave
// the attacker farther from the ball than the approach reaches; the approach
// ended at once, the walk was done where the robot stood, and an attacker
// beside a ball that lay 0.5 m from their keeper stood still for 145 s.
const double kStandPointTaken = 0.35;
const double kSeenLately = 2.0;  // s: robots seen this recently count
// From a taken stand point the attacker steps up to this distance from the
// ball on its own side, where the approach begins.
const double kStepUpTo = 0.35;

bool StandPointTaken(const Vector& p) {
  for (int u = 1; u <= PLAYER_NUM; ++u) {
    for (const VecPosInfo* r : {&wm.m_TeamMate[u - 1], &wm.m_Opponent[u - 1]}) {
      if (r == &wm.m_TeamMate[u - 1] && u == wm.GetUnum()) continue;
      if (!wm.SeenStandingWithin(*r, kSeenLately)) continue;
      if (wm.GetDistInXY(r->vPos, p) < kStandPointTaken) return true;
    }
  }
  return false;
}

// A player past the ball (nearer their goal than it) whose straight way to
// the stand point runs within kRoundBall of the ball goes round it: first to
// the point kRoundAside beside the ball and kRoundBack behind it, on its own
// side. Walking straight to the stand point it walked into the ball and
// drove it 1.5 m back toward our goal (real server, from 0.4 m past it).
const double kRoundBall = 0.3;
const double kRoundAside = 0.4;
const double kRoundBack = 0.25;

// Distance (m, on the ground) of point c from the segment a-b.
double DistToSegment(const Vector& a, const Vector& b, const Vector& c) {
  const double vx = b.Vx - a.Vx, vy = b.Vy - a.Vy;
  const double wx = c.Vx - a.Vx, wy = c.Vy - a.Vy;
  const double len2 = vx * vx + vy * vy;
  double t = len2 > 1e-12 ? (wx * vx + wy * vy) / len2 : 0;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  return std::hypot(wx - t * vx, wy - t * vy);
}

// The way point round the ball for a player past it, or p itself.
Vector RoundTheBall(const Vector& p) {
  const Vector rel = wm.GetMeRelBall(wm.vGoalPos);
  if (rel.Vx <= kLevelWithBall || DistToSegment(wm.m_vSelfPos, p, wm.m_vBallPos) >= kRoundBall) return p;
  Vector shot = Flat(wm.vGoalPos) - Flat(wm.m_vBallPos);
  if (shot.GetMod() < 1e-6) return p;
  shot.SetMod(1);
  const double side = rel.Vy >= 0 ? 1 : -1;  // left of the shot (seen along it) when positive
  return Vector(wm.m_vBallPos.Vx - shot.Vx * kRoundBack - shot.Vy * kRoundAside * side,
                wm.m_vBallPos.Vy - shot.Vy * kRoundBack + shot.Vx * kRoundAside * side, p.Vz);
}

}  // namespace

Vector Decision::EstimateAttackPoint_F() {
  const Vector p = RoundTheBall(wm.GetShootPosEx(wm.vGoalPos));
  if (wm.PushesThroughBall() || !StandPointTaken(p)) return p;
  Vector away = Flat(wm.m_vSelfPos) - Flat(wm.m_vBallPos);
  if (away.GetMod() < 1e-6) return p;
  away.SetMod(kStepUpTo);
  return wm.m_vBallPos + away;
}

Vector Decision::EstimateWalkToPos_F() {
  // 0.15 m behind the ball on the line from the shot target through it.
  return Beyond(wm.vGoalPos, wm.m_vBallPos, 0.15);
}

// Where each supporting free man stands relative to the common support
// point (x, y in the field): spread out, so that supporters neither walk
// into each other nor into defender 5, who follows 1.5 m behind the ball.
namespace {

struct SupportSpread {
  int iUnum;
  double dx, dy;
};

const SupportSpread kSupportSpread[] = {
    {7, 0, 2.0}, {8, -1.5, 0}, {9, 0, -2.0}, {10, -1.5, 3.5}, {11, -1.5, -3.5},
};

}  // namespace

Vector Decision::EstimateAssistAttackPoint_F() {
  static Vector v1(0, 0, 0);  // support point last committed to

  // 2 m short of the ball on the line from the own goal centre, spread by
  // uniform number, inside the field and never deeper than x = -5.5; small
  // moves of the ball do not move the point.
  Vector p = Beyond(Vector(-10.5, 0, 0), wm.m_vBallPos, -2);
  for (const SupportSpread& s : kSupportSpread) {
    if (s.iUnum != wm.GetUnum()) continue;
    p.Vx += s.dx;
    p.Vy += s.dy;
  }
  if (p.Vx < -5.5) p.Vx = -5.5;
  if (p.Vx > 9.5) p.Vx = 9.5;
  if (p.Vy > 6.5) p.Vy = 6.5;
  if (p.Vy < -6.5) p.Vy = -6.5;
  if (wm.GetDistInXY(p, v1) > 0.5) v1 = p;
  return v1;
}

Vector Decision::EstimateAvoidTeamPoint_F() {
  // 0.55 m from the partner towards this player.
  const Vector q = wm.GetTeammatePos(wm.strategy_container->iFreeManNum);
  Vector v = wm.m_vSelfPos - q;
  v.SetMod(0.55);
  return q + v;
}
