// Uniform 1, the goalie: stands in the goal before kick-off and after goals,
// keeps to the bisector of the goal angle while play is stopped, dives at a
// ball coming into the goal in open play and takes our goal kicks.
#include <cmath>
#include <iostream>

#include "decision/decision.h"
#include "decision/decision_calls.h"
#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

namespace {

const Vector kKickOffPos(-10.4, 0, 0);
const Vector kAfterGoalPos(-10, 0, 0);
const Vector kLeftPost(-10.5, 1, 0);
const Vector kRightPost(-10.5, -1, 0);
const double kDefendLineX = -10.4;
const Vector kGoalKickLeft(-2, 2, 0);
const Vector kGoalKickRight(-2, -2, 0);

// The ball comes this close to the own goal (its x below this) and the goalie dives.
const double kCatchX = -4;

// A dive lays the goalie down for about five seconds, so it dives only at a
// ball that is on its way into the goal: moving toward the goal line at least
// this fast, measured over the recent ball history...
const double kShotSpeed = 1.0;
const double kShotWindowMin = 0.2;  // s between the two estimates compared
const double kShotWindowMax = 1.0;
const double kShotFresh = 0.2;  // the newest estimate at most this old
// ...and crossing the goal line between the posts (with a margin) soon.
const double kShotPostY = 1.5;
const double kShotArrival = 3.0;  // s
// No kick moves the ball this fast: a jump in the estimates (a ball placed
// by the referee, a localisation jump) is no shot.
const double kShotSpeedMax = 12.0;

struct BallMotion {
  double vx = 0, vy = 0;
};

BallMotion Between(const VecPosInfo& a, const VecPosInfo& b) {
  const double dt = b.dTime - a.dTime;
  return {(b.vPos.Vx - a.vPos.Vx) / dt, (b.vPos.Vy - a.vPos.Vy) / dt};
}

// Whether the ball history shows a ball coming at the own goal now. The
// ball must have moved goalward in both halves of the window, so that one
// jump of the estimate does not count.
bool BallComingAtGoal(const queue<VecPosInfo>& q, double now) {
  VecPosInfo newest;
  if (q.getLast(newest) != SUCCESS || now - newest.dTime > kShotFresh) return false;
  for (int k = q.size() - 1; k >= 1; --k) {
    VecPosInfo older;
    q.getAny(older, k);
    const double dt = newest.dTime - older.dTime;
    if (dt < kShotWindowMin) continue;
    if (dt > kShotWindowMax) return false;
    VecPosInfo middle = older;
    for (int m = k + 1; m < q.size(); ++m) {
      VecPosInfo e;
      q.getAny(e, m);
      if (e.dTime > older.dTime + dt / 2) break;
      middle = e;
    }
    if (middle.dTime <= older.dTime) return false;
    const BallMotion v = Between(older, newest);
    const BallMotion first = Between(older, middle);
    const BallMotion second = Between(middle, newest);
    if (v.vx > -kShotSpeed || first.vx > -kShotSpeed / 2 || second.vx > -kShotSpeed / 2) return false;
    if (std::hypot(first.vx, first.vy) > kShotSpeedMax || std::hypot(second.vx, second.vy) > kShotSpeedMax) {
      return false;
    }
    const double t = (newest.vPos.Vx - kRightPost.Vx) / -v.vx;
    return t <= kShotArrival && std::fabs(newest.vPos.Vy + v.vy * t) <= kShotPostY;
  }
  return false;
}

}  // namespace

