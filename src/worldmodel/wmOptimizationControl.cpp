// Fall and balance detection from the torso gyroscope and the centres of
// pressure of both feet. The detector only raises cue flags; the get-up
// motions clear them.

#include <cmath>
#include <iostream>

#include "worldmodel/worldmodel.h"

namespace {

const int kGyroRing = 25;

// Stores a rate in its ring and, when the rate itself is large, returns the
// sum over the ring (the new rate included); otherwise 0.
double PushRate(double (&ring)[kGyroRing], int& point, double rate) {
  ring[point] = rate;
  point = (point + 1) % kGyroRing;
  if (!(std::fabs(rate) > 50)) return 0;
  double sum = 0;
  for (double r : ring) sum += r;
  return sum;
}

}  // namespace

void WorldModel::UpdateRobotblance() {
  static double GyroX[kGyroRing] = {};
  static double GyroY[kGyroRing] = {};
  static int GyroXpoint = 0;
  static int GyroYpoint = 0;
  static int FrpLcount = 0;
  static int FrpRcount = 0;
  static int Frpl = 0;
  static int Frpr = 0;
  static int FrpUcount = 0;
  static int FrpDcount = 0;
  static int iResetsSeen = 0;
  static int AccUcount = 0;
  static int AccDcount = 0;
  static int AccSideCount = 0;

  // Cues lowered from outside (a beam, a robot found standing): the history
  // that raised them goes too.
  if (iResetsSeen != m_iFallCueResets) {
    iResetsSeen = m_iFallCueResets;
    for (double& r : GyroX) r = 0;
    for (double& r : GyroY) r = 0;
    FrpLcount = FrpRcount = Frpl = Frpr = FrpUcount = FrpDcount = 0;
    AccUcount = AccDcount = AccSideCount = 0;
  }

  // Rotation about x: backwards (couch) or forwards (grovel); whichever
  // rises first excludes the other.
  const double GyroSumX = PushRate(GyroX, GyroXpoint, m_Gyro.dx);
  if (GyroSumX < -2500 && !m_GYRIsCouch) m_GYRIsGrovel = true;
  if (GyroSumX > 2500 && !m_GYRIsGrovel) m_GYRIsCouch = true;

  // Rotation about y: falling to the left or to the right.
  const double GyroSumY = PushRate(GyroY, GyroYpoint, m_Gyro.dy);
  if (std::fabs(m_Gyro.dy) > 50) std::cout << m_Gyro.dy << "  ,  " << GyroSumY;
  if (GyroSumY < -2300) m_GYRIsLeftfall = true;
  if (GyroSumY > 2300) m_GYRIsRightfall = true;

  const double L = m_frp_lf.cx;
  const double R = m_frp_rf.cx;
  const double lcy = m_frp_lf.cy;
  const double rcy = m_frp_rf.cy;

  // Pressure centres pushed sideways while neither foot is tipped forwards
  // or backwards.
  if (std::fabs(lcy) < 0.07 && std::fabs(rcy) < 0.07) {
    if (L + R < -0.07 || (L <= -0.04 && (R == 0.04 || R <= 0))) {
      FrpRcount = 0;
      if (++FrpLcount > 100) {
        m_FRPIsLeftfall = true;
        FrpLcount = 0;
      }
    } else if (L + R > 0.07 || (R >= 0.04 && L >= 0)) {
      FrpLcount = 0;
      if (++FrpRcount > 100) {
        m_FRPIsRightfall = true;
        FrpRcount = 0;
      }
    } else {
      FrpLcount = 0;
      FrpRcount = 0;
    }
  }

  // A pressure centre pinned at the edge of the sole.
  Frpl = (L == -0.04) ? Frpl + 1 : 0;
  Frpr = (R == 0.04) ? Frpr + 1 : 0;
  if (Frpl > 200) {
    m_FRPIsLeftfall = true;
    Frpl = 0;
  }
  if (Frpr > 200) {
    m_FRPIsRightfall = true;
    Frpr = 0;
  }

  // The torso lying flat, seen by the accelerometer (used below). Lying on
  // the back the reaction to gravity points forward (+y), on the front
  // backward (-y), on a side along x (+x on the left side).
  const double kLyingAcc = 7.0;
  const bool bFlat = std::fabs(m_Acc.az) < kLyingAcc;
  const bool bOnBack = bFlat && m_Acc.ay > kLyingAcc;
  const bool bOnFront = bFlat && m_Acc.ay < -kLyingAcc;
  const bool bOnSide = bFlat && std::fabs(m_Acc.ax) > kLyingAcc;

  // Both feet pressed at the toes (lying on the front) or at the heels
  // (lying on the back). Face down with the knees bent the feet press on
  // the same edge as the heels do face up, so the pattern raises no cue
  // the accelerometer contradicts: the wrong get-up fails and costs seconds.
  if (lcy > 0.07 && rcy > 0.07) {
    FrpDcount = 0;
    if (++FrpUcount > 40) {
      if (!bOnBack) m_cIsGrovel = true;
      FrpUcount = 0;
    }
  } else if (lcy < -0.07 && rcy < -0.07) {
    FrpUcount = 0;
    if (++FrpDcount > 40) {
      if (!bOnFront) m_cIsCouch = true;
      FrpDcount = 0;
    }
  } else {
    FrpUcount = 0;
    FrpDcount = 0;
  }

  // The lie seen by the accelerometer. A robot on the ground rocks, and a
  // foot that leaves the ground for a cycle sends no pressure at all, which
  // breaks the pressure counts above; gravity along the torso's forward axis
  // does not. Same 41 cycles as the pressure pattern.
  AccDcount = bOnBack ? AccDcount + 1 : 0;
  AccUcount = bOnFront ? AccUcount + 1 : 0;
  AccSideCount = bOnSide ? AccSideCount + 1 : 0;
  if (AccDcount > 40) {
    if (!m_cIsGrovel) m_cIsCouch = true;
    AccDcount = 0;
  }
  if (AccUcount > 40) {
    if (!m_cIsCouch) m_cIsGrovel = true;
    AccUcount = 0;
  }
  if (AccSideCount > 40) {
    if (m_Acc.ax > 0)
      m_FRPIsLeftfall = true;
    else
      m_FRPIsRightfall = true;
    AccSideCount = 0;
  }
}

