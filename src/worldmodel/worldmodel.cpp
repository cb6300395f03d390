// Constructor, accessors, play-mode predicates and small helpers of the
// world model.

#include "worldmodel/worldmodel.h"

#include <cmath>

#include "perception/msgparse.h"

void WorldModel::SetTeamName(std::string name) {
  m_sTeamName = name;
  SenseParse.SetTeamName(name);
}

namespace {

const Vector kUnknownPos(0, 0, -100);

Vector KnownPos(const VecPosInfo* table, int n) {
  if (n < 1 || n > 11 || !table[n - 1].bValid) return kUnknownPos;
  return table[n - 1].vPos;
}

}  // namespace

Vector WorldModel::GetTeammatePos(int n) const { return KnownPos(m_TeamMate, n); }

Vector WorldModel::GetOppPos(int n) const { return KnownPos(m_Opponent, n); }

double WorldModel::Round(double x, int k) {
  // pow(10, k) of the usual k, worked out once (every velocity of the
  // command text is rounded here).
  struct Powers {
    double p[8];
    Powers() {
      for (int i = 0; i < 8; ++i) p[i] = std::pow(10.0, i);
    }
  };
  static const Powers kPowers;
  const double scale = k >= 0 && k < 8 ? kPowers.p[k] : std::pow(10.0, k);
  return std::trunc(x * scale + 0.50000001) / scale;
}

// ---- play mode: "Us" and "Opp" resolve the server's side words by our side.

namespace {

// True when the play mode is the word of our side (ours = true) or of the
// other side (ours = false).
bool SideWord(const std::string& mode, bool isLeft, bool ours, const char* left,
              const char* right) {
  const bool leftMode = mode == left;
  const bool rightMode = mode == right;
  return (ours == isLeft) ? leftMode : rightMode;
}

}  // namespace

bool WorldModel::IsBeforeKickOff() const { return m_sPlayMode == "BeforeKickOff"; }
bool WorldModel::IsPlayOn() const { return m_sPlayMode == "PlayOn"; }
bool WorldModel::IsGameOver() const { return m_sPlayMode == "GameOver"; }

bool WorldModel::IsKickOffUs() const {
  return SideWord(m_sPlayMode, m_bIsLeft, true, "KickOff_Left", "KickOff_Right");
}
bool WorldModel::IsKickOffOpp() const {
  return SideWord(m_sPlayMode, m_bIsLeft, false, "KickOff_Left", "KickOff_Right");
}
bool WorldModel::IsKickInUs() const {
  return SideWord(m_sPlayMode, m_bIsLeft, true, "KickIn_Left", "KickIn_Right");
}
bool WorldModel::IsKickInOpp() const {
  return SideWord(m_sPlayMode, m_bIsLeft, false, "KickIn_Left", "KickIn_Right");
}
bool WorldModel::IsCornerKickUs() const {
  return SideWord(m_sPlayMode, m_bIsLeft, true, "corner_kick_left", "corner_kick_right");
}
bool WorldModel::IsCornerKickOpp() const {
  return SideWord(m_sPlayMode, m_bIsLeft, false, "corner_kick_left", "corner_kick_right");
}
bool WorldModel::IsGoalKickUs() const {
  return SideWord(m_sPlayMode, m_bIsLeft, true, "goal_kick_left", "goal_kick_right");
}
bool WorldModel::IsGoalKickOpp() const {
  return SideWord(m_sPlayMode, m_bIsLeft, false, "goal_kick_left", "goal_kick_right");
}
bool WorldModel::IsGoal() const {
  return m_sPlayMode == "Goal_Left" || m_sPlayMode == "Goal_Right";
}
bool WorldModel::IsGoalUs() const {
  return SideWord(m_sPlayMode, m_bIsLeft, true, "Goal_Left", "Goal_Right");
}
bool WorldModel::IsGoalOpp() const {
  return SideWord(m_sPlayMode, m_bIsLeft, false, "Goal_Left", "Goal_Right");
}
