// Kick targets: where to shoot at the goal, where to stand to shoot, and the
// points and tests of dribbling at the goal.

#include <algorithm>
#include <cmath>

#include "worldmodel/worldmodel.h"

bool WorldModel::SeenStandingWithin(const VecPosInfo& r, double dMaxAge) const {
  // Lying team-mates are recorded at a height of -100.
  return r.dTime > 0 && m_dServerTime - r.dTime <= dMaxAge && r.vPos.Vz >= -50;
}

namespace {

// The opponent goal line, x = 10.5.
Line OppGoalLine() { return geometry.MakeLineWithTwoVec(Vector(10.5, -7, 0), Vector(10.5, 7, 0)); }

// Shot aims: a lane this wide is clear; otherwise the aim is chosen along
// the goal mouth between -kAimReach and kAimReach.
const double kClearLane = 0.5;
const double kAimReach = 0.8;
const double kAimStep = 0.2;

// A ball beyond kCloseInX and within kCloseInY of the goal's centre line is
// played straight at the goal line when no opponent stands within
// kCloseInClear of that lane.
const double kCloseInX = 9;
const double kCloseInY = 1.5;
const double kCloseInClear = 0.3;

// The dribbling gate in front of the goal, x = 9.
const Vector kGateLeft(9, 0.7, 0);
const Vector kGateRight(9, -0.7, 0);

// v lengthened (or shortened, for a negative extra) by extra metres.
Vector Lengthen(Vector v, double extra) {
  v.SetMod(v.GetMod() + extra);
  return v;
}

// An opponent seen lately (within kSeen s, not lying) that stands within
// kBlockAhead of the ball and nearer than kClearLane to the lane from the
// ball to vAim: the ball is then played past it, to a point kPassBeside
// beside it, on the side the lane already passes (or, met nearly head-on,
// the side passed before). A robot pushing the ball along the lane ran it into such a
// robot and stood there with it. The reach is that of a kick (4-4.4 m): a
// kick from the centre spot into the robot standing 3 m ahead left the ball
// at its feet, where it stayed for up to 110 s.
const double kSeen = 5.0;  // s: the opponents of a set-up stand still
const double kBlockAhead = 4.5;
const double kPassBeside = 0.9;
// m: nearer the lane than this a blocker is met head-on. The lane itself
// swings with the aim along the goal mouth: a robot 1.6 m ahead of the ball
// was 0.08 m right of one lane and 0.2 m left of the other.
const double kHeadOn = 0.35;
// m: a robot this near the ball contests it and is played through, not
// round: two robots meeting at the ball each aimed past the other, walked
// round the ball to the new stand point, and stood in each other's lane
// again, circling the ball for minutes without touching it.
const double kContests = 0.5;

Vector PastNearBlocker(const WorldModel& w, const Vector& vAim) {
  Vector b = w.m_vBallPos;
  b.SetVz(0);
  Vector lane = vAim - b;
  lane.SetVz(0);
  const double len = lane.GetMod();
  if (len < 1e-9) return vAim;
  const double ux = lane.Vx / len, uy = lane.Vy / len;
  const VecPosInfo* blocker = nullptr;
  double nearest = kBlockAhead, side = 0;
  for (const VecPosInfo& opp : w.m_Opponent) {
    if (!w.SeenStandingWithin(opp, kSeen)) continue;
    const double ox = opp.vPos.Vx - b.Vx, oy = opp.vPos.Vy - b.Vy;
    if (std::hypot(ox, oy) < kContests) continue;
    const double along = ox * ux + oy * uy;
    const double across = ux * oy - uy * ox;  // > 0: the opponent is left of the lane
    if (along <= 0 || along > nearest || along > len || std::fabs(across) >= kClearLane) continue;
    blocker = &opp;
    nearest = along;
    side = across;
  }
  if (blocker == nullptr) return vAim;
  // Met nearly head-on, the side passed last time is kept: the estimates of
  // the ball and the robot waver by a few centimetres, and a side that
  // swapped with them swung the stand point from one side of the ball to
  // the other and restarted the walk each time (an attacker stood 0.6 m
  // behind a ball 1.6 m short of a robot for 45 s). A blocker passed is
  // passed on its other side only once it stands clearly across the lane.
  static double dLastPass = 1;
  const double pass = std::fabs(side) < kHeadOn ? dLastPass : (side > 0 ? -1 : 1);
  dLastPass = pass;
  return Vector(blocker->vPos.Vx - uy * kPassBeside * pass, blocker->vPos.Vy + ux * kPassBeside * pass, 0);
}

// An opponent standing where the shooter must stand, just behind the ball on
// the line from the aim: the walk there ends short of it and the approach
// never starts, so the shooter stood still by the ball (for 70 s in a match
// against a defender standing with the ball at its feet). The aim then turns
// round the ball, away from that opponent, by the first of 45, 90 and 135
// degrees that leaves both stand points free; the ball is played off the
// robot first.
const double kStandNear = 0.15;  // m behind the ball: the push's stand point
const double kStandFar = 0.4;    // m behind the ball: the kick's stand point
const double kStandTaken = 0.35; // m: an opponent this near a stand point takes it

double NearestToStandPoints(const WorldModel& w, const Vector& b, double ux, double uy) {
  double nearest = 1e9;
  for (const VecPosInfo& opp : w.m_Opponent) {
    if (!w.SeenStandingWithin(opp, kSeen)) continue;
    for (double dist : {kStandNear, kStandFar}) {
      const double d = std::hypot(opp.vPos.Vx - (b.Vx - ux * dist), opp.vPos.Vy - (b.Vy - uy * dist));
      nearest = std::min(nearest, d);
    }
  }
  return nearest;
}

Vector ClearOfStandPoints(const WorldModel& w, const Vector& vAim) {
  Vector b = w.m_vBallPos;
  b.SetVz(0);
  const double lx = vAim.Vx - b.Vx, ly = vAim.Vy - b.Vy;
  const double len = std::hypot(lx, ly);
  if (len < 1e-9 || NearestToStandPoints(w, b, lx / len, ly / len) >= kStandTaken) return vAim;
  // Turn first to the side that moves the stand points away from the nearest
  // opponent behind the ball.
  double side = 1;
  double nearest = 1e9;
  for (const VecPosInfo& opp : w.m_Opponent) {
    if (!w.SeenStandingWithin(opp, kSeen)) continue;
    const double d = std::hypot(opp.vPos.Vx - b.Vx, opp.vPos.Vy - b.Vy);
    if (d >= nearest) continue;
    nearest = d;
    // The stand points lie at -u; turning the aim by +a moves them toward
    // the left of -u, so turn the other way when the opponent is left of -u.
    const double across = (-lx) * (opp.vPos.Vy - b.Vy) - (-ly) * (opp.vPos.Vx - b.Vx);
    side = across > 0 ? -1 : 1;
  }
  for (double deg : {45.0, 90.0, 135.0}) {
    for (double sgn : {side, -side}) {
      const double a = sgn * deg * M_PI / 180;
      const double ux = (lx * std::cos(a) - ly * std::sin(a)) / len;
      const double uy = (lx * std::sin(a) + ly * std::cos(a)) / len;
      if (NearestToStandPoints(w, b, ux, uy) >= kStandTaken) return Vector(b.Vx + ux * len, b.Vy + uy * len, 0);
    }
  }
  return vAim;
}

}  // namespace

