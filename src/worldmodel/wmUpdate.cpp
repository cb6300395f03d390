// The per-cycle update: copy the percepts, count goals, then localise and
// track (self, facing, players, ball), check balance and end the speech
// request, in that order.

#include <cmath>
#include <iostream>

#include "perception/msgparse.h"
#include "walk/nao.h"
#include "worldmodel/dead_reckoning.h"
#include "worldmodel/worldmodel.h"

void WorldModel::UpdateAll() {
  UpdateBasicInfo();
  UpdateScore();
  UpdateSelfPos();
  UpdateAngle();
  UpdatePlayerPos();
  UpdateBallPos();
  if (m_bNeedCheckFall) UpdateRobotblance();
  UpdateHearMsg();
  // The team situation still sees the previous cycle's shot target.
  UpdateStrategyContainer();
  vGoalPos = GetGoalPos();
}

void WorldModel::UpdateBasicInfo() {
  // Identity is taken once, from the first message that carries it. A number
  // outside 1 to 11 can only come from a damaged message and is not taken:
  // many tables are indexed by it.
  if (m_iUnum == 0 && SenseParse.m_iUnum >= 1 && SenseParse.m_iUnum <= 11) {
    m_iUnum = SenseParse.m_iUnum;
    m_bIsLeft = SenseParse.m_bIsLeft;
    InitFlagPos();
  }
  if (m_sOppTeamName == "UNKNOWTEAM") m_sOppTeamName = SenseParse.m_sOppTeamName;

  m_dServerTime = SenseParse.m_dServerTime;
  m_dGameTime = SenseParse.m_dGameTime;
  m_sPlayMode = SenseParse.m_sPlayMode;
  m_Gyro = SenseParse.m_Gyro;
  m_Acc = SenseParse.m_Acc;
  m_frp_lf = SenseParse.m_frp_lf;
  m_frp_rf = SenseParse.m_frp_rf;
  if (m_frp_lf.dz > 0 && m_frp_rf.dz > 0) m_bLanded = true;

  m_iCycle += 1;

  // The kinematic model is refreshed here, from the joint angles of the
  // previous message, before they are replaced below.
  gNao.UpdateLink();

  for (int i = 0; i < 22; ++i) m_HJ[i] = SenseParse.m_HJ[i];
}

void WorldModel::UpdateScore() {
  // One goal per goal play-mode period, however many cycles it lasts.
  static bool bUpdated = false;
  int* counter = nullptr;
  if (IsGoalUs()) {
    counter = &m_iMyScore;
  } else if (IsGoalOpp()) {
    counter = &m_iOppScore;
  } else {
    bUpdated = false;
    return;
  }
  if (!bUpdated) {
    *counter += 1;
    bUpdated = true;
  }
}

namespace {

// Newest entry of a history, or a default entry when it is empty.
VecPosInfo Newest(const queue<VecPosInfo>& q) {
  VecPosInfo last;
  q.getLast(last);
  return last;
}

VecPosInfo Stamped(const Vector& v, double t) {
  VecPosInfo info;
  info.vPos = v;
  info.dTime = t;
  info.bValid = true;
  return info;
}

double PlanarDist(const Vector& a, const Vector& b) {
  return std::hypot(a.Vx - b.Vx, a.Vy - b.Vy);
}

// The own pose carried on from the body's motion between landmark fixes.
DeadReckoning& Reckoning() {
  static DeadReckoning reckoning;
  return reckoning;
}

// Landmarks seen in this message.
int SeenLandmarks() {
  int n = 0;
  for (int i = 0; i < 8; ++i) n += SenseParse.m_PolFlagPos[i].bCanSee ? 1 : 0;
  return n;
}

Vector AnklePos(int joint) {
  const salt::Vector3f& p = gNao.uLINK[joint].p;
  return Vector(p.x(), p.y(), p.z());
}

// This cycle's motion of the body as its sensors tell it.
DeadReckoning::Body BodyMotion(const WorldModel& w) {
  static double lastTime = -1;
  DeadReckoning::Body b;
  b.dt = lastTime < 0 ? 0 : w.m_dServerTime - lastTime;
  lastTime = w.m_dServerTime;
  b.upright = w.IsUpright();
  b.yawRate = w.m_Gyro.dz;
  b.leftLoad = w.m_frp_lf.dz;
  b.rightLoad = w.m_frp_rf.dz;
  b.leftAnkle = AnklePos(JID_LLEG_6);
  b.rightAnkle = AnklePos(JID_RLEG_6);
  return b;
}

}  // namespace

