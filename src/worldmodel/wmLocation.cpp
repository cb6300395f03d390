// Self-localisation from pairs of seen landmarks, the facing directions, and
// field positions of seen objects.

#include <cmath>
#include <limits>
#include <vector>

#include "perception/msgparse.h"
#include "worldmodel/worldmodel.h"

namespace {

const double kPi = 3.141592653589793;
// Square of the head height assumed for a standing robot (0.4 m).
const double kHeadHeight2 = 0.16;

double Rad(double deg) { return kPi * deg / 180; }

}  // namespace

void WorldModel::InitFlagPos() {
  // A right-side team sees the field turned through the centre, so that its
  // own goal is at negative x as well.
  const double s = m_bIsLeft ? 1 : -1;
  const double x = m_dFieldLength / 2 * s;
  const double w = m_dFieldWidth / 2 * s;
  const double g = m_dGoalWidth / 2 * s;
  const double h = m_dGoalHeight;
  m_vFlagPos[F_F1L] = Vector(-x, w, 0);
  m_vFlagPos[F_G1L] = Vector(-x, g, h);
  m_vFlagPos[F_G2L] = Vector(-x, -g, h);
  m_vFlagPos[F_F2L] = Vector(-x, -w, 0);
  m_vFlagPos[F_F1R] = Vector(x, w, 0);
  m_vFlagPos[F_G1R] = Vector(x, g, h);
  m_vFlagPos[F_G2R] = Vector(x, -g, h);
  m_vFlagPos[F_F2R] = Vector(x, -w, 0);
}

double WorldModel::NormalizeAng(double a) {
  // Angles far outside a few turns can only come from damaged sightings;
  // reduce them in one step so the loops below stay short (an infinite
  // angle becomes not-a-number instead of looping forever).
  if (!(std::fabs(a) <= 3600)) a = std::fmod(a, 360.0);
  while (a > 180) a -= 360;
  while (a < -180) a += 360;
  return a;
}

void WorldModel::NormalizeAngle(double& a) { a = NormalizeAng(a); }

double WorldModel::GetFaceAngInGlobal(int i) const {
  const double bearing = (m_vFlagPos[i] - m_vSelfPos).GetXYAngle();
  return NormalizeAng(bearing - SenseParse.m_PolFlagPos[i].PolPos.Py);
}

double WorldModel::GetFaceAngInGlobalEx() const {
  // Estimates close to the +x or -x axis are taken at once. The others are
  // averaged as offsets from the first one, so that estimates on both sides
  // of +-180 (say 170 and -170) average to 180 and not to 0.
  int n = 0;
  double first = 0;
  double offsets = 0;
  for (int i = 0; i < 8; ++i) {
    if (!SenseParse.m_PolFlagPos[i].bCanSee) continue;
    const double face = GetFaceAngInGlobal(i);
    if (std::fabs(face) < 5 || std::fabs(face) > 175) return face;
    if (n == 0) first = face;
    offsets += NormalizeAng(face - first);
    n += 1;
  }
  if (n > 0) return NormalizeAng(first + offsets / n);

  double body = 0;
  BodyAngleQ.getLast(body);
  return NormalizeAng(body + m_HJ[0].fAngle);
}

double WorldModel::GetBodyAng(double face) const { return NormalizeAng(face - m_HJ[0].fAngle); }

// The sighting is taken in the camera's frame, which the neck pitch tilts
// (negative: looking down). Turned back to the level, the ground offset is
// the horizontal part of the sighting. Read as a bearing and a fixed head
// height instead, a ball at the feet, seen with the head pitched down by
// 30 degrees, was placed 0.1-0.5 m off (truth on the real server).
Vector WorldModel::GetBallPos(Polar p) const {
  // Nearer than the head is high is no sighting (the record before the first
  // one is all zeros): not a number, which the ball update does not take.
  if (p.Px * p.Px < kHeadHeight2) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return m_vSelfPos + Vector(nan, nan, 0);
  }
  const double pitch = Rad(m_HJ[1].fAngle);  // joint 1: the neck pitch
  const double h = Rad(p.Py);
  const double v = Rad(p.Pz);
  const double forward = p.Px * (std::cos(v) * std::cos(h) * std::cos(pitch) - std::sin(v) * std::sin(pitch));
  const double side = p.Px * std::cos(v) * std::sin(h);
  const double g = std::hypot(forward, side);
  const double a = Rad(m_dFaceAng) + std::atan2(side, forward);
  return m_vSelfPos + Vector(g * std::cos(a), g * std::sin(a), 0);
}

