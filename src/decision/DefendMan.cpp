// Uniforms 2 to 6, the defend men: the back line. They beam into formation
// before kick-off and after goals; in open play they classify the ball's x
// into a defence situation and act by uniform number.
#include <algorithm>
#include <iostream>

#include "decision/FreeManSetPlays.h"
#include "decision/decision.h"
#include "decision/decision_calls.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

namespace {

// Places of one defender (x, y; z is 0): the beams before kick-off and
// after goals, and where it stands at goal kicks and corner kicks.
struct Formation {
  int iUnum;
  Vector vBeforeKickOff;
  Vector vAfterGoalUs;
  Vector vAfterGoalOpp;
  Vector vSetPlay;
};

const Formation kFormations[] = {
    {2, Vector(-10.2, 1, 0), Vector(-10, 1, 0), Vector(-8, 2, 0), Vector(-6, -2, 0)},
    {3, Vector(-10.2, -1, 0), Vector(-10, -1.2, 0), Vector(-8, -2, 0), Vector(-6, -2, 0)},
    {4, Vector(-8.4, 2, 0), Vector(-4.5, 3, 0), Vector(-3, 3, 0), Vector(-6, -2, 0)},
    {5, Vector(-8.5, -2, 0), Vector(-4.5, 0.2, 0), Vector(-3.5, 0.1, 0), Vector(-6, 2, 0)},
    {6, Vector(-4.4, -3.3, 0), Vector(-5, -3, 0), Vector(-3, -3, 0), Vector(-6, -2, 0)},
};

// Where a defender holds the line: a fixed point, or an offset from the ball.
struct LineTarget {
  int iUnum;
  bool bFromBall;
  Vector v;
};

const LineTarget kLineTargets[] = {
    {2, false, Vector(-9.5, 1.2, 0)},
    {3, false, Vector(-9.5, -1.2, 0)},
    {4, true, Vector(0, 1.5, 0)},
    {5, true, Vector(-1.5, 0, 0)},
    {6, true, Vector(0, -1.5, 0)},
};

// A line target taken from the ball stays on the field and out of the
// penalty area, where the goalie and the central defenders clear the ball.
const double kLineMinX = -8.5;
const double kLineMaxY = 6.5;

Vector OnTheField(Vector v) {
  v.Vx = std::max(v.Vx, kLineMinX);
  v.Vy = std::min(std::max(v.Vy, -kLineMaxY), kLineMaxY);
  return v;
}

// A target that keeping on the field brings nearer the ball than this (m)
// moves back toward our goal to that distance: with the ball by a side line
// the wide defender's place beside it was clamped onto the ball, and the
// defender stood at it for 40 s in everybody's way.
const double kLineOffBall = 1.0;

Vector LineTargetFromBall(const Vector& vBall, const Vector& vOffset) {
  Vector v = OnTheField(vBall + vOffset);
  if (wm.GetDistInXY(v, vBall) < kLineOffBall) v.Vx = std::max(kLineMinX, std::min(v.Vx, vBall.Vx - kLineOffBall));
  return v;
}

// A free man (7-11, not the taker holding off after its one touch) seen
// standing within the last second, about as near to the ball as this
// defender (within kMateMargin) or nearer: it plays the ball. A defender and
// an attacker equally near both went for it and stood at it together, each
// on the other's stand point (35 s in a match against ourselves).
const double kMateSeen = 1.0;
const double kMateMargin = 0.4;

bool FreeManAboutAsNear(double dMine, int iHoldingTaker) {
  for (int u = 7; u <= 11; ++u) {
    if (u == iHoldingTaker) continue;
    const VecPosInfo& mate = wm.m_TeamMate[u - 1];
    if (wm.SeenStandingWithin(mate, kMateSeen) && wm.GetDistInXY(mate.vPos, wm.m_vBallPos) < dMine + kMateMargin)
      return true;
  }
  return false;
}

const Formation* FormationOf(int iUnum) {
  for (const Formation& f : kFormations) {
    if (f.iUnum == iUnum) return &f;
  }
  return nullptr;
}

// The clearing defender's two walk points, by where the ball and the
// defender are: which uniform walks to which stored point.
struct KickCase {
  Vector Decision::*pFirst;
  Vector Decision::*pSecond;
  int iFirstUnum;
  int iSecondUnum;
};

// Ball y >= 0 with own y >= ball y, ball y >= 0 with own y below it, then
// the same for ball y < 0.
const KickCase kKickCases[] = {
    {&Decision::Kick_Defend_Point1, &Decision::Kick_Defend_Point5, 4, 5},
    {&Decision::Kick_Defend_Point2, &Decision::Kick_Defend_Point6, 5, 4},
    {&Decision::Kick_Defend_Point3, &Decision::Kick_Defend_Point7, 6, 5},
    {&Decision::Kick_Defend_Point4, &Decision::Kick_Defend_Point8, 5, 6},
};

int KickCaseIndex(double dBallY, double dMyY) {
  return (dBallY >= 0 ? 0 : 2) + (dMyY >= dBallY ? 0 : 1);
}

}  // namespace