void WorldModel::UpdateSelfPos() {
  UpdateSelfPosFrom([this]() -> const std::string& { return HeardBroadcast(); });
}

void WorldModel::UpdateSelfPos(const HearSource& hear) {
  std::string held;
  UpdateSelfPosFrom([&]() -> const std::string& { return held = hear(); });
}

void WorldModel::UpdateSelfPosFrom(const HeardText& hear) {
  const Vector last = Newest(MyPosQ).vPos;
  DeadReckoning& reckoning = Reckoning();
  reckoning.Step(BodyMotion(*this), m_dBodyAng);
  const bool located = Location();
  if (located && SeenLandmarks() >= 2) {
    reckoning.FixPosition(m_vSelfPos);
  } else if (reckoning.PositionBlind()) {
    // No landmark pair for longer than the camera's gap: the last fix moved
    // by the steps taken since.
    m_vSelfPos = reckoning.Position();
    MyPosQ.enQueue(Stamped(m_vSelfPos, m_dServerTime));
    return;
  }
  if (located) {
    MyPosQ.enQueue(Stamped(m_vSelfPos, m_dServerTime));
    std::cout << "m_vSelfPos by see" << m_vSelfPos << '\n';
  } else if (LocaByHear(hear())) {
    if ((m_vSelfPos - last).GetMod() > 0.15) {
      MyPosQ.enQueue(Stamped(m_vSelfPos, m_dServerTime));
      std::cout << "m_vSelfPos by hear" << m_vSelfPos << '\n';
    } else {
      m_vSelfPos = last;
    }
  } else {
    m_vSelfPos = last;
    std::cout << "m_vSelfPos by error" << m_vSelfPos << '\n';
  }
}

void WorldModel::UpdateAngle() {
  m_dFaceAng = GetFaceAngInGlobalEx();
  DeadReckoning& reckoning = Reckoning();
  if (SeenLandmarks() > 0)
    reckoning.FixFacing(GetBodyAng(m_dFaceAng));
  else if (reckoning.FacingBlind())
    m_dFaceAng = NormalizeAng(reckoning.BodyAngle() + m_HJ[0].fAngle);
  m_dBodyAng = GetBodyAng(m_dFaceAng);
  BodyAngleQ.enQueue(m_dBodyAng);
}

void WorldModel::UpdatePlayerPos() {
  UpdatePlayerPosFrom([this]() -> const std::string& { return HeardBroadcast(); });
}

void WorldModel::UpdatePlayerPos(const HearSource& hear) {
  std::string held;
  UpdatePlayerPosFrom([&]() -> const std::string& { return held = hear(); });
}

