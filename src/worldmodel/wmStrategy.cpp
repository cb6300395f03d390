// Team situation: once per cycle the positions of ball, team-mates and
// opponents are condensed into the Strategy_Context record the behaviours
// read, and the positional queries of the set plays.

#include <cmath>
#include <iostream>

#include "worldmodel/strategy_context.h"
#include "worldmodel/worldmodel.h"

namespace {

// Team-mates covered by the record: the goalie and the two lowest field numbers.
const int kTrackedMates = 3;

// The lower-numbered of equals wins: a known distance replaces the best so
// far when none is known yet or it is strictly nearer.
bool Nearer(double d, double best) { return d >= 0 && (best < 0 || best > d); }

}  // namespace

double WorldModel::GetTeammateDistToBall(int n) {
  Vector p = GetTeammatePos(n);
  if (p.Vz < -50) return -1;
  return GetDistInXY(p, m_vBallPos);
}

double WorldModel::GetOppDistToBall(int n) {
  Vector p = GetOppPos(n);
  if (p.Vz < -50) return -1;
  return GetDistInXY(p, m_vBallPos);
}

double WorldModel::GetOppGoalToBall() { return GetDistInXY(m_vBallPos, GetOppGoalPos()); }

void WorldModel::UpdateStrategyContainer() {
  if (strategy_container == nullptr) return;
  CalcTeammateBallRel();
  CalcOppBallRel();
  CalcPlayerBallRel();
  CalcPlayerState();
  CalcBallGoalRel();
  CalcShootLine();
}

void WorldModel::CalcTeammateBallRel() {
  Strategy_Context& sc = *strategy_container;
  double dist[kTrackedMates] = {-1, -1, -1};
  double best = -1;
  int bestNum = 0;
  for (int n = 1; n <= kTrackedMates; ++n) {
    double d = GetTeammateDistToBall(n);
    if (d >= 0) dist[n - 1] = d;
    if (Nearer(dist[n - 1], best)) {
      best = dist[n - 1];
      bestNum = n;
    }
  }
  sc.dClosestDistBallTeammate = best;
  sc.iClosestDistBallTeammateNum = bestNum;

  // Team-mates 1 to 3 read their own entry of the table; every other player
  // (and one whose number is not yet assigned) has none and measures from its
  // own position.
  bool tracked = m_iUnum >= 1 && m_iUnum <= kTrackedMates;
  double own = tracked ? dist[m_iUnum - 1] : GetDistInXY(m_vSelfPos, m_vBallPos);
  sc.dBallDistToMe = own;

  // The goalie has no partner.
  if (m_iUnum == 1) return;
  int partner = m_iUnum == 2 ? 3 : 2;
  sc.iFreeManNum = partner;
  double partnerDist = dist[partner - 1];
  if (partnerDist >= 0 && partnerDist < own) {
    sc.dClosestDistBallFreeMan = partnerDist;
    sc.iClosestDistBallFreeManNum = partner;
  } else {
    sc.dClosestDistBallFreeMan = own;
    sc.iClosestDistBallFreeManNum = m_iUnum;
  }
}

void WorldModel::CalcOppBallRel() {
  Strategy_Context& sc = *strategy_container;
  double best = -1;
  int bestNum = 0;
  int listed = 0;
  for (int n = 1; n <= PLAYER_NUM; ++n) {
    double d = GetOppDistToBall(n);
    if (d < 0) continue;
    if (Nearer(d, best)) {
      best = d;
      bestNum = n;
    }
    if (listed < 3) {
      sc.dDistToBallOpp[listed] = d;
      sc.iOppNumList[listed] = n;
      ++listed;
    }
  }
  sc.dClosestDistBallOpp = best;
  sc.iClosestDistBallOppNum = bestNum;
}

// The stored values are compared as they are: an unknown team-mate distance
// (-1) beats any known opponent, and equal distances go to the opponent.
void WorldModel::CalcPlayerBallRel() {
  Strategy_Context& sc = *strategy_container;
  if (sc.iClosestDistBallOppNum == 0 || sc.dClosestDistBallOpp > sc.dClosestDistBallTeammate) {
    sc.bIsTeammateClosestToBall = true;
    sc.iClosestDistBallPlayerNum = sc.iClosestDistBallTeammateNum;
    sc.dClosestDistBallPlayer = sc.dClosestDistBallTeammate;
  } else {
    sc.bIsTeammateClosestToBall = false;
    sc.iClosestDistBallPlayerNum = sc.iClosestDistBallOppNum;
    sc.dClosestDistBallPlayer = sc.dClosestDistBallOpp;
  }
}

void WorldModel::CalcPlayerState() {
  Strategy_Context& sc = *strategy_container;
  for (int n = 1; n <= kTrackedMates; ++n) {
    if (GetTeammatePos(n).Vz < -50)
      sc.bTeammateAbnormal[n - 1] = true;
    else if (sc.bTeammateAbnormal[n - 1] && m_dServerTime - sc.TeamAbnormalStTime[n - 1] > 1)
      sc.bTeammateAbnormal[n - 1] = false;
  }
}

