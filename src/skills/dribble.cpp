// Dribbling: walking through the ball toward the gate in front of the goal.
#include "skills/skill.h"
#include "skills/skill_parts.h"
#include "worldmodel/worldmodel.h"

bool Skill::TurnToDQ(bool bClear) {
  if (bClear) return true;
  return TurnTo(skillparts::DirectionXY(wm.m_vSelfPos, wm.m_vBallPos), false);
}

bool Skill::DaiQiu3(bool bClear) {
  static bool bdone = false;   // the walk through the ball has completed
  static bool bStep1 = false;  // the walk to the point behind the ball has completed
  static bool bStep2 = false;  // the turn to the ball has completed

  if (!bClear && !bdone) {
    // In line with the gate: walk on through the ball. The test is made at
    // every call, so coming into line drops the walk to the point behind.
    if (wm.CanBeDaiqiu()) {
      bdone = WalkTo(wm.GetDaiQiuPointF(), false);
      return false;
    }
    if (!bStep1) bStep1 = WalkTo(wm.GetDaiQiuPointB(), false);
    if (bStep1 && !bStep2) bStep2 = TurnToDQ(false);
    if (!bStep2) return false;
  }
  bdone = bStep1 = bStep2 = false;
  return true;
}
