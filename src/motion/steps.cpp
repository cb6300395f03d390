// Keyframe stepping on the spot: turns, marking time, single forward steps
// and side steps.
#include "motion/acthandle.h"
#include "motion/gaits.h"

using namespace keyframes;
using namespace gaits;

namespace {

// --- turns; slot 0 holds the hip yaw of the turn ---
constexpr int kYaw = 0;

const KeyCmds kTurnEveryCall = [] {
  KeyCmds cmds = WalkingArms();
  for (int j : {JID_LLEG_2, JID_RLEG_2, JID_LLEG_6, JID_RLEG_6}) cmds.push_back(J(j, 0, 0.28));
  return cmds;
}();

const KeyTable kTurnLeft = {
    {0, 2,
     {J(JID_LLEG_3, 37.77, 0.28), J(JID_LLEG_4, -82.81, 0.28), J(JID_LLEG_5, 52.53, 0.28),
      JTarget(JID_LLEG_1, -1, kYaw, 0.28)}},
    {3, 5,
     {J(JID_LLEG_3, 25.77, 0.28), J(JID_LLEG_4, -60.81, 0.28), J(JID_LLEG_5, 35.53, 0.28),
      JTarget(JID_RLEG_1, -1, kYaw, 0.28)}},
    {6, 8,
     {J(JID_RLEG_3, 37.77, 0.28), J(JID_RLEG_4, -82.81, 0.28), J(JID_RLEG_5, 52.53, 0.28),
      JTarget(JID_RLEG_1, 1, kYaw, 0.28)}},
    {9, 11,
     {J(JID_RLEG_3, 25.77, 0.28), J(JID_RLEG_4, -60.81, 0.28), J(JID_RLEG_5, 35.53, 0.28),
      JTarget(JID_LLEG_1, 1, kYaw, 0.28)}},
};

// The right turn mirrors the left one, but lowers the lifted leg to rounded
// angles.
const KeyTable kTurnRight = {
    {0, 2, Mirror(kTurnLeft[0].cmds, false)},
    {3, 5,
     {J(JID_RLEG_3, 25, 0.28), J(JID_RLEG_4, -60, 0.28), J(JID_RLEG_5, 35, 0.28),
      JTarget(JID_LLEG_1, -1, kYaw, 0.28)}},
    {6, 8, Mirror(kTurnLeft[2].cmds, false)},
    {9, 11,
     {J(JID_LLEG_3, 25, 0.28), J(JID_LLEG_4, -60, 0.28), J(JID_LLEG_5, 35, 0.28),
      JTarget(JID_RLEG_1, 1, kYaw, 0.28)}},
};

// --- marking time ---
const KeyCmds kStaticWalkEveryCall = [] {
  KeyCmds cmds = ArmSet(-125, 90, 75, 0.07);
  for (int j : {JID_LLEG_1, JID_RLEG_1, JID_LLEG_2, JID_RLEG_2, JID_LLEG_6, JID_RLEG_6})
    cmds.push_back(J(j, 0, 0.47));
  return cmds;
}();

const KeyCmds kLiftLeft = {J(JID_LLEG_3, 45, 0.25), J(JID_LLEG_4, -100, 0.25),
                           J(JID_LLEG_5, 50, 0.25)};
const KeyCmds kLowerLeft = {J(JID_LLEG_3, 30, 0.25), J(JID_LLEG_4, -70, 0.25),
                            J(JID_LLEG_5, 40, 0.25)};
const KeyTable kStaticWalk = {
    {0, 2, kLiftLeft},
    {3, 5, kLowerLeft},
    {6, 8, Mirror(kLiftLeft, false)},
    {9, 11, Mirror(kLowerLeft, false)},
};

// --- single steps; slots 0-3 hold the shape (a1, a2, a3, a4) ---
constexpr long kStepSteps = 14;

const KeyCmds kStepLiftLeft = {J(JID_LLEG_3, 40, 0.3), J(JID_LLEG_4, -80, 0.3),
                               J(JID_LLEG_5, 40, 0.3), J(JID_RLEG_2, 0, 0.3)};
const KeyCmds kStepPlaceLeft = {
    JTarget(JID_RLEG_3, 1, 0, 0.3), JTarget(JID_RLEG_4, 1, 1, 0.3),
    JTarget(JID_RLEG_5, 1, 2, 0.3), J(JID_LLEG_3, 30, 0.3),
    J(JID_LLEG_4, -60, 0.3),        J(JID_LLEG_5, 30, 0.3),
    JTarget(JID_LLEG_2, 1, 3, 0.3)};
// Steps 0-3, 4-6, 8-10 and 11-13; step 7 commands nothing.
const KeyTable kStep = {
    {kFromStart, 3, kStepLiftLeft},
    {4, 6, kStepPlaceLeft},
    {8, 10, Mirror(kStepLiftLeft, false)},
    {11, 13, Mirror(kStepPlaceLeft, false)},
};

KeyParams StepShape(int k) {
  KeyParams p;
  const double shapes[5][4] = {
      {33, -54, 21, 0}, {36, -72, 36, -5}, {36, -72, 36, 5}, {26, -64, 38, 0}, {30, -60, 30, 0}};
  const int row = k == 2 ? 0 : k == 4 ? 1 : k == 6 ? 2 : k == 8 ? 3 : 4;
  for (int i = 0; i < 4; ++i) p.v[i] = shapes[row][i];
  return p;
}

// --- side steps ---
const KeyCmds kMoveEveryCall = {J(JID_LLEG_1, 0, 0.22), J(JID_RLEG_1, 0, 0.22)};

const KeyTable kMoveType1 = {
    {0, 2,
     {J(JID_LLEG_3, 40, 0.22), J(JID_LLEG_4, -95, 0.22), J(JID_LLEG_5, 56, 0.22),
      J(JID_LLEG_2, 6, 0.22)}},
    {3, 5,
     {J(JID_LLEG_3, 30, 0.22), J(JID_LLEG_4, -73.5, 0.22), J(JID_LLEG_5, 43, 0.22),
      J(JID_RLEG_2, -6, 0.22)}},
    {6, 8,
     {J(JID_RLEG_3, 40, 0.22), J(JID_RLEG_4, -95, 0.22), J(JID_RLEG_5, 56, 0.22),
      J(JID_RLEG_2, 6, 0.22)}},
    {9, 11,
     {J(JID_RLEG_3, 30, 0.22), J(JID_RLEG_4, -73.5, 0.22), J(JID_RLEG_5, 43, 0.22),
      J(JID_LLEG_2, -6, 0.22)}},
};
// The other side: the mirror image, hip roll turned over.
const KeyTable kMoveOther = Mirror(kMoveType1, true);

// One call of a stepping pattern; true (timer stopped) at its end. These
// patterns are also started from straight, standing legs, so each leg's
// velocities are kept under the server's cap together.
bool PlayCycle(const KeyCmds& everyCall, const KeyTable& table, long lSteps,
               const KeyParams& params) {
  const long t = StartStep();
  Play(everyCall, params);
  PlayAt(table, t, params);
  LimitLegSpeeds();
  if (t < lSteps) return false;
  StopTimer();
  return true;
}

KeyParams Yaw(int itype) {
  KeyParams p;
  p.v[kYaw] = itype == 1 ? 7.5 : 5;
  return p;
}

}  // namespace

bool ActHandle::TurnLeft(int itype) {
  return PlayCycle(kTurnEveryCall, kTurnLeft, kCycleSteps, Yaw(itype));
}

bool ActHandle::TurnRight(int itype) {
  return PlayCycle(kTurnEveryCall, kTurnRight, kCycleSteps, Yaw(itype));
}

bool ActHandle::StaticWalk() {
  return PlayCycle(kStaticWalkEveryCall, kStaticWalk, kCycleSteps, KeyParams());
}

bool ActHandle::Step(int k) { return PlayCycle({}, kStep, kStepSteps, StepShape(k)); }

bool ActHandle::Move(int itype) {
  return PlayCycle(kMoveEveryCall, itype == 1 ? kMoveType1 : kMoveOther, kCycleSteps,
                   KeyParams());
}