bool WorldModel::IsFallOver() const {
  return m_cIsCouch || m_cIsGrovel || m_FRPIsLeftfall || m_FRPIsRightfall ||
         m_GYRIsLeftfall || m_GYRIsRightfall;
}

void WorldModel::UpdateFallState(int iClearType) {
  if (iClearType != 1) return;
  m_FallState = FALL_NONE;
  // Called when a beam sequence completes: the beam has stood the robot
  // upright, so cues raised while it lay before are stale.
  ClearFallCues();
}

void WorldModel::ClearFallCues() {
  m_FRPIsCouch = m_FRPIsGrovel = m_FRPIsLeftfall = m_FRPIsRightfall = false;
  m_GYRIsLeftfall = m_GYRIsRightfall = m_GYRIsCouch = m_GYRIsGrovel = false;
  m_cIsCouch = m_cIsGrovel = false;
  bHaveFallUp = bHaveFallDown = bHaveLeftfall = bHaveRightfall = false;
  ++m_iFallCueResets;
}

bool WorldModel::IsUpright() const {
  // Gravity within about 35 degrees of the torso's up axis, and the feet
  // carrying at least 20 N of the robot's 45 N: sitting on the ground with
  // the torso upright puts the weight on the seat, not on the feet.
  const double kUprightAccZ = 8.0;
  const double kFeetLoad = 20.0;
  return m_Acc.az > kUprightAccZ && m_frp_lf.dz + m_frp_rf.dz > kFeetLoad;
}