// Where the bisector of the angle under which the inner goal points
// (10.5, +-0.7) are seen from the ball meets the goal line. When an opponent
// stands in that lane (a keeper on the goal line, a defender in front of the
// ball), the shot goes to the point of the goal mouth with the widest lane;
// close in front of the goal it goes straight at the goal line when that
// lane is clear;
// an opponent in it near the ball is passed first. An opponent on the
// shooter's stand point behind the ball turns the aim round the ball.
Vector WorldModel::GetGoalPos() {
  Vector b = m_vBallPos;
  b.SetVz(0);
  // Close in front of the goal the ball goes straight in when that lane is
  // clear. There the bisector points steeply across the goal, and with the
  // keeper beside the ball its lanes and stand points sent the aim round
  // the ball: attackers stood by a ball 0.3-1.3 m from the goal line for
  // 30-80 s in matches.
  if (b.Vx > kCloseInX && std::fabs(b.Vy) < kCloseInY) {
    const Vector straight(10.5, std::max(-kAimReach, std::min(kAimReach, b.Vy)), 0);
    if (ShotLaneWidth(straight) >= kCloseInClear) return straight;
  }
  Vector u1 = Vector(10.5, 0.7, 0) - b;
  Vector u2 = Vector(10.5, -0.7, 0) - b;
  u1.SetMod(5);
  u2.SetMod(5);
  Vector sum = u1 + u2;
  sum.SetVz(0);
  Vector p = sum + b;
  Vector aim = geometry.GetIntersectionPoint(geometry.MakeLineWithTwoVec(m_vBallPos, p), OppGoalLine());
  double best = ShotLaneWidth(aim);
  if (best >= kClearLane) return ClearOfStandPoints(*this, aim);
  for (double y = -kAimReach; y <= kAimReach + 1e-9; y += kAimStep) {
    const Vector candidate(10.5, y, 0);
    const double w = ShotLaneWidth(candidate);
    if (w > best + 1e-9) {
      best = w;
      aim = candidate;
    }
  }
  return ClearOfStandPoints(*this, PastNearBlocker(*this, aim));
}

// The distance from the lane between the ball and vAim to the nearest
// opponent seen lately in it (beyond the ball, short of the aim); very large
// when the lane is empty.
double WorldModel::ShotLaneWidth(const Vector& vAim) {
  Vector b = m_vBallPos;
  b.SetVz(0);
  Vector lane = vAim - b;
  lane.SetVz(0);
  const double len = lane.GetMod();
  double width = 1e9;
  if (len < 1e-9) return width;
  for (const VecPosInfo& opp : m_Opponent) {
    if (!SeenStandingWithin(opp, kSeen)) continue;
    Vector o = opp.vPos - b;
    o.SetVz(0);
    const double along = (o.Vx * lane.Vx + o.Vy * lane.Vy) / len;
    if (along <= 0 || along > len) continue;
    const double across = std::fabs(o.Vx * lane.Vy - o.Vy * lane.Vx) / len;
    if (across < width) width = across;
  }
  return width;
}

