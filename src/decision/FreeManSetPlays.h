#pragma once
// The free man's play-mode branches other than PlayOn: formation beams before
// kick-off and after goals, both kick-offs, and the kick-ins, corner kicks and
// goal kicks of both sides. Each branch runs one cycle of its play mode.

#include "decision/decision.h"

// What FreeMan_DO keeps from cycle to cycle outside the Decision record.
struct FreeManFlags {
  bool GoalClear = false;        // first-cycle clear of this BeforeKickOff or goal done
  bool bBeamOver1 = false;       // first beam stage done
  bool bBeamOver2 = false;       // second beam stage done
  bool bStaticWalkOver = false;  // settling stand motion after the beams done
  bool firsttime = false;        // the first BeforeKickOff of the run is over; never reset
  bool bFirstGoalAssist = false; // hold 7 and 11 still after our kick-off
  double dStartTime = 0;         // game time at which that hold started

  // The preparation flags, cleared by PlayOn and the kick-offs.
  void ClearPreparation() {
    bBeamOver1 = false;
    bBeamOver2 = false;
    GoalClear = false;
    bStaticWalkOver = false;
  }
};

namespace freeman {

void BeforeKickOff(Decision& d, FreeManFlags& f);
void GoalUs(Decision& d, FreeManFlags& f);
void GoalOpp(Decision& d, FreeManFlags& f);
void KickOffUs(Decision& d, FreeManFlags& f);
void KickOffOpp(Decision& d, FreeManFlags& f);
void KickInUs(Decision& d);
void KickInOpp(Decision& d);
void CornerKickUs(Decision& d);
void CornerKickOpp(Decision& d);
void GoalKickUs(Decision& d);
void GoalKickOpp(Decision& d);

}  // namespace freeman