void WorldModel::CalcBallGoalRel() {
  Strategy_Context& sc = *strategy_container;
  sc.dBallDistToOwnGoal = GetDistInXY(GetMyGoalPos(), m_vBallPos);
  sc.dBallDistToOppGoal = GetDistInXY(GetOppGoalPos(), m_vBallPos);
}

// The team's lane runs to the shot target held at the time of the call.
void WorldModel::CalcShootLine() {
  Strategy_Context& sc = *strategy_container;
  Vector ball = m_vBallPos;
  Vector ownGoal = GetMyGoalPos();
  ball.SetVz(0);
  ownGoal.SetVz(0);
  sc.TeamShootLine = geometry.MakeLineWithTwoVec(ball, vGoalPos);
  sc.OppShootLine = geometry.MakeLineWithTwoVec(ball, ownGoal);
}

// Whether the opponent nearest to the ball can block our shooting lane:
// one right at the ball always can; otherwise where its foot point falls on
// the lane, if it falls within it.
bool WorldModel::PredictOppDistrubShoot(int& iOppNum, Vector& vDistrubPos) {
  if (strategy_container == nullptr) return false;
  const Strategy_Context& sc = *strategy_container;
  iOppNum = sc.iClosestDistBallOppNum;
  if (iOppNum == 0) return false;
  Vector opp = GetOppPos(iOppNum);
  if (sc.dClosestDistBallOpp < 0.3) {
    vDistrubPos = opp;
    return true;
  }
  Vector foot = geometry.GetFootPointToSegment(opp, sc.TeamShootLine);
  if (foot.Vz < 0) return false;
  vDistrubPos = foot;
  return true;
}

// Whether I am at least as near to pos as my set-play partner (a tie makes
// me the taker). Only the free men 7 and 8 have a partner here; the partner's
// stored position counts whether or not it is current.
bool WorldModel::INearThePos(Vector pos) {
  Vector partner;
  if (m_iUnum == 7 || m_iUnum == 8) {
    partner = m_TeamMate[m_iUnum == 7 ? 2 : 1].vPos;
    std::cout << partner << '\n';
  }
  return GetDistInXY(m_vSelfPos, pos) <= GetDistInXY(pos, partner);
}

Vector WorldModel::GetKickInAssistPos() {
  if (m_vBallPos.Vx < -7) return Vector(0, 5.25, 0);
  if (GetOppGoalToBall() < 10.5) return Vector(m_vBallPos.Vx, 0, 0);
  return Vector(m_vBallPos.Vx + 1, 0, 0);
}

Vector WorldModel::GetCornerKickAssistPos() {
  return m_vBallPos.Vy < 0 ? Vector(9.5, 0.5, 0) : Vector(9.5, -0.5, 0);
}

// On the line from the own goal centre to the ball, 2.7 short of the ball;
// with the ball nearer than that, on the far side of the goal centre.
Vector WorldModel::LegalityKickInDefendPos() {
  Vector g(-10.5, 0, 0);
  Vector v = m_vBallPos - g;
  v.SetVz(0);
  v.SetMod(v.GetMod() - 2.7);
  return g + v;
}

// 1 m goal-side of the first known opponent in our half of the field.
Vector WorldModel::LegalityKickInAssistDefendPos() {
  for (const VecPosInfo& opp : m_Opponent) {
    if (opp.bValid && std::fabs(opp.vPos.Vy) < 7 && opp.vPos.Vx < 0)
      return Vector(opp.vPos.Vx - 1, opp.vPos.Vy, opp.vPos.Vz);
  }
  return Vector(-1, 0, 0);
}

// Where my partner is, or should be in our kick-in or corner kick.
Vector WorldModel::FreeMatePos() {
  if (IsKickInUs() && m_vBallPos.Vx < -4) return GetKickInAssistPos();
  if (m_iUnum == 1 && m_TeamMate[1].bValid) {
    Vector p = m_TeamMate[1].vPos;
    p.SetVz(0);
    return p;
  }
  if (m_iUnum == 2 && m_TeamMate[0].bValid) {
    Vector p = m_TeamMate[0].vPos;
    p.SetVz(0);
    return p;
  }
  if (m_iUnum != 1 && m_iUnum != 2)
    std::cout << "The player num have something wrong,the player num is not 1 or 2!!!!!!" << '\n';
  Vector result;
  if (IsKickInUs()) result = GetKickInAssistPos();
  if (IsCornerKickUs()) result = GetCornerKickAssistPos();
  std::cout << "No mate !!!! Error come from WorldModel FreeMatePos ----kavel" << '\n';
  return result;
}

// True for the left role of a goal kick: I am not to the right of my partner.
bool WorldModel::LeftOrRight() {
  double a = m_vSelfPos.Vy - FreeMatePos().Vy;
  return !(a < 0);
}

Vector WorldModel::GoalKickUsLeftPos() { return Vector(-9, 3.3, 0); }

Vector WorldModel::GoalKickUsRightPos() { return Vector(-3, -2, 0); }

bool WorldModel::IsBallInOurDefendArea() { return m_vBallPos.Vx <= -4 && std::fabs(m_vBallPos.Vy) < 2.5; }
