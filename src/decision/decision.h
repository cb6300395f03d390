#pragma once
// The decision layer: once per cycle, after the world model is up to date,
// Do() picks the role from the uniform number (1 goalie, 2-6 defend man,
// 7-11 free man) and runs that role's behaviour for one cycle.
//
// Behaviours are member functions called once per cycle that return at once.
// What they remember between cycles lives in the members below (the motion
// phase Motion_State above all) or in function-local statics of the role
// entries (the preparation flags GoalClear, bBeamOver1, ...).
//
// Skills, motions and beams are reached through toSkill / toACT
// (decision/decision_calls.h), which forward to skill and ACT.
//
// Shared frame of every role entry, in this order:
//   play-mode change detection; BeforeKickOff preparation; outside a goal the
//   fall check and the continuation of a running motion; the play-mode
//   branches; GameOver last (" Bye Bye!", exit status 0).

#include <string>

#include "geometry/geometry.h"

// The multi-cycle motion a behaviour is in.
enum MOTION_STATE {
  ACTION_READY = 0,
  StaticWalk_PERIOD = 1,
  SQUAT_PERIOD = 2,
  WALK_PERIOD = 3,
  STEP_PERIOD = 4,
  TURN_PERIOD = 5,
  MICRO_PERIOD = 6,
  WalkToForward_PREIOD = 7,
  MICRO_FREEKICK_PERIOD = 8,
  MICRO_WALK_PERIOD = 9,
  CLIMB_PERIOD = 10,
  CATCH_PERIOD = 11,
  KICK_PERIOD = 12,
  AVOID_PERIOD = 13,
  STOP_MICRO_WALK_PERIOD = 14,
  STOP_WALK_PERIOD = 15,
  STOP_MICRO_FREEKICK_PERIOD = 16,
  STOP_MICRO_PERIOD = 17,
  KICKBOAL_PERIOD = 18,
  DEAD_PERIOD = 19,
  UNKNOWN_PERIOD = 20
};

// Situation of a field player (free man and defend man).
enum SITUATION_FREEMAN {
  ATTACK_SHOOT = 0,
  ATTACK_BALL = 1,
  ATTACK_DRIBBLE = 2,
  ASSIST_ATTACK = 3,
  DEFEND = 4,
  ASSIST_DEFEND = 5,
  URGENCY_DEFEND = 6,
  AVOID_TEAM = 7,
  KICKINUS_ATTACK = 8,
  KICKINUS_ASSIST_ATTACK = 9,
  KICKINOPP_DEFEND = 10,
  KICKINOPP_ASSIST_DEFEND = 11,
  CORNERKICKUS_ATTACK = 12,
  CORNERKICKUS_ASSIST_ATTACK = 13,
  CORNERKICKOPP_DEFEND = 14,
  CORNERKICKOPP_ASSIST_DEFEND = 15,
  GOALKICKUS_LEFT = 16,
  GOALKICKUS_RIGHT = 17,
  GOALKICKOPP_LEFT = 18,
  GOALKICKOPP_RIGHT = 19,
  NORMAL_DEFEND = 20,
  KICK_DEFEND = 21,
  BAD_DEFEND = 22,
  ATTACK_DAIQIU = 23,
  UNKNOWN_SITUATION = 24
};

enum SITUATION_GOALIE {
  DEFEND_GOALIE = 0,
  CATCH_GOALIE = 1,
  RESCUE_GOALIE = 2,
  GOAL_KICK = 3,
  UNKNOWN_SITUATION_GOALIE = 4
};

// Side of a goalie dive.
enum CATCH_TYPE { CATCH_NONE = 0, CATCH_LEFT = 1, CATCH_RIGHT = 2 };

// Whether the kick of KICK_PERIOD is wanted.
enum KICK_TYPE { KICK = 0, KICK_NONE = 1 };

// Delay of the goalie's dive (ACT.CatchBall): the dive lasts (delay + 1) * 60
// cycles in all unless play stops first, and the goalie gets up only after
// it. With 1 it lies about 1 s after landing instead of 21 s.
constexpr int kGoalieDiveDelay = 1;

class Decision {
 public:
  Decision();

  // ---- state (positions in metres, own field frame) ----
  bool bHaveIntro = false;
  bool bFirstCheck = false;  // one-time setup of the current play mode done
  bool GoalClear = false;
  bool CatchFinish = false;
  CATCH_TYPE CatchType = CATCH_NONE;
  bool bHaveChoseGoalKickTar = false;
  bool bHaveChoseRescueTar = false;
  Vector GoalKickTar = Vector(0, 0, 0);
  Vector Catch_Point = Vector(0, 0, 0);
  Vector Rescue_Point = Vector(0, 0, 0);
  Vector GoalKick_Point = Vector(0, 0, 0);
  bool bShouldSayStandUp = false;
  bool bShouldSayFallDown = false;
  bool bActionFinish = false;  // the last skill or motion step finished
  SITUATION_FREEMAN Freeman_Situation = ATTACK_DRIBBLE;
  SITUATION_GOALIE Goalie_Situation = DEFEND_GOALIE;
  MOTION_STATE Motion_State = ACTION_READY;
  KICK_TYPE Kick_Type = KICK_NONE;
  Vector Attack_Point = Vector(0, 0, -1);
  Vector Assist_Attack_Point = Vector(0, 0, -1);
  Vector Defend_Point = Vector(0, 0, -1);
  Vector Avoid_Team_Point = Vector(0, 0, 0);
  Vector Assist_Defend_Point = Vector(0, 0, -1);
  Vector KickOffPos = Vector(0, 0, 0);
  // Our set-play taker while it holds off after its touch (its uniform; 0
  // when none): the other free men leave it out when they choose who plays
  // the ball, or nobody would go for it.
  int iHoldingTaker = 0;
  // A walk out of the other side's set-play circle under way (ended by a
  // change of play mode too) and its direction (degrees).
  bool bWalkingOut = false;
  double dWalkOutDir = 0;
  Vector Urgency_Defend_Point1 = Vector(0, 0, -1);
  Vector Urgency_Defend_Point2 = Vector(0, 0, -1);
  Vector Urgency_Defend_Point3 = Vector(0, 0, -1);
  Vector Bad_Defend_Point = Vector(0, 0, -1);
  Vector Normal_Defend_Point = Vector(0, 0, -1);
  Vector Kick_Defend_Point = Vector(0, 0, 0);
  Vector Kick_Defend_Point1 = Vector(0, 0, 0);
  Vector Kick_Defend_Point2 = Vector(0, 0, 0);
  Vector Kick_Defend_Point3 = Vector(0, 0, 0);
  Vector Kick_Defend_Point4 = Vector(0, 0, 0);
  Vector Kick_Defend_Point5 = Vector(0, 0, 0);
  Vector Kick_Defend_Point6 = Vector(0, 0, 0);
  Vector Kick_Defend_Point7 = Vector(0, 0, 0);
  Vector Kick_Defend_Point8 = Vector(0, 0, 0);
  std::string LastPlayMode = "Unknown";
  Vector KickTarget = Vector(0, 0, 0);
  Vector vShootTarget;  // the world model's shot target at construction