bool Decision::DefendMan_DO() {
  static bool GoalClear = false;
  static bool bBeamOver1 = false;
  static bool bBeamOver2 = false;
  static bool bStaticWalkOver = false;

  UpdatePlayMode();
  // GameOver ends the process whatever the robot is doing (getting up too).
  if (wm.IsGameOver()) GameOver();
  const int iUnum = wm.GetUnum();
  const Formation* pForm = FormationOf(iUnum);

  if (wm.IsBeforeKickOff()) {
    if (StandForStoppedPlay(GoalClear)) return true;
    if (!bBeamOver2 && pForm != nullptr) bBeamOver2 = toACT.Beam(pForm->vBeforeKickOff, 5, false);
    if (bBeamOver2 && !bStaticWalkOver) bStaticWalkOver = toACT.StaticWalk();
    return true;
  }

  const bool bGoal = wm.IsGoalUs() || wm.IsGoalOpp();
  if (!bGoal) {
    if (Motion_State == CLIMB_PERIOD || HasFallen()) {
      FieldPlayer_Climb(true);
      return true;
    }
    if (ContinueMotion_DefendMan()) return true;
  }

  wm.UpdateStrategyContainer();

  if (wm.IsPlayOn()) {
    bFirstCheck = false;
    bBeamOver1 = false;
    bBeamOver2 = false;
    GoalClear = false;
    bStaticWalkOver = false;
    EstimateSituationUpdate_DefendMan();
    switch (Freeman_Situation) {
      // With the ball in front of the box only the central defenders (and
      // the goalie) go for it; the wide defenders keep holding their line
      // round the ball instead of standing wherever they were.
      case URGENCY_DEFEND:
        if (iUnum >= 4) {
          DefendManNormal();
        } else {
          FreeMan_UgencyDefend();
        }
        break;
      case NORMAL_DEFEND:
        DefendManNormal();
        break;
      case KICK_DEFEND:
        DefendManKick();
        break;
      case BAD_DEFEND:
        if (iUnum >= 4) {
          DefendManNormal();
        } else {
          DefendManBad();
        }
        break;
      default:
        break;
    }
  } else if (bGoal) {
    if (StandForStoppedPlay(GoalClear)) return true;
    if (!bBeamOver1 && pForm != nullptr) {
      bBeamOver1 = toACT.Beam(wm.IsGoalUs() ? pForm->vAfterGoalUs : pForm->vAfterGoalOpp, 5, false);
    }
    if (bBeamOver1) {
      wm.UpdateRobotblance();
      Motion_State = ACTION_READY;
    }
  } else if (wm.IsKickOffUs() || wm.IsKickOffOpp()) {
    toACT.StaticWalk();
    bFirstCheck = false;
    bBeamOver1 = false;
    bBeamOver2 = false;
    GoalClear = false;
  } else if (wm.IsGoalKickOpp() || wm.IsGoalKickUs() || wm.IsCornerKickUs() ||
             wm.IsCornerKickOpp()) {
    if (!bFirstCheck) {
      bFirstCheck = true;
      Motion_State = ACTION_READY;
    }
    // At the other side's, out of the ball's circle first.
    const bool bTheirs = wm.IsGoalKickOpp() || wm.IsCornerKickOpp();
    if (bTheirs && setplay::WalkOut(*this)) return true;
    if (pForm != nullptr) SetPlayWalk(setplay::ClearOfBall(pForm->vSetPlay));
  } else if (wm.IsGameOver()) {
    GameOver();
  } else if ((wm.IsKickInOpp() || setplay::IsFreeKickOpp()) &&
             (setplay::TooNearBall() || bWalkingOut)) {
    // The other side's kick-in or free kick: a defender near the ball walks
    // out of its circle; elsewhere it stands as in our own.
    setplay::WalkOut(*this);
  } else {
    std::cout << "There was something wrong with FreeMan_DO!!!" << '\n';
  }
  return true;
}

