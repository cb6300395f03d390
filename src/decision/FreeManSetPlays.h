#pragma once
// The free man's play-mode branches other than PlayOn: formation beams before
// kick-off and after goals, both kick-offs, and the kick-ins, corner kicks,
// goal kicks and free kicks of both sides. Each branch runs one cycle of its
// play mode. Also the distance from the ball that the field players keep in
// the other side's set plays.

#include <string>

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
  std::string sOurSetPlay;       // the play mode of our set play under way; empty outside
  double dOurSetPlayStart = 0;   // game time it began
  bool bOurSetPlayInTime = false; // it is still short of the ball's drop
  bool bTaker = false;           // this player takes it
  bool bHoldOff = false;         // the taker, after its touch: leave the ball alone
  int iOtherAtBall = 0;          // cycles in a row another robot has been seen at the ball

  // The preparation flags, cleared by PlayOn and the kick-offs.
  void ClearPreparation() {
    bBeamOver1 = false;
    bBeamOver2 = false;
    GoalClear = false;
    bStaticWalkOver = false;
  }
};

// The other side's set plays: the rules keep us 2 m from the ball. The
// referee carries off a robot any part of whose body comes inside that circle,
// so a standing robot is safe only beyond about 2.35 m (its feet and arms
// reach past the torso) and a walking one needs more. A player stands at
// kKeepOff, and one found nearer than kTooNear walks out. After a fall and
// a get-up a robot stood 2.46-2.50 m from the ball believing itself at
// 2.47-2.52 m, so the walk out begins a little farther out than the 2.5 m
// it must keep.
namespace setplay {

const double kKeepOff = 2.8;
const double kTooNear = 2.6;

// The other side's set play, this player nearer the ball than kTooNear (or
// already on its way out): it walks out to kKeepOff at once, along its
// facing turned to within kOutSpread of straight away from the ball, so that
// it turns less before it walks. A defender that walked to its set-play
// place turned 125 degrees on the spot first (about 30 degrees a second) and
// stood 1.5 m from a goal kick's ball for 6 s. (Walking out backward, begun
// where it stood, the robot fell in 5 of 8 runs.) True while it walks out
// (the cycle is done); false once out, for the caller's own walk.
bool WalkOut(Decision& d);
const double kOutSpread = 60;

// Free kicks (given after a second touch by a taker), by our side.
bool IsFreeKickUs();
bool IsFreeKickOpp();
// The target itself when it lies at least kKeepOff from the ball, otherwise
// the point kKeepOff from the ball in the target's direction (towards our
// own goal when the target is on the ball).
Vector ClearOfBall(Vector target);
// True when the own position is nearer the ball than kTooNear.
bool TooNearBall();
// True when a robot other than this one, team-mate or opponent, is believed
// within kAtBall of the ball. A kicked ball rolling past a standing robot's
// torso 0.38 m away did not touch it (the taker took that for a touch and
// the referee gave a free kick for its second touch).
bool AnotherRobotAtBall();
// The same for any robot but our player `unum` (this player counts by its
// own position when it is not `unum`).
bool RobotAtBallBesides(int unum);
// The free man (7 to 11) other than this one believed nearest the ball; 0
// when none is known.
int NearestFreeManToBall();
const double kAtBall = 0.25;
// Cycles in a row another robot must be seen at the ball before the taker's
// hold ends: a robot the rolling ball passes is seen there for a moment only
// (a taker released by one such sighting touched the ball again 40 s later,
// and the referee gave the other side a free kick).
const int kAtBallCycles = 25;

}  // namespace setplay

namespace freeman {

void BeforeKickOff(Decision& d, FreeManFlags& f);
void GoalUs(Decision& d, FreeManFlags& f);
void GoalOpp(Decision& d, FreeManFlags& f);
void KickOffUs(Decision& d, FreeManFlags& f);
// Every cycle, before the play-mode branches: follows our kick-offs,
// kick-ins, corner kicks and free kicks and, when play starts with the
// taker's touch (not with the ball's drop), makes the taker hold off and
// tells the others which team-mate holds (Decision::iHoldingTaker), so that
// the nearest of them goes for the ball; any mode but PlayOn ends the hold.
void TrackOurSetPlay(Decision& d, FreeManFlags& f);
// PlayOn for a taker holding off: a second touch before any other robot's
// gives the other side a free kick, so it stands until another robot has been
// seen at the ball for kAtBallCycles cycles in a row. True while it holds (the
// cycle is done).
bool HoldOffAfterSetPlay(Decision& d, FreeManFlags& f);
void KickOffOpp(Decision& d, FreeManFlags& f);
void KickInUs(Decision& d);
void KickInOpp(Decision& d);
void CornerKickUs(Decision& d);
void CornerKickOpp(Decision& d);
void GoalKickUs(Decision& d);
void GoalKickOpp(Decision& d);
// A free kick is taken like a kick-in: our taker walks behind the ball and
// kicks; in the other side's, our players keep their distance.
void FreeKickUs(Decision& d);
void FreeKickOpp(Decision& d);

}  // namespace freeman