  // ---- role dispatch and play-mode change (decision.cpp) ----
  // One decision step: the role's entry for uniform numbers 1 to 11 (its
  // result, always true); false and nothing done for any other number.
  bool Do();
  void UpdatePlayMode();
  void UpdatePlayMode_Goalie();

  // ---- the shared frame (decision_frame.cpp) ----
  // skill.ClearAll() then ACT.ClearAll().
  void ClearAll();
  // The fall cues ask for a get-up: true while they are raised and the robot
  // does not stand upright; cues found on an upright robot are lowered. Two
  // seconds without standing upright raise a lying cue if none is up.
  bool HasFallen();
  // Cycles the fall check found the robot not upright, less a few for each
  // upright one.
  int iNotUprightCycles = 0;
  // Forward accelerometer reading, smoothed: which side gravity points to.
  double dAccLowY = 0;
  // A field player's walk that has moved no leg for a second is stuck: its
  // skills are reset and it decides afresh. Called after the role's step.
  void WatchStillWalk();
  // Cycles in a row of the walk with no leg joint commanded.
  int iStillWalkCycles = 0;
  // Get-up step of a field player: Climb until standing. bDefendMan chooses
  // the bActionFinish left behind (true for the defend man, false for the free man).
  void FieldPlayer_Climb(bool bDefendMan);
  // Get-up step of the goalie: hands, then StandUp.
  void Goalie_Climb();
  // Motion continuation, one column per role: true when a running motion
  // was served and the frame returns for this cycle.
  bool ContinueMotion_DefendMan();
  bool ContinueMotion_FreeMan();
  bool ContinueMotion_Goalie();
  // Set-play walk cycle: ACTION_READY -> WALK_PERIOD -> (walk done)
  // STEP_PERIOD; true in the cycle the walk arrives.
  bool SetPlayWalk(Vector vTarget);
  // Prints " Bye Bye!" and ends the process with status 0.
  [[noreturn]] void GameOver();
  // Opening of a stopped play mode (before kick-off, after a goal): clears
  // skill, actions and balance once (bCleared), then stands until StaticWalk
  // is done. true while still standing up: the caller ends its cycle there.
  bool StandForStoppedPlay(bool& bCleared);
  // End of an approach to the ball: kick while the approach is unfinished,
  // otherwise step and clear.
  void KickOrStep();

  // ---- goalie (GoalieDecision.cpp) ----
  bool Goalie_Do();
  void EstimateSituationUpdate_Goalie();
  void Goalie_Defend();
  void Goalie_Catch();
  // Our goal kick: choose a target, walk behind the ball, kick.
  void Goalie_GoalKick();
  Vector EstimateDefendPoint_G();
  CATCH_TYPE EstimateCatchType();
  Vector EstimateGoalKickTaget_G();

  // ---- defend man (DefendMan.cpp) ----
  bool DefendMan_DO();
  void EstimateSituationUpdate_DefendMan();
  void DefendManNormal();
  void DefendManKick();
  void DefendManBad();
  // Urgent clearance in front of the own goal (defenders and free men).
  void FreeMan_UgencyDefend();

  // ---- free man (FreeManDecision.cpp) ----
  bool FreeMan_DO();
  void EstimateSituationUpdate_FreeMan();
  void FreeMan_Attack_Shoot();
  void FreeMan_Attack_Shoot1();
  void FreeMan_AssistAttack();
  void FreeMan_AvoidTeam();
  void FreeMan_DaiQiu();
  Vector EstimateAttackPoint_F();
  // Restarts the fine approach to the ball: resets it and walks back behind
  // the ball to a fresh attack point.
  void WalkBackToAttackPoint();
  // True when the attacker, walking up to its attack point, should start
  // the approach to the ball where it stands.
  bool ApproachAtOnce();
  // Stops a walk with the walking engine or the backward walk; true once
  // the robot's walk is at rest (at once for small steps or no walk).
  bool WalkAtRest();
  // The free man (7 to 11) seen standing within dRecent seconds that is
  // clearly nearer to the ball than this player, 0 when there is none.
  int FreeManNearerToBall(double dRecent = 1.0);
  Vector EstimateWalkToPos_F();
  Vector EstimateAssistAttackPoint_F();
  Vector EstimateAvoidTeamPoint_F();
  Vector EstimateWalkToPos_kickoff();
};

extern Decision decision;
