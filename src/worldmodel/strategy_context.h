#pragma once
// The per-cycle team situation: who is nearest to the ball, ball distances to
// both goals and the current shooting lines. Distances are in the x-y plane,
// -1 when unknown; a player number of 0 means no such player. Created once,
// zero-filled, at start-up and refreshed by the world model every cycle.

#include <cstdint>

#include "geometry/geometry.h"

struct Strategy_Context {
  double dClosestDistBallTeammate = 0;
  double dClosestDistBallOpp = 0;
  double dClosestDistBallPlayer = 0;
  double dClosestDistBallFreeMan = 0;
  int32_t iClosestDistBallTeammateNum = 0;
  int32_t iClosestDistBallPlayerNum = 0;
  int32_t iClosestDistBallOppNum = 0;
  int32_t iClosestDistBallFreeManNum = 0;
  bool bIsTeammateClosestToBall = false;
  double dDistToBallOpp[3] = {};  // first three known opponents, by uniform number
  int32_t iOppNumList[3] = {};    // their uniform numbers
  Line TeamShootLine;             // ball to our shot target
  Line OppShootLine;              // ball to the centre of our goal
  double dBallDistToOppGoal = 0;
  double dBallDistToMe = 0;
  double dBallDistToOwnGoal = 0;
  int32_t iFreeManNum = 0;            // my set-play partner
  bool bTeammateAbnormal[3] = {};     // team-mates 1 to 3 whose position is unknown
  double TeamAbnormalStTime[3] = {};  // server time that ends an abnormal mark
  bool bGoalieCatch = false;
  double dCatchTime = 0;
};
