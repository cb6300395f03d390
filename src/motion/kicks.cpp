// The two kicks: 100 steps standing on one leg, with the kicking leg aimed
// sideways at the ball during the back-swing and the swing.
#include "motion/acthandle.h"
#include "motion/keyframes.h"
#include "perception/msgparse.h"
#include "worldmodel/worldmodel.h"

using namespace keyframes;

namespace {

// Aim slots: hip roll and ankle roll targets of the kicking leg.
constexpr int kAimHip = 0;
constexpr int kAimAnkle = 1;

const KeyTable kKickRight = {
    {kFromStart, 39,
     {J(JID_LLEG_2, 0, 0.05), J(JID_RLEG_2, 0, 0.05),
      J(JID_LLEG_3, 10, 0.05), J(JID_RLEG_3, 10, 0.05),
      J(JID_LLEG_4, -20, 0.08), J(JID_RLEG_4, -20, 0.08),
      J(JID_LLEG_5, 10, 0.06), J(JID_RLEG_5, 10, 0.06),
      J(JID_LLEG_6, 0, 0.05), J(JID_RLEG_6, 0, 0.05)}},
    // weight onto the left leg
    {40, 69,
     {J(JID_LLEG_2, -13, 0.1), J(JID_RLEG_2, -13, 0.1),
      J(JID_LLEG_3, 10, 0.05), J(JID_RLEG_3, 10, 0.05),
      J(JID_LLEG_4, -20, 0.08), J(JID_RLEG_4, -20, 0.08),
      J(JID_LLEG_5, 10, 0.06), J(JID_RLEG_5, 10, 0.06),
      J(JID_LLEG_6, 13, 0.1), J(JID_RLEG_6, 13, 0.1)}},
    // back-swing
    {70, 84,
     {JTarget(JID_RLEG_2, 1, kAimHip, 0.05), JTarget(JID_RLEG_6, 1, kAimAnkle, 0.05),
      J(JID_LLEG_3, 10, 0.1), J(JID_RLEG_3, 23, 0.3),
      J(JID_LLEG_4, -20, 0.1), J(JID_RLEG_4, -68, 0.4),
      J(JID_LLEG_5, 10, 0.1), J(JID_RLEG_5, 30, 0.3)}},
    // swing
    {85, 91,
     {JTarget(JID_RLEG_2, 1, kAimHip, 0.05), JTarget(JID_RLEG_6, 1, kAimAnkle, 0.05),
      J(JID_LLEG_3, 20, 0.6), J(JID_RLEG_3, 70, 0.8, 5),
      J(JID_LLEG_4, -60, 0.7), J(JID_RLEG_4, 0, 0.9, 5),
      J(JID_LLEG_5, 35, 0.7), J(JID_RLEG_5, -45, 0.9, 5)}},
    {92, 93,
     {J(JID_LLEG_3, 20, 0.4), J(JID_RLEG_3, 20, 0.4),
      J(JID_LLEG_4, -30, 0.35), J(JID_RLEG_4, -30, 0.35),
      J(JID_LLEG_5, 15, 0.3), J(JID_RLEG_5, 15, 0.4)}},
    {94, 99,
     {J(JID_LLEG_2, 0, 0.25), J(JID_RLEG_2, 0, 0.25),
      J(JID_LLEG_3, 20, 0.4), J(JID_RLEG_3, 20, 0.4),
      J(JID_LLEG_4, -30, 0.35), J(JID_RLEG_4, -30, 0.35),
      J(JID_LLEG_5, 15, 0.3), J(JID_RLEG_5, 15, 0.4),
      J(JID_LLEG_6, 0, 0.25), J(JID_RLEG_6, 0, 0.25)}},
};

constexpr size_t kWeightShift = 1;

// The left kick is the mirror image; only the weight shift also turns the
// sign of the roll targets (the weight goes onto the other leg).
KeyTable LeftKick() {
  KeyTable table = Mirror(kKickRight, false);
  table[kWeightShift].cmds = Mirror(kKickRight[kWeightShift].cmds, true);
  return table;
}

const KeyTable kKickLeft = LeftKick();

constexpr long kKickSteps = 100;

// Lateral aim of one kick, kept for the whole process.
struct KickAim {
  double A2 = 0, A6 = 0, ay = 0, a2 = 0, a6 = 0;

  // Re-reads the kicking leg's roll angles and, when the ball is seen,
  // the angle between the kicking foot and the ball.
  void Update(int iHip, int iAnkle, bool bRightFoot) {
    A2 = wm.m_HJ[iHip].fAngle;
    A6 = wm.m_HJ[iAnkle].fAngle;
    const int unum = wm.m_iUnum;
    if (!SenseParse.m_PolBallPos.bCanSee || unum < 1 || unum > 11) return;
    const PlayerPolPosInfo& self = SenseParse.m_TeamMate[unum - 1];
    const double dFootAng = bRightFoot ? self.rfootPos.Py : self.lfootPos.Py;
    ay = dFootAng - SenseParse.m_PolBallPos.PolPos.Py;
    a2 = A2 - ay;
    a6 = ay + A6;
  }
};

bool PlayKick(const KeyTable& table, const KickAim& aim) {
  const long t = StartStep();
  KeyParams params;
  params.v[kAimHip] = aim.a2;
  params.v[kAimAnkle] = aim.a6;
  if (t >= kKickSteps) {
    StopTimer();
    return true;
  }
  PlayAt(table, t, params);
  return false;
}

}  // namespace

bool ActHandle::KickRight() {
  static KickAim aim;
  aim.Update(JID_RLEG_2, JID_RLEG_6, true);
  return PlayKick(kKickRight, aim);
}

bool ActHandle::KickLeft() {
  static KickAim aim;
  aim.Update(JID_LLEG_2, JID_LLEG_6, false);
  return PlayKick(kKickLeft, aim);
}
