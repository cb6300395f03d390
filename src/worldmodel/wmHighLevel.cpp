// Ball-relative queries: distances in the ground plane, where the player
// stands relative to the ball and a target, and whether a foot is in place
// to kick.

#include "worldmodel/worldmodel.h"

double WorldModel::GetDistInXY(Vector a, Vector b) {
  Vector d = a - b;
  d.SetVz(0);
  return d.GetMod();
}