Vector WorldModel::GetPlayerPos(Polar p) const {
  const double a = Rad(m_dFaceAng + p.Py);
  return m_vSelfPos + Vector(p.Px * std::cos(a), p.Px * std::sin(a), 0);
}

Vector WorldModel::GetBallPosInXY() const {
  Vector v = GetBallPos(SenseParse.m_PolBallPos.PolPos);
  v.Vz = m_dBallRadius;
  return v;
}

bool WorldModel::Location() {
  static int iSee = 0;         // attempts in a row without a landmark pair
  static bool CanLoca = false;  // result of the last attempts

  double sumX = 0;
  double sumY = 0;
  int pairs = 0;
  for (int i = 0; i < 8; ++i) {
    if (!SenseParse.m_PolFlagPos[i].bCanSee) continue;
    for (int j = i + 1; j < 8; ++j) {
      if (!SenseParse.m_PolFlagPos[j].bCanSee) continue;
      const Polar& si = SenseParse.m_PolFlagPos[i].PolPos;
      const Polar& sj = SenseParse.m_PolFlagPos[j].PolPos;
      const Vector& pi = m_vFlagPos[i];
      const Vector& pj = m_vFlagPos[j];
      // Both circles (ground distances) meet at base +- perpendicular.
      const double vx = pj.Vx - pi.Vx;
      const double vy = pj.Vy - pi.Vy;
      const double d = std::hypot(vx, vy);
      const double a = ((si.Px * si.Px - kHeadHeight2) - (sj.Px * sj.Px - kHeadHeight2)) / (2 * d);
      const double h = (std::sqrt(si.Px * si.Px - (d / 2 + a) * (d / 2 + a)) +
                        std::sqrt(sj.Px * sj.Px - (d / 2 - a) * (d / 2 - a))) / 2;
      const double baseX = (pi.Vx + pj.Vx) / 2 + vx * (a / d);
      const double baseY = (pi.Vy + pj.Vy) / 2 + vy * (a / d);
      // The perpendicular (-vy, vx) points to the left of i -> j; the robot
      // is on that side when it sees j to the left of i.
      const double side = sj.Py > si.Py ? 1 : -1;
      sumX += baseX + side * (-vy) * (h / d);
      sumY += baseY + side * vx * (h / d);
      pairs += 1;
    }
  }

  if (pairs == 0) {
    iSee += 1;
    if (iSee > 15) CanLoca = false;
    return CanLoca;
  }
  iSee = 0;
  CanLoca = true;
  const Vector estimate(sumX / pairs, sumY / pairs, 0);
  // A not-a-number estimate (negative square root) fails this test too.
  const double dx = estimate.Vx - m_vSelfPos.Vx;
  const double dy = estimate.Vy - m_vSelfPos.Vy;
  if (std::sqrt(dx * dx + dy * dy) >= 0.02) {
    m_vSelfPos = estimate;
  }
  return true;
}

bool WorldModel::LocaByHear() { return LocaByHear(HeardBroadcast()); }

bool WorldModel::LocaByHear(const std::string& sHear) {
  if (sHear.empty() || m_iUnum == 1) return false;
  // Team-mates 2 and 3 read their own fields of the goalie's report; any
  // other number keeps its last position.
  if (m_iUnum != 2 && m_iUnum != 3) return true;
  Vector v;
  if (!HeardPair(sHear, m_iUnum == 2 ? 14 : 22, false, v)) return false;
  m_vSelfPos = Vector(v.Vx, v.Vy, 0.4);
  return true;
}

double WorldModel::GetF(std::string text, int head, int end) {
  if (head < 0 || head >= static_cast<int>(text.size())) return 0;
  double value = 0;
  double place = 1;
  for (int k = head + 1; k <= end && k < static_cast<int>(text.size()); ++k) {
    value += (text[k] - '0') * place;
    place /= 10;
  }
  return text[head] == '-' ? -value : value;
}

bool WorldModel::HeardPair(const std::string& sHear, int xHead, bool wide, Vector& v) {
  const int width = wide ? 5 : 4;
  const int yEnd = xHead + 2 * width - 1;
  if (yEnd >= static_cast<int>(sHear.size())) return false;
  if (sHear[xHead] != '0' && sHear[xHead] != '-') return false;
  v = Vector(GetF(sHear, xHead, xHead + width - 1),
             GetF(sHear, xHead + width, yEnd), 0);
  return true;
}