void WorldModel::UpdatePlayerPosFrom(const HeardText& hear) {
  static int iSeeUs[11] = {};
  for (int p = 0; p < 11; ++p) {
    // Team-mate p + 1.
    iSeeUs[p] += 1;
    const VecPosInfo last = Newest(TeamMatePosQ[p]);
    const PlayerPolPosInfo& seen = SenseParse.m_TeamMate[p];
    VecPosInfo& mate = m_TeamMate[p];
    if (seen.bCanSee) {
      iSeeUs[p] = 0;
      mate.bValid = true;
      if (p + 1 != m_iUnum) mate.vPos = GetPlayerPos(seen.headPos);
      mate.dTime = seen.dTime;
      mate.vPos.Vz = IsTeamMateFallDown[p] ? -100 : 0.4;
      TeamMatePosQ[p].enQueue(mate);
    } else if (iSeeUs[p] <= 4) {
      // Sighted in one message of three on the real field: the last sighting
      // holds until the next one is due, or team-mates would be known one
      // cycle in three and every choice that counts them would flip with it.
      mate = last;
      if (m_dServerTime - mate.dTime > 0.1) mate.bValid = false;
    } else {
      mate = last;
      const double age = m_dServerTime - mate.dTime;
      if (age > 0.1) mate.bValid = false;
      // Team-mates 2 and 3 fall back on what the goalie reports of them.
      if (age > 0.3 && (p == 1 || p == 2)) {
        Vector v;
        if (HeardPair(hear(), p == 1 ? 14 : 22, false, v)) {
          mate.bValid = true;
          mate.dTime = seen.dTime;
          mate.vPos = Vector(v.Vx, v.Vy, 0.4);
          TeamMatePosQ[p].enQueue(mate);
        }
      }
    }

    if (p + 1 == m_iUnum) {
      mate = Stamped(m_vSelfPos, m_dServerTime);
      TeamMatePosQ[p].enQueue(mate);
    }

    // Opponent p + 1.
    const PlayerPolPosInfo& opp = SenseParse.m_Opponent[p];
    if (opp.bCanSee) {
      Vector v = GetPlayerPos(opp.headPos);
      v.Vz = 0.4;  // a standing robot's head
      m_Opponent[p] = Stamped(v, opp.dTime);
      OpponentPosQ[p].enQueue(m_Opponent[p]);
    } else {
      m_Opponent[p] = Newest(OpponentPosQ[p]);
      if (m_dServerTime - m_Opponent[p].dTime > 0.2) m_Opponent[p].bValid = false;
    }
  }
}

void WorldModel::UpdateBallPos() {
  UpdateBallPosFrom([this]() -> const std::string& { return HeardBroadcast(); });
}

void WorldModel::UpdateBallPos(const HearSource& hear) {
  std::string held;
  UpdateBallPosFrom([&]() -> const std::string& { return held = hear(); });
}

void WorldModel::UpdateBallPosFrom(const HeardText& hear) {
  static int iSee = 0;     // cycles since the ball was last seen
  static int iErrNum = 0;  // hold counter; negative after a fresh estimate
  const Vector last = Newest(BallPosQ).vPos;

  // Replaces the ball by a guess 1.5 m away, 100 degrees left of the face.
  auto guess = [this] {
    const double a = 3.141592653589793 * (m_dFaceAng + 100) / 180;
    m_vBallPos = m_vSelfPos + Vector(1.5 * std::cos(a), 1.5 * std::sin(a), 0);
    m_vBallPos.Vz = 0.042;
    BallPosQ.enQueue(Stamped(m_vBallPos, m_dServerTime));
  };

  const bool seen = SenseParse.m_PolBallPos.bCanSee;
  if (seen || iSee <= 4) {
    iSee += 1;
    if (seen) iSee = 0;
    Vector estimate = GetBallPos(SenseParse.m_PolBallPos.PolPos);
    estimate.Vz = m_dBallRadius;
    if (PlanarDist(estimate, last) > 0.015) {
      BallPosQ.enQueue(Stamped(estimate, m_dServerTime));
      iErrNum = -100;
      m_vBallPos = estimate;
    } else {
      m_vBallPos = last;
      iErrNum += 1;
    }
    std::cout << "vBallPos by see:" << m_vBallPos << '\n';
    return;
  }

  const std::string sHear = hear();
  Vector heard;
  if (sHear.empty() || m_iUnum == 1) {
    if (iErrNum <= 14) {
      m_vBallPos = last;
      iErrNum += 1;
    } else {
      guess();
      iErrNum = 0;
    }
    std::cout << "vBallPos by erro:" << m_vBallPos << '\n';
  } else if (HeardPair(sHear, 30, true, heard) && iErrNum >= 0) {
    m_vBallPos = Vector(heard.Vx, heard.Vy, 0.042);
    BallPosQ.enQueue(Stamped(m_vBallPos, m_dServerTime));
    iErrNum = -20;
    std::cout << "vBallPos by hear:" << m_vBallPos << '\n';
  } else {
    if (iErrNum <= 99) {
      m_vBallPos = last;
      iErrNum += 1;
    } else {
      guess();
      iErrNum = 80;
    }
    std::cout << "vBallPos by erro:" << m_vBallPos << '\n';
  }
}
