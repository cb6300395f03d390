#include "motion/acthandle.h"

#include <algorithm>
#include <cmath>

#include "geometry/numtext.h"

#include "perception/msgparse.h"
#include "walk/naowalk.h"
#include "worldmodel/worldmodel.h"

namespace {

const char* const kEffectorKeys[kJointCount] = {
    "he1",  "he2",  "lae1", "rae1", "lae2", "rae2", "lae3", "rae3",
    "lae4", "rae4", "lle1", "rle1", "lle2", "rle2", "lle3", "rle3",
    "lle4", "rle4", "lle5", "rle5", "lle6", "rle6"};

const char* const kPerceptorKeys[kJointCount] = {
    "hj1",  "hj2",  "laj1", "raj1", "laj2", "raj2", "laj3", "raj3",
    "laj4", "raj4", "llj1", "rlj1", "llj2", "rlj2", "llj3", "rlj3",
    "llj4", "rlj4", "llj5", "rlj5", "llj6", "rlj6"};

bool IsHingeJoint(int iID) { return iID >= 0 && iID < kJointCount; }

}  // namespace

const char* JointEffectorKey(int iID) {
  return IsHingeJoint(iID) ? kEffectorKeys[iID] : "";
}

const char* JointPerceptorKey(int iID) {
  return IsHingeJoint(iID) ? kPerceptorKeys[iID] : "";
}

ActHandle::ActHandle() {
  for (int i = 0; i < kJointCount; ++i) HJControl[i].sName = kEffectorKeys[i];
}

void ActHandle::ClearControl() {
  for (HJCtrl& slot : HJControl) {
    slot.fAngle = 0;
    slot.bCtrled = false;
  }
}

bool ActHandle::AdjustHJ(int iID, double dNewAng, double dSpeed, double dAccurate) {
  const double dCurrent = wm.m_HJ[iID].fAngle;
  if (std::fabs(dCurrent - dNewAng) <= dAccurate) return true;
  HJControl[iID].bCtrled = true;
  HJControl[iID].fAngle = (dNewAng - dCurrent) * dSpeed * 0.85;
  return false;
}

namespace {

// The velocity text appended to s.
void AppendVelocity(std::string& s, double dValue) {
  // "+ 0.0" writes a rounded negative zero as "0".
  const double dRounded = WorldModel::Round(dValue, 2) + 0.0;
  // A damaged joint angle (a number of hundreds of digits reads as inf, or
  // NaN) gives a velocity the server cannot read, and it would drop the whole
  // command: such a velocity is written as a stop.
  if (!std::isfinite(dRounded)) {
    s += '0';
    return;
  }
  char buf[32];
  s.append(buf, WriteDouble(buf, dRounded));
}

}  // namespace

std::string ActHandle::DealWithDouble(double dValue) {
  std::string s;
  AppendVelocity(s, dValue);
  return s;
}

namespace {

// Sweeps the neck yaw between the two stops while the ball is unseen.
void HeadScan(int& iType) {
  if (iType == -1) {
    ACT.AdjustHJ(JID_HEAD_1, -70, 0.1, 1);
    if (wm.m_HJ[JID_HEAD_1].fAngle < -60) iType = 1;
  }
  if (iType == 1) {
    ACT.AdjustHJ(JID_HEAD_1, 70, 0.1, 1);
    if (wm.m_HJ[JID_HEAD_1].fAngle > 60) iType = -1;
  }
}

constexpr double kNearBall = 0.8;
constexpr int kUnseenBeforeScan = 10;
// Neck yaw bound while the robot walks to a point (degrees either way): the
// camera's 120-degree view then keeps the way ahead in sight, so robots
// standing in it or on the point are seen and walked round or stopped short
// of, and a ball up to 100 degrees aside stays in view. Following a ball far
// aside, walkers saw nothing ahead and walked into robots standing there.
constexpr double kWalkLookAside = 40;
// Cycles after the last walk to a point during which the bound holds: a
// robot standing short of a robot on its point marks time for about half a
// second between its calls of the walk and must keep that robot in view, or
// it forgets it and steps on into it.
constexpr int kWayLookCycles = 50;

}  // namespace

