/*
 * Writes player, ball and foot records straight into the world model and the parser. Players are
 * numbered from 1 while the tables start at 0, hence the n - 1.
 */
#include "player_tables.h"

#include "perception/msgparse.h"
#include "worldmodel/worldmodel.h"

namespace testsupport {

namespace {

void Place(VecPosInfo& rec, double x, double y) {
  rec.vPos = Vector(x, y, 0.4);
  // Stamped with the current server time, so the record counts as seen just now.
  rec.dTime = wm.m_dServerTime;
  rec.bValid = true;
}

}  // namespace

void PlaceMate(int n, double x, double y) { Place(wm.m_TeamMate[n - 1], x, y); }

void PlaceOpp(int n, double x, double y) { Place(wm.m_Opponent[n - 1], x, y); }

void ForgetPlayers() {
  for (VecPosInfo& rec : wm.m_TeamMate) rec.bValid = false;
  for (VecPosInfo& rec : wm.m_Opponent) rec.bValid = false;
}

void SeeOwnFeet(int unum, const Polar& ball, bool ballSeen, const Polar& rfoot, const Polar& lfoot) {
  SenseParse.m_PolBallPos.PolPos = ball;
  SenseParse.m_PolBallPos.bCanSee = ballSeen;
  // An unseen ball keeps its earlier time stamp, though its position is still overwritten.
  if (ballSeen) SenseParse.m_PolBallPos.dTime = SenseParse.m_dServerTime;
  PlayerPolPosInfo& me = SenseParse.m_TeamMate[unum - 1];
  me.rfootPos = rfoot;
  me.lfootPos = lfoot;
}

}  // namespace testsupport