void Decision::EstimateSituationUpdate_DefendMan() {
  const Strategy_Context& ctx = *wm.strategy_container;
  Vector b = wm.m_vBallPos;
  Vector s = wm.m_vSelfPos;
  b.SetVz(0);
  s.SetVz(0);
  const double d = wm.GetDistInXY(b, s);
  const int iClosest = d < ctx.dClosestDistBallPlayer ? wm.GetUnum() : ctx.iClosestDistBallPlayerNum;

  SITUATION_FREEMAN eNew;
  const char* sLine = nullptr;
  if (b.Vx >= 0) {
    eNew = NORMAL_DEFEND;
    sLine = "NORMAL_DEFEND";
  } else if (b.Vx >= -4) {
    eNew = iClosest == wm.GetUnum() && !FreeManAboutAsNear(d, iHoldingTaker) ? KICK_DEFEND : NORMAL_DEFEND;
    sLine = eNew == KICK_DEFEND ? "KICK_DEFEND" : "NORMAL_DEFEND";
  } else if (b.Vx >= -9) {
    eNew = BAD_DEFEND;
    sLine = "BAD_DEFEND";
  } else if (b.Vx >= -10.5) {
    eNew = URGENCY_DEFEND;
    sLine = "URGENCY_DEFEND";
  } else {
    eNew = UNKNOWN_SITUATION;
  }
  if (sLine != nullptr) std::cout << sLine << '\n';

  if (eNew != Freeman_Situation) {
    if (Motion_State == WALK_PERIOD) {
      Motion_State = STOP_WALK_PERIOD;
    } else if (Motion_State == MICRO_PERIOD) {
      Motion_State = STOP_MICRO_PERIOD;
    } else if (Motion_State == MICRO_WALK_PERIOD) {
      Motion_State = STOP_MICRO_WALK_PERIOD;
    }
  }
  Freeman_Situation = eNew;
}

void Decision::DefendManNormal() {
  if (Motion_State == ACTION_READY) {
    ClearAll();
    Motion_State = WALK_PERIOD;
    bActionFinish = true;
  }
  if (Motion_State != WALK_PERIOD) {
    Motion_State = ACTION_READY;
    return;
  }
  const int iUnum = wm.GetUnum();
  for (const LineTarget& t : kLineTargets) {
    if (t.iUnum != iUnum) continue;
    bActionFinish = toSkill.WalkTo(t.bFromBall ? LineTargetFromBall(wm.m_vBallPos, t.v) : t.v, false);
  }
  if (bActionFinish) {
    ClearAll();
    Motion_State = STEP_PERIOD;
  }
}

void Decision::KickOrStep() {
  if (!bActionFinish) {
    Motion_State = KICK_PERIOD;
  } else {
    Motion_State = STEP_PERIOD;
    ClearAll();
  }
}

