#include "walk/nao.h"

#include <cassert>

#include "geometry/geo.h"

using salt::Matrix;
using salt::Vector3f;

Nao gNao;

namespace {

constexpr int kLinkCount = 24;

// Perceptor and effector names of the hinge joints, in JointID order.
const char* const kJointNames[kJointCount][2] = {
    {"hj1", "he1"},   {"hj2", "he2"},   {"laj1", "lae1"}, {"raj1", "rae1"}, {"laj2", "lae2"},
    {"raj2", "rae2"}, {"laj3", "lae3"}, {"raj3", "rae3"}, {"laj4", "lae4"}, {"raj4", "rae4"},
    {"llj1", "lle1"}, {"rlj1", "rle1"}, {"llj2", "lle2"}, {"rlj2", "rle2"}, {"llj3", "lle3"},
    {"rlj3", "rle3"}, {"llj4", "lle4"}, {"rlj4", "rle4"}, {"llj5", "lle5"}, {"rlj5", "rle5"},
    {"llj6", "lle6"}, {"rlj6", "rle6"}};

}  // namespace

Nao::Nao() : mIKJointAngle(new float[kLinkCount]()), uLINK(new Link[kLinkCount]) {
  SetupLinks();
}

void Nao::SetupLinks() {
  for (int i = 0; i < kJointCount; ++i) {
    uLINK[i].name = kJointNames[i][0];
    uLINK[i].eff_name = kJointNames[i][1];
  }

  Link& root = uLINK[JID_ROOT];
  root.name = "j0";
  root.eff_name = "e0";
  root.mother = JID_NULL;
  root.child = JID_LLEG_1;
  root.sister = JID_NULL;
  root.a = root.b = root.c = Vector3f(0, 0, 0);
  root.p = Vector3f(TorsoInitX, TorsoInitY, TorsoInitZ);
  root.R.Identity();

  const Vector3f zero(0, 0, 0);
  const Vector3f hip2Rel(Hip2RelHip1_X, Hip2RelHip1_Y, Hip2RelHip1_Z);
  const Vector3f thighRel(ThighRelHip2_X, ThighRelHip2_Y, ThighRelHip2_Z);
  const Vector3f shankRel(ShankRelThigh_X, ShankRelThigh_Y, ShankRelThigh_Z);
  const Vector3f ankleRel(AnkleRelShank_X, AnkleRelShank_Y, AnkleRelShank_Z);
  const Vector3f footRel(FootRelAnkle_X, FootRelAnkle_Y, FootRelAnkle_Z);
  // Body centres of the six leg links; the knee's is a fixed value of the model.
  const Vector3f centre[6] = {zero, zero, thighRel, Vector3f(0, 0.01f, -0.045f), zero, footRel};
  // Joint axes below the hip yaw-pitch joint: roll, pitch, pitch, pitch, roll.
  const Vector3f axis[6] = {zero,
                            Vector3f(0, 1, 0),
                            Vector3f(1, 0, 0),
                            Vector3f(1, 0, 0),
                            Vector3f(1, 0, 0),
                            Vector3f(0, 1, 0)};

  for (int side = 0; side < 2; ++side) {
    const bool left = side == 0;
    const int first = left ? JID_LLEG_1 : JID_RLEG_1;
    // Position of each link's body relative to its mother's body.
    const Vector3f rel[6] = {
        left ? Vector3f(-Hip1RelTorso_X, Hip1RelTorso_Y, Hip1RelTorso_Z)
             : Vector3f(Hip1RelTorso_X, Hip1RelTorso_Y, Hip1RelTorso_Z),
        hip2Rel, thighRel, shankRel, ankleRel, footRel};
    for (int k = 0; k < 6; ++k) {
      Link& l = uLINK[first + 2 * k];
      l.mother = k == 0 ? JID_ROOT : first + 2 * (k - 1);
      l.child = k == 5 ? JID_NULL : first + 2 * (k + 1);
      l.sister = JID_NULL;
      l.a = axis[k];
      l.c = centre[k];
      l.b = rel[k] - centre[k] + (k == 0 ? root.c : centre[k - 1]);
      l.q = 0;
    }
    uLINK[first].a = left ? Vector3f(Hip1Axis_X, Hip1Axis_Y, -Hip1Axis_Z)
                          : Vector3f(Hip1Axis_X, Hip1Axis_Y, Hip1Axis_Z);
  }
  uLINK[JID_LLEG_1].sister = JID_RLEG_1;

  ForwardKinematics(JID_ROOT);

  NAO_A = (uLINK[JID_LLEG_4].p - uLINK[JID_LLEG_3].p).Length();
  NAO_B = (uLINK[JID_LLEG_5].p - uLINK[JID_LLEG_4].p).Length();
  NAO_Dl = uLINK[JID_LLEG_3].p - root.p;
  NAO_Dr = uLINK[JID_RLEG_3].p - root.p;
  NAO_E = -uLINK[JID_LLEG_6].c;
}

void Nao::ForwardKinematics(int j) {
  // Iterates along the sisters and recurses only into children, so the depth
  // is that of the tree.
  while (j >= 0 && j < JID_NULL) {
    Link& l = uLINK[j];
    if (j != JID_ROOT) {
      const Link& mother = uLINK[l.mother];
      l.p = mother.R.Rotate(l.b) + mother.p;
      l.R = mother.R * Rodrigues(l.a, l.q);
    }
    ForwardKinematics(l.child);
    j = l.sister;
  }
}

TIndex Nao::FindRoute(int to) {
  TIndex route;
  // Walk up the mothers; a chain cannot be longer than the tree.
  for (int i = to; i != JID_ROOT; i = uLINK[i].mother) {
    const bool below = i >= 0 && i < JID_NULL && route.size() < static_cast<size_t>(kLinkCount);
    assert(below && "FindRoute: link not below the torso");
    if (!below) break;
    route.insert(route.begin(), i);
  }
  return route;
}

bool Nao::Solve(float* X, float** A, float* B, int row, int column) {
  return svd(X, A, B, row, column);
}
