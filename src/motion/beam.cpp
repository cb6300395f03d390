// Placing the robot on the field: the beam message and the beam sequences
// run before a kick-off.
#include <cmath>
#include <sstream>

#include "motion/acthandle.h"
#include "runtime/connection.h"
#include "skills/skill.h"
#include "worldmodel/worldmodel.h"

bool ActHandle::Beam(Vector vPos) {
  // The server cannot read "inf" or "nan": such a beam is not sent at all.
  if (!std::isfinite(vPos.Vx) || !std::isfinite(vPos.Vy) || !std::isfinite(vPos.Vz)) return false;
  std::ostringstream msg;
  msg << "(beam " << vPos.Vx << " " << vPos.Vy << " " << vPos.Vz << ")";
  // A beamed robot stands on the ground: its legs may move from now on.
  wm.SetLanded();
  return connection.SendMsg(msg.str());
}

bool ActHandle::Beam(Vector vPos, int BeamNum, bool Clear) {
  static int iBeamedNum = 0;
  if (Clear) return true;
  if (iBeamedNum < BeamNum) {
    Beam(vPos);
    ++iBeamedNum;
    if (iBeamedNum < BeamNum) return false;
  }
  iBeamedNum = 0;
  wm.UpdateFallState(1);
  ClearAll();
  skill.ClearAll();
  return true;
}

bool ActHandle::BeamAfterDelay(Vector vPos, int DelayTime, int BeamNum, bool Clear) {
  static double dTime = 0;
  if (Clear) {
    dTime = 0;
    return true;
  }
  if (std::fabs(dTime) < 0.001) dTime = wm.GetServerTime() + DelayTime * 0.01;
  if (wm.GetServerTime() < dTime) return false;
  if (!Beam(vPos, BeamNum, false)) return false;
  dTime = 0;
  return true;
}