bool Decision::Goalie_Do() {
  static bool GoalClear = false;
  static bool bBeamOver = false;
  static bool bSettled = false;  // the stand motion after the kick-off beam is done

  UpdatePlayMode_Goalie();
  // GameOver ends the process whatever the goalie is doing (diving, getting up).
  if (wm.IsGameOver()) GameOver();

  if (wm.IsBeforeKickOff()) {
    if (StandForStoppedPlay(GoalClear)) return true;
    if (!bBeamOver) {
      bBeamOver = toACT.Beam(kKickOffPos, 5, false);
      bSettled = false;
    }
    // Settles as the field players do and then holds that pose. From the
    // straight legs of Zero() the marking time of the kick-off throws the
    // goalie over within half a second.
    if (bBeamOver && !bSettled) bSettled = toACT.StaticWalk();
    return true;
  }

  const bool bGoal = wm.IsGoalUs() || wm.IsGoalOpp();
  if (!bGoal) {
    if ((Motion_State == CLIMB_PERIOD || wm.MustFallDown || HasFallen()) &&
        wm.m_bNeedCheckFall) {
      Goalie_Climb();
      return true;
    }
    if (ContinueMotion_Goalie()) return true;
  }

  if (wm.IsKickOffUs() || wm.IsKickOffOpp()) {
    bFirstCheck = false;
    bBeamOver = false;
    GoalClear = false;
    toACT.StaticWalk();
  } else if (!wm.IsGoalKickUs() && !bGoal && !wm.IsGameOver()) {
    // Open play and every stopped mode but our goal kick.
    bFirstCheck = false;
    bBeamOver = false;
    GoalClear = false;
    EstimateSituationUpdate_Goalie();
    if (Goalie_Situation == CATCH_GOALIE) {
      Goalie_Catch();
    } else if (Goalie_Situation == DEFEND_GOALIE) {
      Goalie_Defend();
    }
  } else if (bGoal) {
    if (StandForStoppedPlay(GoalClear)) return true;
    if (!bBeamOver) bBeamOver = toACT.Beam(kAfterGoalPos, 5, false);
    if (bBeamOver) {
      wm.UpdateRobotblance();
      Motion_State = ACTION_READY;
    }
  } else if (wm.IsGoalKickUs()) {
    Goalie_GoalKick();
  } else if (wm.IsGameOver()) {
    GameOver();
  }
  return true;
}

void Decision::EstimateSituationUpdate_Goalie() {
  if (!wm.IsPlayOn()) {
    std::cout << "*************!wm.IsPlayOn()***********" << '\n';
    Goalie_Situation = DEFEND_GOALIE;
  } else {
    Goalie_Situation = CATCH_GOALIE;
    std::cout << "**************CATCH_GOALIE**************" << '\n';
  }
}

void Decision::Goalie_Catch() {
  std::cout << "CATCH_PERIOD" << '\n';
  if (wm.m_vBallPos.Vx < kCatchX && BallComingAtGoal(wm.BallPosQ, wm.m_dServerTime)) {
    CatchType = EstimateCatchType();
    ClearAll();
    Motion_State = CATCH_PERIOD;
    bActionFinish = toACT.StandUpforFacetoSky();
  }
  wm.m_bNeedCheckFall = true;
  wm.m_FallState = FALL_NONE;
}

CATCH_TYPE Decision::EstimateCatchType() {
  const Vector& b = wm.m_vBallPos;
  if (b.Vx > kCatchX) return CATCH_NONE;
  if (b.Vy > wm.m_vSelfPos.Vy) return CATCH_LEFT;
  if (b.Vy < wm.m_vSelfPos.Vy) return CATCH_RIGHT;
  return CATCH_NONE;
}

void Decision::Goalie_Defend() {
  if (Motion_State == ACTION_READY) {
    Defend_Point = EstimateDefendPoint_G();
    ClearAll();
    Motion_State = MICRO_WALK_PERIOD;
    bActionFinish = true;
  }
  std::cout << "Defend_Point  " << Defend_Point << '\n';

  if (Motion_State == MICRO_WALK_PERIOD) {
    Defend_Point = EstimateDefendPoint_G();
    if (wm.GetDistInXY(wm.m_vSelfPos, Defend_Point) < 1 || !bActionFinish) {
      // Only a trace: who could block our next kick, and where.
      int iOppNum = 0;
      Vector vDistrubPos;
      if (wm.PredictOppDistrubShoot(iOppNum, vDistrubPos)) {
        std::cout << "\n\n\n" << " ------- 对方 " << iOppNum << " 号 预测解求点为   " << vDistrubPos
                  << " --------" << "\n\n\n" << '\n';
      } else {
        std::cout << "\n\n\n" << "   --------------安全的 可以射门----------     " << "\n\n\n"
                  << " " << '\n';
      }
      bActionFinish = toSkill.MicroAdjust(Defend_Point, false, false);
      if (bActionFinish) {
        std::cout << " MICRO_WALK_PERIOD  **********************已经完成" << '\n';
        Motion_State = SQUAT_PERIOD;
        std::cout << "------------------------------------------------------微调昨晚了---------------------"
                  << '\n';
        ClearAll();
      } else {
        std::cout << " MICRO_WALK_PERIOD  ***************尚未完成" << '\n';
      }
    } else {
      std::cout << " 距离太远 !!!!!!!!!!!!!!!!!!!!! 还需走路" << '\n';
      Defend_Point = EstimateDefendPoint_G();
      ClearAll();
      bActionFinish = toSkill.WalkTo(Defend_Point, false);
      Motion_State = WALK_PERIOD;
    }
  } else if (Motion_State == WALK_PERIOD) {
    Defend_Point = EstimateDefendPoint_G();
    bActionFinish = toSkill.WalkTo(Defend_Point, false);
    if (bActionFinish) {
      ClearAll();
      Motion_State = MICRO_WALK_PERIOD;
    }
  } else {
    std::cout << "未知比赛模式     ---------------------------------" << '\n';
    Motion_State = ACTION_READY;
  }
}