void ActHandle::LookAlongTheWay() { m_iWayCycle = wm.GetCycle(); }

std::string ActHandle::MakeCommand() {
  std::string sCmd;
  MakeCommand(sCmd);
  return sCmd;
}

void ActHandle::MakeCommand(std::string& sCmd) {
  static int iSee = 0;
  static int iType = -1;
  static int iSay = 0;
  static int iBlind = 0;  // cycles in a row a standing field player saw neither the ball nor its place

  ++iSee;
  const bool bBallSeen = SenseParse.m_PolBallPos.bCanSee;
  const double dBallAng = SenseParse.m_PolBallPos.PolPos.Py;
  const bool bGoalie = wm.m_iUnum == 1;

  // Field players follow the ball with the neck yaw while standing.
  bool bBlind = false;
  if (!wm.IsFallOver() && !bGoalie) {
    const bool bLocated = wm.Location();
    bBlind = !bLocated && !bBallSeen;
    if (bLocated && bBallSeen) {
      if (wm.GetDistInXY(wm.m_vSelfPos, wm.m_vBallPos) > kNearBall) {
        double dYaw = dBallAng + wm.m_HJ[JID_HEAD_1].fAngle;
        const bool bWalking = naowalk.IsMidStep() || wm.GetCycle() - m_iWayCycle <= kWayLookCycles;
        if (bWalking) dYaw = std::max(-kWalkLookAside, std::min(dYaw, kWalkLookAside));
        AdjustHJ(JID_HEAD_1, dYaw, 0.1, 1);
      }
      iSee = 0;
    }
    if (iSee > kUnseenBeforeScan) HeadScan(iType);
  }
  iBlind = bBlind ? iBlind + 1 : 0;
  if (bGoalie) {
    if (bBallSeen) iSee = 0;
    if (iSee > kUnseenBeforeScan && !bBallSeen) HeadScan(iType);
  }

  // Neck pitch by ball distance; close to the ball the yaw centres on it.
  // A field player that has seen neither the ball nor a landmark pair for as
  // long as the scan waits leaves the yaw to the scan: centring on the ball's
  // last bearing kept such a robot, believing the ball at its feet, staring
  // at one spot with its pose frozen.
  if (wm.GetDistInXY(wm.m_vSelfPos, wm.m_vBallPos) > kNearBall) {
    AdjustHJ(JID_HEAD_2, -15, 0.1, 1);
  } else {
    AdjustHJ(JID_HEAD_2, -30, 0.1, 1);
    if (iBlind <= kUnseenBeforeScan) {
      const double a = dBallAng + wm.m_HJ[JID_HEAD_1].fAngle;
      AdjustHJ(JID_HEAD_1, std::fabs(a) > 45 ? a / 5 : 0, 0.3, 1);
    }
  }

  sCmd.clear();
  for (HJCtrl& slot : HJControl) {
    if (slot.bCtrled) {
      slot.bChanged = true;
      sCmd += '(';
      sCmd += slot.sName;
      sCmd += ' ';
      AppendVelocity(sCmd, slot.fAngle);
      sCmd += ')';
    } else if (slot.bChanged) {
      sCmd += '(';
      sCmd += slot.sName;
      sCmd += " 0)";
      slot.bChanged = false;
    }
  }

  // Speech: the goalie's broadcast when asked for, otherwise uniform 3
  // replays a damaged opponent message every 7 cycles. A text the server
  // would refuse (or that would break this command) is left out.
  static std::string sReplay;
  const std::string* say = nullptr;
  if (wm.ShouldSay) {
    say = &wm.SayText();
  } else if (wm.m_iUnum == 3) {
    iSay += 1;
    if (iSay > 6) iSay = 0;
    if (iSay == 3) {
      wm.WriteErrorSayInfo(sReplay);
      say = &sReplay;
    }
  }
  if (say != nullptr && WorldModel::IsSayable(*say)) {
    sCmd += "(say ";
    sCmd += *say;
    sCmd += ')';
  }
}
