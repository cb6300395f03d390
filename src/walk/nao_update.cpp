// Refresh of the kinematic model from the world model's joint angles.

#include "geometry/gmath.h"
#include "walk/nao.h"
#include "worldmodel/worldmodel.h"

void Nao::UpdateLink() {
  for (int i = 0; i < kJointCount; ++i)
    uLINK[i].q = static_cast<float>(salt::gDegToRad(wm.m_HJ[i].fAngle));
  ForwardKinematics(JID_ROOT);
}