void Decision::DefendManKick() {
  const Vector b = wm.m_vBallPos;
  const double vBallPosy = b.Vy;
  const double vMyPosy = wm.m_vSelfPos.Vy;
  const int iCase = KickCaseIndex(vBallPosy, vMyPosy);
  const KickCase& c = kKickCases[iCase];
  const int iUnum = wm.GetUnum();

  if (Motion_State == ACTION_READY) {
    // The first point is a kicking place by the ball, the second one 2 m behind it.
    const Vector vFirstAim[] = {Vector(b.Vx - 1, b.Vy, b.Vz), Vector(b.Vx, b.Vy + 0.03, b.Vz),
                                Vector(b.Vx, b.Vy - 0.03, b.Vz), Kick_Defend_Point4};
    this->*c.pFirst = wm.GetShootPosEx(vFirstAim[iCase]);
    this->*c.pSecond = wm.GetShootPosEx(Vector(b.Vx - 2, b.Vy, b.Vz));
    ClearAll();
    Motion_State = WALK_PERIOD;
    bActionFinish = true;
  }

  if (Motion_State == WALK_PERIOD) {
    if (iUnum == c.iFirstUnum) {
      bActionFinish = toSkill.WalkTo(this->*c.pFirst, false);
    } else if (iUnum == c.iSecondUnum) {
      bActionFinish = toSkill.WalkTo(this->*c.pSecond, false);
    }
    if (bActionFinish) {
      ClearAll();
      Motion_State = MICRO_PERIOD;
      bActionFinish = true;
    }
  } else if (Motion_State == MICRO_PERIOD) {
    if (wm.strategy_container->dBallDistToMe < 0.5 || !bActionFinish) {
      bActionFinish = toSkill.MicroAdjustForShoot(wm.vGoalPos, false, false);
      KickOrStep();
    } else {
      ClearAll();
      Motion_State = WALK_PERIOD;
    }
  } else {
    Motion_State = ACTION_READY;
  }
}

void Decision::DefendManBad() {
  const Vector b = wm.m_vBallPos;
  const double vBallPosy = b.Vy;
  const bool bActing = wm.GetUnum() == (vBallPosy >= 0 ? 2 : 3);

  if (Motion_State == ACTION_READY) {
    ClearAll();
    Motion_State = WALK_PERIOD;
    bActionFinish = true;
  }

  if (Motion_State == WALK_PERIOD) {
    if (bActing) bActionFinish = toSkill.WalkTo(wm.GetShootPosEx(Vector(b.Vx - 0.03, b.Vy, b.Vz)), false);
    if (bActionFinish) {
      ClearAll();
      Motion_State = WalkToForward_PREIOD;
      bActionFinish = true;
    }
  } else if (Motion_State == WalkToForward_PREIOD) {
    if (wm.strategy_container->dBallDistToMe < 0.5 || !bActionFinish) {
      if (bActing) {
        bActionFinish = toSkill.WalkToForward(wm.GetShootPosEx(Vector(b.Vx - 0.03, b.Vy, b.Vz)), false);
      }
      KickOrStep();
    } else {
      ClearAll();
      Motion_State = WALK_PERIOD;
    }
  } else {
    Motion_State = ACTION_READY;
  }
}

void Decision::FreeMan_UgencyDefend() {
  const Vector b = wm.m_vBallPos;
  const bool bInArea = b.Vx >= -10.5 && b.Vx < -8;
  // The goalie and the central defender on the ball's side clear the ball.
  const int iUnum = wm.GetUnum();
  const int iActingDefender = b.Vy >= 0 ? 2 : 3;
  const bool bActing = bInArea && (iUnum == 1 || iUnum == iActingDefender);
  const double dBehind = iUnum == 1 ? 0.5 : 0.25;
  const Vector vTarget(b.Vx - dBehind, b.Vy, b.Vz);
  // The walk ends within 0.15 m of its target, so up to dBehind + 0.15 from
  // the ball: the approach takes over from there (a nearer bound left the
  // robot walking to where it already stood, every cycle).
  const double dApproach = dBehind + 0.2;

  if (Motion_State == ACTION_READY) {
    ClearAll();
    Motion_State = MICRO_PERIOD;
    bActionFinish = true;
  }

  if (Motion_State == WALK_PERIOD) {
    if (bActing) bActionFinish = toSkill.WalkTo(vTarget, false);
    if (bActionFinish) {
      ClearAll();
      Motion_State = MICRO_PERIOD;
      bActionFinish = true;
    }
  } else if (Motion_State == MICRO_PERIOD) {
    if (wm.GetDistInXY(wm.m_vSelfPos, b) < dApproach || !bActionFinish) {
      if (bActing) bActionFinish = toSkill.MicroAdjustForShoot(wm.vGoalPos, false, false);
      if (bActionFinish) {
        Motion_State = STEP_PERIOD;
        ClearAll();
      } else {
        Kick_Type = KICK;
        Motion_State = KICK_PERIOD;
      }
    } else {
      ClearAll();
      Motion_State = WALK_PERIOD;
    }
  } else {
    Motion_State = ACTION_READY;
  }
}