// A stand point dis beyond the ball on the line from vTarget through the
// ball, moved 0.5 sideways to the player's side when the player is not
// clearly behind the ball. The published point only moves in jumps of at
// least 0.3, so the approach does not chase small ball movements.
Vector WorldModel::GetShootPos(Vector vTarget, double dis) {
  static Vector vKickPos;
  Vector g = m_vBallPos - vTarget;
  g.SetVz(0);
  Vector v = vTarget + Lengthen(g, dis);
  if (m_vSelfPos.Vx > m_vBallPos.Vx - 0.1) {
    if (m_vSelfPos.Vy > m_vBallPos.Vy)
      v.Vy += 0.5;
    else
      v.Vy -= 0.5;
  }
  if (GetDistInXY(v, vKickPos) >= 0.3) vKickPos = v;
  return vKickPos;
}

// Where to go to shoot at vTarget. When the player's way to the ball already
// points at the shot target (within 20 degrees), walk on through the ball and
// push it there; else a point 0.4 behind the ball (seen from vTarget):
// straight behind it when the player comes from behind, turned to the
// player's side otherwise. A player that stops within a walk's 0.15 of that
// point is within the 20 degrees and pushes.
Vector WorldModel::GetShootPosEx(Vector vTarget) {
  if (PushesThroughBall()) return m_vBallPos + Lengthen(m_vBallPos - m_vSelfPos, 2);

  double a = (m_vBallPos - vTarget).GetXYAngle();
  double turn;
  if (m_vSelfPos.Vx < m_vBallPos.Vx - 0.2)
    turn = 0;
  else if (m_vSelfPos.Vx < m_vBallPos.Vx)
    turn = m_vSelfPos.Vy < m_vBallPos.Vy ? 15 : -15;
  else
    turn = m_vSelfPos.Vy < m_vBallPos.Vy ? -30 : 30;
  double dir = a + turn;
  NormalizeAngle(dir);
  return m_vBallPos + Vector::DistAndDirectionMakeVector(0.4, dir, 0);
}

// The push starts within kPushOnAim of the shot and, once under way (pushed
// in the cycle before), goes on within kPushKeptOnAim: with one limit the
// estimates of robot and ball (a few centimetres each) swung the way to the
// ball across it, and the walk's target jumped between the point beyond the
// ball and the stand point behind it every few cycles, for 20-40 s.
bool WorldModel::PushesThroughBall() {
  const double kPushOnAim = 20;
  const double kPushKeptOnAim = 30;
  static double dCycle = -1;       // the cycle of the last answer
  static bool bThisCycle = false;  // that answer
  static bool bLastCycle = false;  // the answer of the cycle before it
  if (m_dServerTime != dCycle) {
    bLastCycle = bThisCycle && dCycle >= 0 && m_dServerTime - dCycle <= 0.1;
    dCycle = m_dServerTime;
    bThisCycle = false;
  }
  double off = (m_vBallPos - m_vSelfPos).GetXYAngle() - (vGoalPos - m_vBallPos).GetXYAngle();
  NormalizeAngle(off);
  bThisCycle = m_vBallPos.Vx >= -1 && m_vSelfPos.Vx < m_vBallPos.Vx && std::fabs(m_vBallPos.Vy) < 5 &&
               std::fabs(off) < (bLastCycle ? kPushKeptOnAim : kPushOnAim);
  return bThisCycle;
}

// 0.2 behind the ball on the line from the gate centre (9, 0) through it.
Vector WorldModel::GetDaiQiuPointB() {
  Vector q(9, 0, 0);
  return q + Lengthen(m_vBallPos - q, 0.2);
}

// 0.2 beyond the ball on the player's line of approach.
Vector WorldModel::GetDaiQiuPointF() {
  Vector e = m_vBallPos - m_vSelfPos;
  e.SetVz(0);
  return m_vSelfPos + Lengthen(e, 0.2);
}

// True when the player, the ball and the gate are in line.
bool WorldModel::CanBeDaiqiu() {
  Vector self = m_vSelfPos;
  Vector ball = m_vBallPos;
  self.SetVz(0);
  ball.SetVz(0);
  Vector p = geometry.GetIntersectionPoint(geometry.MakeLineWithTwoVec(self, ball),
                                           geometry.MakeLineWithTwoVec(kGateRight, kGateLeft));
  return p.Vy > -0.65 && p.Vy < 0.65;
}

// A dribble at the goal is worth starting when the ball is in the attacking
// half short of x = 6 and the gate spans more than 45 degrees from it.
bool WorldModel::DaiQiu() {
  Vector b = m_vBallPos;
  b.SetVz(0);
  double a1 = (kGateLeft - b).GetXYAngle();
  double a2 = (kGateRight - b).GetXYAngle();
  return b.Vx > 0 && b.Vx < 6 && a1 - a2 > 45;
}
