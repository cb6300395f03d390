// Posture resets (Zero, Squat) and the goalie's dive (CatchBall).
#include "motion/acthandle.h"
#include "motion/keyframes.h"
#include "worldmodel/worldmodel.h"

using namespace keyframes;

namespace {

const KeyTable kZero = {
    {1, 29,
     {J(JID_HEAD_1, 0, 0.01), J(JID_HEAD_2, 0, 0.01),
      J(JID_LARM_1, 0, 0.5), J(JID_LARM_2, 0, 0.5), J(JID_LARM_3, 0, 0.5),
      J(JID_LARM_4, 0, 0.5),
      J(JID_RARM_1, 0, 0.1), J(JID_RARM_2, 0, 0.1), J(JID_RARM_3, 0, 0.1),
      J(JID_RARM_4, 0, 0.1),
      J(JID_LLEG_1, 0, 0.1), J(JID_RLEG_1, 0, 0.1), J(JID_LLEG_2, 0, 0.1),
      J(JID_RLEG_2, 0, 0.1), J(JID_LLEG_3, 0, 0.1), J(JID_RLEG_3, 0, 0.1),
      J(JID_LLEG_4, 0, 0.1), J(JID_RLEG_4, 0, 0.1), J(JID_LLEG_5, 0, 0.1),
      J(JID_RLEG_5, 0, 0.1), J(JID_LLEG_6, 0, 0.1), J(JID_RLEG_6, 0, 0.1)}},
};

// Written out for both sides because the targets of arm joints 3 and 4 have opposite signs, which
// Mirror() would not produce: it negates leg rolls only.
const KeyTable kSquat = {
    {1, 29,
     {J(JID_LARM_1, -120, 0.1), J(JID_RARM_1, -120, 0.1),
      J(JID_LARM_2, 0, 0.1), J(JID_RARM_2, 0, 0.1),
      J(JID_LARM_3, -90, 0.1), J(JID_RARM_3, 90, 0.1),
      J(JID_LARM_4, -45, 0.1), J(JID_RARM_4, 45, 0.1),
      J(JID_LLEG_1, 0, 0.1), J(JID_RLEG_1, 0, 0.1),
      J(JID_LLEG_2, 0, 0.1), J(JID_RLEG_2, 0, 0.1),
      J(JID_LLEG_3, 35.77, 0.1), J(JID_RLEG_3, 35.77, 0.1),
      J(JID_LLEG_4, -82.81, 0.1), J(JID_RLEG_4, -82.81, 0.1),
      J(JID_LLEG_5, 50.53, 0.1), J(JID_RLEG_5, 50.53, 0.1),
      J(JID_LLEG_6, 0, 0.1), J(JID_RLEG_6, 0, 0.1)}},
};

// Dive. Slot 0 holds the delay, which stretches the lying window.
constexpr int kDelay = 0;
// The dive lasts (delay + 1) times this many steps. The goalie lands within
// about 60 steps and gets up only after the dive: at 100 steps per unit it
// lay some 2.4 s longer than it needs to come to rest.
constexpr long kDiveStepsPerDelay = 60;

const KeyCmds kCatchCrouch = {
    J(JID_LARM_1, -125, 0.1), J(JID_RARM_1, -125, 0.1),
    J(JID_LARM_2, 0, 0.1),    J(JID_RARM_2, 0, 0.1),
    J(JID_LARM_3, -90, 0.1),  J(JID_RARM_3, 90, 0.1),
    J(JID_LARM_4, -45, 0.1),  J(JID_RARM_4, 45, 0.1),
    J(JID_LLEG_1, 0, 0.15),   J(JID_RLEG_1, 0, 0.15),
    J(JID_LLEG_2, 0, 0.15),   J(JID_RLEG_2, 0, 0.15),
    J(JID_LLEG_3, 30, 0.15),  J(JID_RLEG_3, 30, 0.15),
    J(JID_LLEG_4, -70, 0.15), J(JID_RLEG_4, -70, 0.15),
    J(JID_LLEG_5, 40, 0.15),  J(JID_RLEG_5, 40, 0.15),
    J(JID_LLEG_6, 0, 0.15),   J(JID_RLEG_6, 0, 0.15)};

// Leaves out leg joints 3 to 6, which the push list appended by CatchTable() supplies. Adding them
// here would request those joints twice in one call.
const KeyCmds kCatchArmsUp = {
    J(JID_LARM_1, 90, 0.1), J(JID_RARM_1, 90, 0.1),
    J(JID_LARM_2, 0, 0.1),  J(JID_RARM_2, 0, 0.1),
    J(JID_LARM_3, 0, 0.1),  J(JID_RARM_3, 0, 0.1),
    J(JID_LARM_4, 0, 0.1),  J(JID_RARM_4, 0, 0.1),
    J(JID_LLEG_1, 0, 0.15), J(JID_RLEG_1, 0, 0.15),
    J(JID_LLEG_2, 0, 0.15), J(JID_RLEG_2, 0, 0.15)};

// One-sided leg push, by catch side (1 left, 2 right).
const KeyCmds kCatchPushLeft = {
    J(JID_LLEG_3, 50, 0.35),   J(JID_RLEG_3, 15, 0.35),
    J(JID_LLEG_4, -100, 0.35), J(JID_RLEG_4, -75, 0.35),
    J(JID_LLEG_5, 55, 0.35),   J(JID_RLEG_5, 60, 0.35),
    J(JID_LLEG_6, 0, 0.15),    J(JID_RLEG_6, 30, 0.35)};
// The targets 50, -100, 55 move to the right leg, and the roll of 30 on the other leg becomes -30.
const KeyCmds kCatchPushRight = {
    J(JID_LLEG_3, 15, 0.35),  J(JID_RLEG_3, 50, 0.35),
    J(JID_LLEG_4, -75, 0.35), J(JID_RLEG_4, -100, 0.35),
    J(JID_LLEG_5, 60, 0.35),  J(JID_RLEG_5, 55, 0.35),
    J(JID_LLEG_6, -30, 0.15), J(JID_RLEG_6, 0, 0.35)};

// Names all twenty arm and leg joints, so the one-sided push is undone whichever side was played
// before.
const KeyCmds kCatchStretched = {
    J(JID_LARM_1, 90, 0.1), J(JID_RARM_1, 90, 0.1),
    J(JID_LARM_2, 0, 0.1),  J(JID_RARM_2, 0, 0.1),
    J(JID_LARM_3, 0, 0.1),  J(JID_RARM_3, 0, 0.1),
    J(JID_LARM_4, 0, 0.1),  J(JID_RARM_4, 0, 0.1),
    J(JID_LLEG_1, 0, 0.15), J(JID_RLEG_1, 0, 0.15),
    J(JID_LLEG_2, 0, 0.15), J(JID_RLEG_2, 0, 0.15),
    J(JID_LLEG_3, 0, 0.15), J(JID_RLEG_3, 0, 0.15),
    J(JID_LLEG_4, 0, 0.15), J(JID_RLEG_4, 0, 0.15),
    J(JID_LLEG_5, 0, 0.15), J(JID_RLEG_5, 0, 0.15),
    J(JID_LLEG_6, 0, 0.15), J(JID_RLEG_6, 0, 0.15)};

// The first list is taken by value, so the shared kCatchArmsUp stays unchanged for the next table.
KeyCmds Concat(KeyCmds a, const KeyCmds& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Steps 0, 10 and 40 belong to no window, so nothing is requested in them. With an empty push the
// middle window moves only the arms and leg joints 1 and 2.
KeyTable CatchTable(const KeyCmds& push) {
  KeyWindow lying{41, 79, kCatchStretched, kDelay};  // up to delay + 79
  return {{1, 9, kCatchCrouch}, {11, 39, Concat(kCatchArmsUp, push)}, lying};
}

// Objects at namespace scope in one file are built in order of definition, so these tables must
// stay below the request lists they copy.
const KeyTable kCatchLeft = CatchTable(kCatchPushLeft);
const KeyTable kCatchRight = CatchTable(kCatchPushRight);
const KeyTable kCatchNoSide = CatchTable({});

// Plays a table whose windows all end before lDuration; true at its end.
bool PlayFor(const KeyTable& table, long lDuration) {
  // The table is played before the end check, so the finishing call would still issue requests if
  // a window reached lDuration. Stopping the timer lets the next motion start from step 0 instead
  // of going on from this one's count.
  const long t = StartStep();
  PlayAt(table, t);
  if (t < lDuration) return false;
  StopTimer();
  return true;
}

}  // namespace

// The only window ends at step 29, so the call at step 30 requests nothing and just finishes.
bool ActHandle::Zero() { return PlayFor(kZero, 30); }

bool ActHandle::Squat() { return PlayFor(kSquat, 30); }

// Has to be called until it returns true: the fall check is switched off on every call and comes
// back on only in the finishing one. Any itype other than 1 or 2 plays the table without a side
// push.
bool ActHandle::CatchBall(int itype, int iDelay) {
  wm.m_bNeedCheckFall = false;  // keep the fall handling off the diving goalie
  // A delay of 0 selects 5, so a caller cannot ask for a dive without delay.
  const int delay = iDelay != 0 ? iDelay : 5;
  const long t = StartStep();

  KeyParams params;
  params.v[kDelay] = delay;
  const KeyTable& table =
      itype == 1 ? kCatchLeft : (itype == 2 ? kCatchRight : kCatchNoSide);
  // The result is ignored because steps without a window are normal here: with delay 5 the lying
  // window ends at 79 + 5 = 84, and later steps only wait.
  PlayAt(table, t, params);

  // With delay 5 the dive finishes at step (5 + 1) * 60 = 360.
  if (t < (static_cast<long>(delay) + 1) * kDiveStepsPerDelay) return false;
  wm.MustFallDown = true;
  wm.m_bNeedCheckFall = true;
  StopTimer();
  return true;
}