Vector Decision::EstimateDefendPoint_G() {
  static Vector v1(kDefendLineX, 0, 0);  // the point last committed to
  const Vector b = wm.m_vBallPos;

  // Bisector of the angle under which the ball sees the goal posts.
  Vector u1 = kLeftPost - b;
  Vector u2 = kRightPost - b;
  u1.SetVz(0);
  u2.SetVz(0);
  u1.SetMod(10);
  u2.SetMod(10);
  const Vector d = u1 + u2;

  const Vector vCandidate(kDefendLineX, b.Vy + (kDefendLineX - b.Vx) * d.Vy / d.Vx, 0);
  // A ball on the goal line gives a bisector parallel to it, and no point.
  if (std::isfinite(vCandidate.Vy) && wm.GetDistInXY(vCandidate, v1) >= 0.15) v1 = vCandidate;

  if (wm.GetDistInXY(wm.m_vSelfPos, v1) < 0.12) return wm.m_vSelfPos;
  return v1;
}

void Decision::Goalie_GoalKick() {
  if (!bHaveChoseGoalKickTar) {
    ClearAll();
    GoalKickTar = EstimateGoalKickTaget_G();
    Motion_State = MICRO_PERIOD;
    bActionFinish = true;
    bHaveChoseGoalKickTar = true;
  }
  if (Motion_State == WALK_PERIOD) {
    GoalKick_Point = wm.GetShootPosEx(GoalKickTar);
    bActionFinish = toSkill.WalkTo(GoalKick_Point, false);
    if (bActionFinish) {
      ClearAll();
      Motion_State = MICRO_PERIOD;
    }
  } else if (Motion_State == MICRO_PERIOD) {
    GoalKick_Point = wm.GetShootPosEx(GoalKickTar);
    if (wm.GetDistInXY(wm.m_vSelfPos, GoalKick_Point) < 0.4999 || !bActionFinish) {
      bActionFinish = toSkill.MicroAdjustForShoot(GoalKickTar, false, false);
      if (bActionFinish) {
        Motion_State = SQUAT_PERIOD;
        ClearAll();
      }
    } else {
      ClearAll();
      bActionFinish = toSkill.WalkTo(wm.GetShootPosEx(GoalKickTar), false);
      Motion_State = WALK_PERIOD;
    }
  } else {
    // The kick has settled: choose again and kick again while the mode lasts.
    bHaveChoseGoalKickTar = false;
  }
}

Vector Decision::EstimateGoalKickTaget_G() {
  int iLeft = 0;
  int iRight = 0;
  for (const VecPosInfo& opp : wm.m_Opponent) {
    if (!opp.bValid || opp.vPos.Vx >= 0) continue;
    if (opp.vPos.Vy > 0) {
      ++iLeft;
    } else {
      ++iRight;
    }
  }
  if (iLeft > iRight) return kGoalKickLeft;
  if (iRight > iLeft) return kGoalKickRight;

  // Even: the target nearer to one of team-mates 1 and 2 (ties go to the
  // right target and to team-mate 2).
  Vector vBest;
  double dBest = 0;
  for (int n = 1; n <= 2; ++n) {
    const Vector p = wm.m_TeamMate[n - 1].vPos;
    const double dLeft = (kGoalKickLeft - p).GetMod();
    const double dRight = (kGoalKickRight - p).GetMod();
    const Vector vNear = dLeft < dRight ? kGoalKickLeft : kGoalKickRight;
    const double dNear = dLeft < dRight ? dLeft : dRight;
    if (n == 1 || dNear <= dBest) {
      vBest = vNear;
      dBest = dNear;
    }
  }
  return vBest;
}
